/*
 * Collects a copy, rename or delete request and hands it back in the public fields. A click on an
 * action goes through ApplyAction, which looks up its row in kActions and enables the controls
 * that row asks for. OK reads the buttons and fields afresh in Accept, and the fields are filled
 * only once CheckFileOperation has raised no refusal.
 */
#include "FileOpDlgWin32.h"

#include "../resources/resource.h"
#include "../ui/FileDialogsWin32.h"
#include "CommandDialogChecks.h"
#include "RefusalWin32.h"

#include <variant>

namespace tessaly {
namespace {

// What each action asks for. The target's label keeps its copying text for Rename: only the
// source label changes.
struct ActionControls {
    int action;
    const char* sourceLabel;
    bool target;       // the target's label and field
    bool browseTarget; // a new name is typed, not looked for
};

constexpr ActionControls kActions[] = {
    {IDC_FILE_COPY, "What file would you like to copy?", true, true},
    {IDC_FILE_RENAME, "What file would you like to rename?", true, false},
    {IDC_FILE_DELETE, "What file would you like to delete?", false, false},
};

} // namespace

CFileOpDlg::CFileOpDlg() : CSkinDialog(IDD_FILE_OP) {}

// No row of kActions has the action 0, so this disables the file fields, their labels and both
// browse buttons until a click.
BOOL CFileOpDlg::OnInitDialog() {
    ApplyAction(0);
    return TRUE;
}

bool CFileOpDlg::OnCommand(int id, int code) {
    switch (id) {
    case IDC_FILE_COPY:
    case IDC_FILE_RENAME:
    case IDC_FILE_DELETE:
        if (code == BN_CLICKED) {
            ApplyAction(id);
        }
        return true;
    case IDC_BROWSE:
        Browse(IDC_SOURCE);
        return true;
    case IDC_BROWSE_TARGET:
        Browse(IDC_TARGET);
        return true;
    case IDOK:
        Accept();
        return true;
    default:
        return CSkinDialog::OnCommand(id, code);
    }
}

int CFileOpDlg::CheckedAction() const {
    for (const ActionControls& controls : kActions) {
        if (::IsDlgButtonChecked(Handle(), controls.action) == BST_CHECKED) {
            return controls.action;
        }
    }
    return 0;
}

// Until an action is chosen no file can be named.
void CFileOpDlg::ApplyAction(int chosen) {
    // This default stays when no row matches, which is how 0 switches everything off. For
    // IDC_FILE_RENAME the row leaves the target field on and its browse button off.
    ActionControls shown{0, nullptr, false, false};
    for (const ActionControls& controls : kActions) {
        if (controls.action == chosen) {
            shown = controls;
        }
    }
    const bool source = shown.action != 0;
    if (source) {
        ::SetDlgItemTextA(Handle(), IDC_SOURCE_LABEL, shown.sourceLabel);
    }
    for (const int control : {IDC_SOURCE_LABEL, IDC_SOURCE, IDC_BROWSE}) {
        ::EnableWindow(Item(control), source);
    }
    for (const int control : {IDC_TARGET_LABEL, IDC_TARGET}) {
        ::EnableWindow(Item(control), shown.target);
    }
    ::EnableWindow(Item(IDC_BROWSE_TARGET), shown.browseTarget);
}

void CFileOpDlg::Browse(int field) {
    if (const auto chosen = AskEventFileName(Handle(), EventFileDialog::AnyFile)) {
        ::SetDlgItemTextA(Handle(), field, chosen->c_str());
    }
}

void CFileOpDlg::Accept() {
    // Disabling a field does not empty it: a target typed for Copy is still read here after a
    // switch to Delete. With no button checked, the action passed is 0.
    const Checked<FileOperation> checked = CheckFileOperation(
        {CheckedAction(), ControlText(Item(IDC_SOURCE)), ControlText(Item(IDC_TARGET))});
    if (const auto* refusal = std::get_if<Refusal>(&checked)) {
        ShowRefusal(Handle(), *refusal, RefusalBox::Program);
        return;
    }
    const auto& operation = std::get<FileOperation>(checked);
    // Set only past the refusal, so a refused OK leaves the caller's values as they were.
    action = operation.action;
    source = operation.source;
    target = operation.target;
    End(IDOK);
}

} // namespace tessaly
