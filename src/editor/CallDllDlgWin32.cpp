/*
 * Asks for a DLL's file name and a function name and hands both back on OK. Browsing only fills in
 * the file name field, so a chosen file goes through the same check as a typed one. The members
 * are set and the dialog ends only when CheckDllCall answers a DllCall instead of a Refusal.
 */
#include "CallDllDlgWin32.h"

#include "../resources/resource.h"
#include "../ui/FileDialogsWin32.h"
#include "CommandDialogChecks.h"
#include "RefusalWin32.h"

#include <variant>

namespace tessaly {

CCallDllDlg::CCallDllDlg() : CSkinDialog(IDD_CALL_DLL) {}

bool CCallDllDlg::OnCommand(int id, int code) {
    switch (id) {
    case IDC_BROWSE:
        Browse();
        return true;
    case IDOK:
        Accept();
        return true;
    default:
        return CSkinDialog::OnCommand(id, code);
    }
}

void CCallDllDlg::Browse() {
    // Without a chosen name the typed text stays in the field.
    if (const auto chosen = AskEventFileName(Handle(), EventFileDialog::Library)) {
        ::SetDlgItemTextA(Handle(), IDC_FILE_NAME, chosen->c_str());
    }
}

void CCallDllDlg::Accept() {
    const Checked<DllCall> checked =
        CheckDllCall(ControlText(Item(IDC_FILE_NAME)), ControlText(Item(IDC_DLL_FUNCTION)));
    if (const auto* refusal = std::get_if<Refusal>(&checked)) {
        ShowRefusal(Handle(), *refusal, RefusalBox::Program);
        return;
    }
    const auto& call = std::get<DllCall>(checked);
    dllFile = call.file;
    functionName = call.function;
    End(IDOK);
}

} // namespace tessaly
