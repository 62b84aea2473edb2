// How an insert dialog says why its OK was refused: the message in its box, then the focus on the
// field to correct. The dialog stays open.
#pragma once

#include "../system/MessageBoxWin32.h"
#include "DialogChecks.h"

#include <windows.h>

namespace tessaly {

enum class RefusalBox {
    Error,   // the error box
    Program, // captioned with the program's name, with the error icon
    Range,   // the system's own range message: the program's name and the exclamation icon
};

inline void ShowRefusal(HWND dialog, const Refusal& refusal, RefusalBox box) {
    switch (box) {
    case RefusalBox::Error:
        ErrorBox(dialog, refusal.message);
        break;
    case RefusalBox::Program:
        ProgramMessageBox(dialog, refusal.message, MB_OK | MB_ICONERROR);
        break;
    case RefusalBox::Range:
        ProgramMessageBox(dialog, refusal.message, MB_OK | MB_ICONEXCLAMATION);
        break;
    }
    if (const HWND field = ::GetDlgItem(dialog, refusal.field)) {
        ::SendMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(field), TRUE);
    }
}

} // namespace tessaly
