/*
 * Asks for one email event and hands the answers back in public members. Choosing a mode goes
 * through ApplyMode, which keeps the radio buttons, the enabled fields and their labels in step.
 * OK goes to Accept, which has the typed values checked and closes the dialog once they pass. The
 * caller sets emailServer before DoModal, as Accept consults it.
 */
#include "EmailEventDlgWin32.h"

#include "../resources/resource.h"
#include "../system/MessageBoxWin32.h"
#include "CommandDialogChecks.h"
#include "RefusalWin32.h"

#include <variant>

namespace tessaly {
namespace {

// What only sending needs: the mail program asks the user for the rest itself.
constexpr int kSendingControls[] = {IDC_EMAIL_FROM_LABEL, IDC_EMAIL_FROM, IDC_EMAIL_SUBJECT_LABEL,
                                    IDC_EMAIL_SUBJECT, IDC_EMAIL_BODY};

} // namespace

CEmailEventDlg::CEmailEventDlg() : CSkinDialog(IDD_EMAIL_EVENT) {}

BOOL CEmailEventDlg::OnInitDialog() {
    ApplyMode(IDC_EMAIL_SEND);
    return TRUE;
}

bool CEmailEventDlg::OnCommand(int id, int code) {
    switch (id) {
    case IDC_EMAIL_SEND:
    case IDC_EMAIL_START_PROGRAM:
        if (code == BN_CLICKED) {
            ApplyMode(id);
        }
        return true;
    // Handled here rather than by the base class, so that a refusal can keep the dialog open.
    case IDOK:
        Accept();
        return true;
    default:
        return CSkinDialog::OnCommand(id, code);
    }
}

void CEmailEventDlg::ApplyMode(int chosen) {
    ::CheckRadioButton(Handle(), IDC_EMAIL_SEND, IDC_EMAIL_START_PROGRAM, chosen);
    const BOOL sending = chosen == IDC_EMAIL_SEND;
    for (const int control : kSendingControls) {
        ::EnableWindow(Item(control), sending);
    }
    RepaintLabel(IDC_EMAIL_FROM_LABEL);
    RepaintLabel(IDC_EMAIL_SUBJECT_LABEL);
}

// A skinned label is drawn by the dialog, on its background: the dialog repaints the area so the
// label shows its new state.
void CEmailEventDlg::RepaintLabel(int label) {
    // The rectangle comes in screen coordinates, but InvalidateRect expects the dialog's client
    // coordinates, so both corners are mapped first.
    RECT area{};
    ::GetWindowRect(Item(label), &area);
    ::MapWindowPoints(nullptr, Handle(), reinterpret_cast<POINT*>(&area), 2);
    ::InvalidateRect(Handle(), &area, TRUE);
}

void CEmailEventDlg::Accept() {
    const int chosen = ::IsDlgButtonChecked(Handle(), IDC_EMAIL_START_PROGRAM) == BST_CHECKED
                           ? IDC_EMAIL_START_PROGRAM
                           : IDC_EMAIL_SEND;
    const Checked<EmailEvent> checked =
        CheckEmailEvent({chosen, ControlText(Item(IDC_EMAIL_TO)), ControlText(Item(IDC_EMAIL_FROM)),
                         ControlText(Item(IDC_EMAIL_SUBJECT)), ControlText(Item(IDC_EMAIL_BODY))});
    // Returns before any member is written, so the user can correct the entry and press OK again.
    if (const auto* refusal = std::get_if<Refusal>(&checked)) {
        ShowRefusal(Handle(), *refusal, RefusalBox::Program);
        return;
    }
    // Just a note: the event is accepted afterwards all the same.
    if (LacksEmailServer(emailServer)) {
        ProgramMessageBox(Handle(), kNoEmailServerNote, MB_OK | MB_ICONINFORMATION);
    }
    // The results come from the checked event, not from the controls again, so the caller gets the
    // values as the check returned them.
    const auto& accepted = std::get<EmailEvent>(checked);
    mode = accepted.mode;
    to = accepted.to;
    from = accepted.from;
    subject = accepted.subject;
    body = accepted.body;
    End(IDOK);
}

} // namespace tessaly
