/*
 * Moves the hot keys, password and mail account between the page's controls and the values shared
 * with the sheet. OnInitDialog fills the controls, Read copies them back before each check, and
 * OnApply runs once the sheet has accepted. In between, typing in either new-password edit sets
 * passwordChanged and opens the old-password edit. hotKeyTexts must be set before the page's
 * window is created, as it is read only then.
 */
#include "ProgramPageWin32.h"

#include "../resources/resource.h"
#include "../ui/DialogWin32.h"
#include "../ui/HotKeyControlWin32.h"

namespace tessaly {
CProgramPage::CProgramPage(PreferencesPages& values, const KeyVocabulary& vocabulary)
    : CSkinPropertyPage(IDD_PREFS_PROGRAM), values_(values), vocabulary_(vocabulary) {}

BOOL CProgramPage::OnInitDialog() {
    ProgramPageValues& program = values_.program;
    // Setting an edit's text sends EN_CHANGE at once. Without the flag, merely opening the page
    // would enable the old-password edit and mark the sheet as changed.
    filling_ = true;
    ::SetDlgItemTextA(Handle(), IDC_NEW_PASSWORD, program.newPassword.c_str());
    ::SetDlgItemTextA(Handle(), IDC_RETYPE_PASSWORD, program.retypedPassword.c_str());
    ::SetDlgItemTextA(Handle(), IDC_OLD_PASSWORD, "");
    ::SetDlgItemTextA(Handle(), IDC_EMAIL_SERVER, program.emailServer.c_str());
    ::SetDlgItemTextA(Handle(), IDC_EMAIL_USER, program.emailUserId.c_str());
    ::SetDlgItemTextA(Handle(), IDC_EMAIL_PASSWORD, program.emailPwd.c_str());
    filling_ = false;
    program.oldPassword.clear();
    program.passwordChanged = false;
    WriteHotKeyControl(Item(IDC_ACTIVATION_HOTKEY),
                       vocabulary_.ParseHotKeyText(hotKeyTexts.activation));
    WriteHotKeyControl(Item(IDC_ENABLE_DISABLE_HOTKEY),
                       vocabulary_.ParseHotKeyText(hotKeyTexts.enableDisable));
    WriteHotKeyControl(Item(IDC_STOP_HOTKEY), vocabulary_.ParseHotKeyText(hotKeyTexts.stop));
    // The control does not own its font, so boldFont_ has to keep it alive while the page shows
    // it.
    boldFont_ = MakeBold(Item(IDC_DEFAULT_STOP_NOTE));
    return TRUE;
}

bool CProgramPage::OnCommand(int id, int code) {
    if (code != EN_CHANGE || (id != IDC_NEW_PASSWORD && id != IDC_RETYPE_PASSWORD)) {
        return false;
    }
    if (!filling_) {
        PasswordTyped();
    }
    return true;
}

// A new password is only taken with the old one typed again, so the old one's edit is offered
// empty each time the new one changes.
void CProgramPage::PasswordTyped() {
    values_.program.passwordChanged = true;
    ::SetDlgItemTextA(Handle(), IDC_OLD_PASSWORD, "");
    for (const int id : {IDC_OLD_PASSWORD, IDC_OLD_PASSWORD_LABEL}) {
        ::EnableWindow(Item(id), TRUE);
        ::InvalidateRect(Item(id), nullptr, TRUE);
    }
    PropSheet_Changed(Sheet(), Handle());
}

void CProgramPage::Read() {
    if (Handle() == nullptr) {
        return;
    }
    ProgramPageValues& program = values_.program;
    program.newPassword = ControlText(Item(IDC_NEW_PASSWORD));
    program.retypedPassword = ControlText(Item(IDC_RETYPE_PASSWORD));
    program.oldPassword = ControlText(Item(IDC_OLD_PASSWORD));
    program.emailServer = ControlText(Item(IDC_EMAIL_SERVER));
    program.emailUserId = ControlText(Item(IDC_EMAIL_USER));
    program.emailPwd = ControlText(Item(IDC_EMAIL_PASSWORD));
    // Filling the optional marks the keys as really read: a control left empty now counts as a
    // cleared key, unlike a page never shown.
    program.hotKeys = ProgramHotKeys{ReadHotKeyControl(Item(IDC_ACTIVATION_HOTKEY)),
                                     ReadHotKeyControl(Item(IDC_ENABLE_DISABLE_HOTKEY)),
                                     ReadHotKeyControl(Item(IDC_STOP_HOTKEY))};
}

// The sheet has accepted the values by now: the password typed is the current one, and a later
// OK must not ask for the old one again.
bool CProgramPage::OnApply() {
    values_.program.passwordChanged = false;
    return true;
}

} // namespace tessaly
