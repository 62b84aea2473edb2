/*
 * Asks for the name of a file to include, typed or browsed for, and stores it once CheckInclude
 * accepts it.
 */
#include "IncludeDlgWin32.h"

#include "../resources/resource.h"
#include "../ui/FileDialogsWin32.h"
#include "DialogChecks.h"
#include "RefusalWin32.h"

#include <utility>

namespace tessaly {

CIncludeDlg::CIncludeDlg() : CSkinDialog(IDD_INCLUDE) {}

bool CIncludeDlg::OnCommand(int id, int code) {
    switch (id) {
    case IDC_BROWSE:
        // A cancelled file dialog gives no value, and the name already typed stays.
        if (const auto chosen = AskEventFileName(Handle(), EventFileDialog::Include)) {
            ::SetDlgItemTextA(Handle(), IDC_FILE_NAME, chosen->c_str());
        }
        return true;
    case IDOK:
        Accept();
        return true;
    default:
        return CSkinDialog::OnCommand(id, code);
    }
}

void CIncludeDlg::Accept() {
    std::string typed = ControlText(Item(IDC_FILE_NAME));
    // Accept neither trims nor tests for empty text itself, so what the header promises about
    // fileName depends on the calls made before this point.
    if (const auto refusal = CheckInclude(typed)) {
        ShowRefusal(Handle(), *refusal, RefusalBox::Error);
        return;
    }
    fileName = std::move(typed);
    End(IDOK);
}

} // namespace tessaly
