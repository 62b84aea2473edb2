#include "RepeatDlgWin32.h"

#include "../resources/resource.h"
#include "../system/MessageBoxWin32.h"
#include "../ui/ShowOnceWin32.h"

#include <commctrl.h>

#include <string>
#include <utility>

namespace tessaly {

namespace {

struct TimeField {
    int edit;
    int spin;
    int maximum;
    // Digits the field takes: enough for its range, never more than an int holds.
    int digits;
};

constexpr TimeField kTimeFields[] = {
    {IDC_REPEAT_HOURS, IDC_HOURS_SPIN, 30000, 5},
    {IDC_REPEAT_MINUTES, IDC_MINUTES_SPIN, 59, 2},
    {IDC_REPEAT_SECONDS, IDC_SECONDS_SPIN, 59, 2},
};

// A count of more digits would not fit the macro file's number.
constexpr int kCountDigits = 9;

bool IsRepeatType(int type) {
    return type == kRepeatCount || type == kRepeatForever || type == kRepeatForTime;
}

// The fields take digits only, so an empty field is the one that does not read as a number.
int FieldNumber(HWND dialog, int id) {
    return static_cast<int>(::GetDlgItemInt(dialog, id, nullptr, FALSE));
}

void SetFieldNumber(HWND dialog, int id, int value) {
    ::SetDlgItemInt(dialog, id, static_cast<UINT>(value), FALSE);
}

void LimitDigits(HWND dialog, int id, int digits) {
    ::SendDlgItemMessageW(dialog, id, EM_SETLIMITTEXT, static_cast<WPARAM>(digits), 0);
}

} // namespace

CRepeatDlg::CRepeatDlg(std::string stopHotKeyText, std::string profilePath)
    : CSkinDialog(IDD_REPEAT), stopHotKeyText_(std::move(stopHotKeyText)),
      profilePath_(std::move(profilePath)) {}

BOOL CRepeatDlg::OnInitDialog() {
    const HWND dialog = Handle();
    for (const TimeField& field : kTimeFields) {
        ::SendDlgItemMessageW(dialog, field.spin, UDM_SETRANGE32, 0, field.maximum);
        LimitDigits(dialog, field.edit, field.digits);
    }
    LimitDigits(dialog, IDC_REPEAT_COUNT, kCountDigits);
    SetFieldNumber(dialog, IDC_REPEAT_COUNT, repeatCount);
    SetFieldNumber(dialog, IDC_REPEAT_HOURS, repeatHours);
    SetFieldNumber(dialog, IDC_REPEAT_MINUTES, repeatMinutes);
    SetFieldNumber(dialog, IDC_REPEAT_SECONDS, repeatSeconds);
    // A damaged macro file may hold any number as its type.
    ApplyType(IsRepeatType(repeatType) ? repeatType : kRepeatCount);
    return TRUE;
}

bool CRepeatDlg::OnCommand(int id, int code) {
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
    const HWND dialog = Handle();
    ::CheckRadioButton(dialog, kRepeatCount, kRepeatForTime, type);
    ::EnableWindow(Item(IDC_REPEAT_COUNT), type == kRepeatCount);
    const BOOL timed = type == kRepeatForTime;
    for (const TimeField& field : kTimeFields) {
        const HWND spin = Item(field.spin);
        ::EnableWindow(Item(field.edit), timed);
        ::EnableWindow(spin, timed);
        // The label follows its spin button in the template.
        ::EnableWindow(::GetWindow(spin, GW_HWNDNEXT), timed);
    }
}

void CRepeatDlg::Accept() {
    const HWND dialog = Handle();
    int type = kRepeatCount;
    for (const int candidate : {kRepeatCount, kRepeatForever, kRepeatForTime}) {
        if (::IsDlgButtonChecked(dialog, candidate) == BST_CHECKED) {
            type = candidate;
        }
    }
    const int hours = FieldNumber(dialog, IDC_REPEAT_HOURS);
    const int minutes = FieldNumber(dialog, IDC_REPEAT_MINUTES);
    const int seconds = FieldNumber(dialog, IDC_REPEAT_SECONDS);
    if (type == kRepeatForTime && hours == 0 && minutes == 0 && seconds == 0) {
        ProgramMessageBox(dialog,
                          "You have selected to repeat your macro for a certain length of time.  "
                          "But you did not specify how much time.",
                          MB_OK | MB_ICONERROR);
        return;
    }
    repeatType = type;
    repeatCount = FieldNumber(dialog, IDC_REPEAT_COUNT);
    repeatHours = hours;
    repeatMinutes = minutes;
    repeatSeconds = seconds;
    if (type == kRepeatForever) {
        const std::string note = "You have selected to have your macro run forever.  When you "
                                 "are ready to stop your macro hit the <" +
                                 stopHotKeyText_ + "> key on your keyboard.";
        ShowOnceMessage(dialog, note, "Tessaly", "StopForever", profilePath_);
    }
    End(IDOK);
}

} // namespace tessaly
