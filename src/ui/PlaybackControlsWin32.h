// The playback speed slider and the repeat fields, as the recording page, the Repeat dialog and
// the Preferences show them: the same control ids in each template.
#pragma once

#include <windows.h>

namespace tessaly {

// The slider's range, 1 (slow) to 11 (fast).
void InitSpeedSlider(HWND dialog);
// Speed 0 is the recorded timing: "Recorded Speed" checked, the slider resting in the middle.
void ShowSpeed(HWND dialog, int speed);
// 0 while "Recorded Speed" is checked, else the slider's position.
int ReadSpeed(HWND dialog);
// The slider and its labels only mean something while the recorded timing is not used.
void ApplyRecordedSpeed(HWND dialog);

bool IsRepeatType(int type);
// The spin ranges and the digits each repeat field takes.
void InitRepeatFields(HWND dialog);
void ShowRepeatFields(HWND dialog, int count, int hours, int minutes, int seconds);
// Checks the type's radio button and enables only the fields it uses.
void ApplyRepeatType(HWND dialog, int type);
// The checked repeat radio button, the count when none is.
int CheckedRepeatType(HWND dialog);
// The number in a digits-only field; 0 when it is empty.
int FieldNumber(HWND dialog, int id);

} // namespace tessaly
