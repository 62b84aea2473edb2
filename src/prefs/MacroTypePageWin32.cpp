/*
 * Offers the macro types as bold buttons and keeps the choice in the page values. The value is the
 * control id of the button itself: it selects the button when the page opens, and is stored at
 * each click and again by Read.
 */
#include "MacroTypePageWin32.h"

#include "../resources/resource.h"
#include "../ui/DialogWin32.h"

#include <algorithm>
#include <array>

namespace tessaly {
namespace {

constexpr std::array<int, 4> kTypeButtons = {IDC_TYPE_PROGRAM, IDC_TYPE_RECORD, IDC_TYPE_ACTIVATE,
                                             IDC_TYPE_MENU};

bool IsTypeButton(int id) {
    return std::find(kTypeButtons.begin(), kTypeButtons.end(), id) != kTypeButtons.end();
}

} // namespace

CMacroTypePage::CMacroTypePage(PreferencesPages& values)
    : CSkinPropertyPage(IDD_PREFS_MACRO_TYPE), values_(values) {}

BOOL CMacroTypePage::OnInitDialog() {
    // One bold font serves the four buttons, which share the dialog font.
    boldFont_ = MakeBold(Item(kTypeButtons.front()));
    // WM_SETFONT does not hand over ownership, so `boldFont_` must keep the font alive while the
    // buttons use it.
    for (const int button : kTypeButtons) {
        ::SendMessageW(Item(button), WM_SETFONT, reinterpret_cast<WPARAM>(boldFont_.get()), TRUE);
        SetChecked(Handle(), button, button == values_.defaultMacroType);
    }
    return TRUE;
}

bool CMacroTypePage::OnCommand(int id, int code) {
    if (code != BN_CLICKED || !IsTypeButton(id)) {
        return false;
    }
    values_.defaultMacroType = id;
    PropSheet_Changed(Sheet(), Handle());
    return true;
}

void CMacroTypePage::Read() {
    // Without a window there is no button to ask, so the value stays as it was.
    if (Handle() == nullptr) {
        return;
    }
    values_.defaultMacroType = CheckedButton(Handle(), kTypeButtons, values_.defaultMacroType);
}

bool CMacroTypePage::OnApply() {
    ::SetForegroundWindow(Sheet());
    return true;
}

} // namespace tessaly
