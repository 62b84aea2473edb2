#include "CmdListPageWin32.h"

#include "../resources/resource.h"
#include "ProgramEntryDlgWin32.h"

#include <string>
#include <utility>

namespace tessaly {

CCmdListPage::CCmdListPage(WizardContext& context)
    : CSkinPropertyPage(IDD_CMDLIST_PAGE), context_(context) {}

HWND CCmdListPage::List() const {
    return Item(IDC_PROGRAM_LIST);
}

int CCmdListPage::Selected() const {
    return static_cast<int>(::SendMessageA(List(), LB_GETCURSEL, 0, 0));
}

int CCmdListPage::LineCount() const {
    return static_cast<int>(lines_.size());
}

// The list box starts empty each time the wizard runs; a new macro's list is what the user adds.
BOOL CCmdListPage::OnInitDialog() {
    lines_.clear();
    return TRUE;
}

// An edited macro shows the entries it came with; a new one takes its entries from the lines.
bool CCmdListPage::OnSetActive() {
    if (context_.Mode() == kWizardEditing) {
        ::SendMessageA(List(), LB_RESETCONTENT, 0, 0);
        lines_.clear();
        for (const ProgramEntry& entry : entries) {
            InsertLine(LineCount(), entry);
        }
    }
    entries = lines_;
    UpdateWizardButtons();
    return true;
}

bool CCmdListPage::OnCommand(int id, int code) {
    switch (id) {
    case IDC_ADD:
        Add();
        return true;
    case IDC_EDIT:
        Edit();
        return true;
    case IDC_DELETE:
        Delete();
        return true;
    case IDC_MOVE_UP:
        Move(-1);
        return true;
    case IDC_MOVE_DOWN:
        Move(1);
        return true;
    case IDC_PROGRAM_LIST:
        if (code == LBN_DBLCLK) {
            Edit();
        }
        return true;
    default:
        return false;
    }
}

// The sheet never goes on without a program to launch, even when Next is pressed while disabled.
LRESULT CCmdListPage::OnWizardNext() {
    return entries.empty() ? -1 : IDD_DESC_PAGE;
}

LRESULT CCmdListPage::OnWizardBack() {
    return context_.GoBackToTriggerValuePage();
}

void CCmdListPage::InsertLine(int index, const ProgramEntry& entry) {
    ::SendMessageA(List(), LB_INSERTSTRING, index, reinterpret_cast<LPARAM>(entry.program.c_str()));
    lines_.insert(lines_.begin() + index, entry);
}

void CCmdListPage::UpdateWizardButtons() {
    PropSheet_SetWizButtons(Sheet(), lines_.empty() ? PSWIZB_BACK : PSWIZB_BACK | PSWIZB_NEXT);
}

void CCmdListPage::Add() {
    CProgramEntryDlg dialog;
    if (dialog.DoModal(Handle()) != IDOK) {
        return;
    }
    InsertLine(LineCount(), {dialog.program, dialog.parameters, dialog.showIndex + 1});
    entries = lines_;
    UpdateWizardButtons();
}

void CCmdListPage::Edit() {
    const int line = Selected();
    if (line < 0 || line >= LineCount()) {
        return;
    }
    ProgramEntry& entry = lines_[static_cast<size_t>(line)];
    CProgramEntryDlg dialog;
    dialog.program = entry.program;
    dialog.parameters = entry.parameters;
    // The oldest files stored 0 for a normal window.
    dialog.showIndex = entry.show > 0 ? entry.show - 1 : 0;
    if (dialog.DoModal(Handle()) != IDOK) {
        return;
    }
    ProgramEntry edited{dialog.program, dialog.parameters, dialog.showIndex + 1};
    ::SendMessageA(List(), LB_DELETESTRING, line, 0);
    lines_.erase(lines_.begin() + line);
    InsertLine(line, edited);
    ::SendMessageA(List(), LB_SETCURSEL, line, 0);
    entries = lines_;
    UpdateWizardButtons();
}

void CCmdListPage::Delete() {
    const int line = Selected();
    if (line < 0 || line >= LineCount()) {
        ::MessageBoxA(Handle(), "Please select a program to delete", "Error", MB_OK);
        return;
    }
    const std::string question =
        "Are you sure you want to delete '" + lines_[static_cast<size_t>(line)].program + "'?";
    if (::MessageBoxA(Handle(), question.c_str(), "Question", MB_YESNO | MB_ICONQUESTION) !=
        IDYES) {
        return;
    }
    ::SendMessageA(List(), LB_DELETESTRING, line, 0);
    lines_.erase(lines_.begin() + line);
    entries = lines_;
    UpdateWizardButtons();
}

// Moves the selected line one place up (-1) or down (1) and keeps it selected; the first line
// cannot go up nor the last one down.
void CCmdListPage::Move(int offset) {
    const int line = Selected();
    const int target = line + offset;
    if (LineCount() < 2 || line < 0 || target < 0 || target >= LineCount()) {
        return;
    }
    ProgramEntry moved = std::move(lines_[static_cast<size_t>(line)]);
    ::SendMessageA(List(), LB_DELETESTRING, line, 0);
    lines_.erase(lines_.begin() + line);
    InsertLine(target, moved);
    ::SendMessageA(List(), LB_SETCURSEL, target, 0);
    entries = lines_;
}

} // namespace tessaly
