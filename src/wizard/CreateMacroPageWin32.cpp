/*
 * Lets the user pick one of four kinds of macro and passes the matching type text to the wizard
 * context when Next is pressed. A click updates `choice` at once, so OnWizardNext reads no
 * control. One table ties the buttons to their type texts and also serves to check ids, set the
 * radio buttons and make them bold.
 */
#include "CreateMacroPageWin32.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace tessaly {

namespace {

struct MacroType {
    int button;
    std::string_view typeText;
};

// Recording and activating share one type text, so only `choice` can tell them apart later.
constexpr std::array<MacroType, 4> kMacroTypes = {{
    {IDC_TYPE_PROGRAM, kTypeProgram},
    {IDC_TYPE_RECORD, kTypeMacro},
    {IDC_TYPE_ACTIVATE, kTypeMacro},
    {IDC_TYPE_MENU, kTypeMenu},
}};

// The pointer leads into the constant table, so it stays valid; null means the id is no type
// button.
const MacroType* FindMacroType(int button) {
    const auto found =
        std::find_if(kMacroTypes.begin(), kMacroTypes.end(),
                     [button](const MacroType& type) { return type.button == button; });
    return found == kMacroTypes.end() ? nullptr : &*found;
}

} // namespace

CCreateMacroPage::CCreateMacroPage(WizardContext& context)
    : CSkinPropertyPage(IDD_CREATE_MACRO_PAGE), context_(context) {}

// A preferred type that is none of the four (a hand-edited setting) would leave no button checked
// and still let Next through, so the page falls back to the setting's own starting value.
BOOL CCreateMacroPage::OnInitDialog() {
    MakeTypeButtonsBold();
    if (context_.Mode() == kWizardCreating) {
        choice = FindMacroType(defaultMacroType) ? defaultMacroType : IDC_TYPE_PROGRAM;
        for (const MacroType& type : kMacroTypes) {
            ::CheckDlgButton(Handle(), type.button,
                             type.button == choice ? BST_CHECKED : BST_UNCHECKED);
        }
    }
    return TRUE;
}

void CCreateMacroPage::MakeTypeButtonsBold() {
    const auto shown =
        reinterpret_cast<HFONT>(::SendMessageW(Item(IDC_TYPE_PROGRAM), WM_GETFONT, 0, 0));
    LOGFONTW font = {};
    // Without a readable font the buttons simply keep the one they have.
    if (!shown || ::GetObjectW(shown, sizeof font, &font) != sizeof font) {
        return;
    }
    font.lfWeight = FW_BOLD;
    // WM_SETFONT does not hand the font over to the control, so the page must hold it while the
    // buttons use it.
    boldFont_.reset(::CreateFontIndirectW(&font));
    for (const MacroType& type : kMacroTypes) {
        ::SendMessageW(Item(type.button), WM_SETFONT, reinterpret_cast<WPARAM>(boldFont_.get()),
                       TRUE);
    }
}

bool CCreateMacroPage::OnCommand(int id, int code) {
    // Other notifications and ids are reported as not handled.
    if (code != BN_CLICKED || !FindMacroType(id)) {
        return false;
    }
    choice = id;
    return true;
}

bool CCreateMacroPage::OnSetActive() {
    PropSheet_SetWizButtons(Sheet(), PSWIZB_NEXT);
    return true;
}

LRESULT CCreateMacroPage::OnWizardNext() {
    const MacroType* type = FindMacroType(choice);
    context_.SetTypeText(std::string(type ? type->typeText : "Macro"));
    return IDD_TRIGGER_PAGE;
}

} // namespace tessaly
