/*
 * Lets the user choose how a macro repeats and checks the choice on OK. The members fill the
 * fields at the start and are rewritten together in Accept once the input has passed, so a cancel
 * or a refusal leaves them unchanged.
 */
#include "RepeatDlgWin32.h"

#include "../resources/resource.h"
#include "../system/MessageBoxWin32.h"
#include "../ui/PlaybackControlsWin32.h"
#include "../ui/ShowOnceWin32.h"

#include <string>
#include <utility>

namespace tessaly {

CRepeatDlg::CRepeatDlg(std::string stopHotKeyText, std::string profilePath)
    : CSkinDialog(IDD_REPEAT), stopHotKeyText_(std::move(stopHotKeyText)),
      profilePath_(std::move(profilePath)) {}

BOOL CRepeatDlg::OnInitDialog() {
    const HWND dialog = Handle();
    InitRepeatFields(dialog);
    ShowRepeatFields(dialog, repeatCount, repeatHours, repeatMinutes, repeatSeconds);
    // A damaged macro file may hold any number as its type.
    ApplyType(IsRepeatType(repeatType) ? repeatType : kRepeatCount);
    return TRUE;
}

bool CRepeatDlg::OnCommand(int id, int code) {
    // The repeat types are also the ids of their buttons, so the clicked id can be passed on as
    // the type.
    if (IsRepeatType(id)) {
        if (code == BN_CLICKED) {
            ApplyType(id);
        }
        return true;
    }
    if (id == IDOK) {
        Accept();
        return true;
    }
    return CSkinDialog::OnCommand(id, code);
}

// Only the fields of the checked type can be edited.
void CRepeatDlg::ApplyType(int type) {
    ApplyRepeatType(Handle(), type);
}

void CRepeatDlg::Accept() {
    const HWND dialog = Handle();
    const int type = CheckedRepeatType(dialog);
    const int hours = FieldNumber(dialog, IDC_REPEAT_HOURS);
    const int minutes = FieldNumber(dialog, IDC_REPEAT_MINUTES);
    const int seconds = FieldNumber(dialog, IDC_REPEAT_SECONDS);
    // Only a timed repeat needs a length: 0 hours, 0 minutes and 1 second pass, three zeros do
    // not. The other types ignore these fields.
    if (type == kRepeatForTime && hours == 0 && minutes == 0 && seconds == 0) {
        ProgramMessageBox(dialog,
                          "You have selected to repeat your macro for a certain length of time.  "
                          "But you did not specify how much time.",
                          MB_OK | MB_ICONERROR);
        return;
    }
    // All values are stored whatever the type, so a count or time set earlier is there again when
    // the type is switched back.
    repeatType = type;
    repeatCount = FieldNumber(dialog, IDC_REPEAT_COUNT);
    repeatHours = hours;
    repeatMinutes = minutes;
    repeatSeconds = seconds;
    if (type == kRepeatForever) {
        const std::string note = "You have selected to have your macro run forever.  When you "
                                 "are ready to stop your macro hit the <" +
                                 stopHotKeyText_ + "> key on your keyboard.";
        // Shown before End, while the dialog can still own the message.
        ShowOnceMessage(dialog, note, "Tessaly", "StopForever", profilePath_);
    }
    End(IDOK);
}

} // namespace tessaly
