/*
 * Fills, reads and enables the speed and repeat controls of a dialog, found by control id; no
 * state is kept here, the controls hold it. The Init functions set ranges and digit limits, the
 * Show functions put values in, and the Apply functions gray out what the current choice does not
 * use. Repeat types are themselves the ids of their radio buttons, so a type goes straight into
 * the button calls.
 */
#include "PlaybackControlsWin32.h"

#include "../resources/resource.h"
#include "../store/MacroRecord.h"
#include "DialogWin32.h"

#include <commctrl.h>

namespace tessaly {

namespace {

constexpr int kSlowest = 1;
constexpr int kFastest = 11;
// Where the slider rests while the recorded timing is used.
constexpr int kMiddleSpeed = 6;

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

void LimitDigits(HWND dialog, int id, int digits) {
    ::SendDlgItemMessageW(dialog, id, EM_SETLIMITTEXT, static_cast<WPARAM>(digits), 0);
}

// Written unsigned, so the value must not be negative: -1 would show as 4294967295.
void SetFieldNumber(HWND dialog, int id, int value) {
    ::SetDlgItemInt(dialog, id, static_cast<UINT>(value), FALSE);
}

} // namespace

void InitSpeedSlider(HWND dialog) {
    ::SendDlgItemMessageW(dialog, IDC_SPEED, TBM_SETRANGE, TRUE, MAKELPARAM(kSlowest, kFastest));
}

void ShowSpeed(HWND dialog, int speed) {
    ::CheckDlgButton(dialog, IDC_RECORDED_SPEED, speed == 0 ? BST_CHECKED : BST_UNCHECKED);
    ::SendDlgItemMessageW(dialog, IDC_SPEED, TBM_SETPOS, TRUE, speed != 0 ? speed : kMiddleSpeed);
    // Setting the check box from code sends no click, so the enabling has to be brought in line
    // here.
    ApplyRecordedSpeed(dialog);
}

int ReadSpeed(HWND dialog) {
    // Asked before the slider, which rests at 6 after ShowSpeed(dialog, 0) and would pass for a
    // chosen speed.
    if (IsChecked(dialog, IDC_RECORDED_SPEED)) {
        return 0;
    }
    return static_cast<int>(::SendDlgItemMessageW(dialog, IDC_SPEED, TBM_GETPOS, 0, 0));
}

void ApplyRecordedSpeed(HWND dialog) {
    const BOOL sliderUsed = IsChecked(dialog, IDC_RECORDED_SPEED) ? FALSE : TRUE;
    for (const int id : {IDC_SPEED, IDC_SPEED_SLOW, IDC_SPEED_FAST}) {
        ::EnableWindow(::GetDlgItem(dialog, id), sliderUsed);
    }
}

bool IsRepeatType(int type) {
    return type == kRepeatCount || type == kRepeatForever || type == kRepeatForTime;
}

void InitRepeatFields(HWND dialog) {
    for (const TimeField& field : kTimeFields) {
        ::SendDlgItemMessageW(dialog, field.spin, UDM_SETRANGE32, 0, field.maximum);
        LimitDigits(dialog, field.edit, field.digits);
    }
    // Nine digits reach 999999999, below an int's 2147483647, so FieldNumber's cast keeps the
    // count.
    LimitDigits(dialog, IDC_REPEAT_COUNT, kCountDigits);
}

void ShowRepeatFields(HWND dialog, int count, int hours, int minutes, int seconds) {
    SetFieldNumber(dialog, IDC_REPEAT_COUNT, count);
    SetFieldNumber(dialog, IDC_REPEAT_HOURS, hours);
    SetFieldNumber(dialog, IDC_REPEAT_MINUTES, minutes);
    SetFieldNumber(dialog, IDC_REPEAT_SECONDS, seconds);
}

// The id kRepeatForever must lie between the other two, or its button would stay checked when
// another type is chosen.
void ApplyRepeatType(HWND dialog, int type) {
    ::CheckRadioButton(dialog, kRepeatCount, kRepeatForTime, type);
    ::EnableWindow(::GetDlgItem(dialog, IDC_REPEAT_COUNT), type == kRepeatCount);
    const BOOL timed = type == kRepeatForTime;
    for (const TimeField& field : kTimeFields) {
        const HWND spin = ::GetDlgItem(dialog, field.spin);
        ::EnableWindow(::GetDlgItem(dialog, field.edit), timed);
        ::EnableWindow(spin, timed);
        // The label follows its spin button in the template.
        ::EnableWindow(::GetWindow(spin, GW_HWNDNEXT), timed);
    }
}

int CheckedRepeatType(HWND dialog) {
    constexpr int kOtherTypes[] = {kRepeatForever, kRepeatForTime};
    return CheckedButton(dialog, kOtherTypes, kRepeatCount);
}

// No success flag is asked for, so a number too large for a UINT also reads as 0.
int FieldNumber(HWND dialog, int id) {
    return static_cast<int>(::GetDlgItemInt(dialog, id, nullptr, FALSE));
}

} // namespace tessaly
