#include "CommandRefusalWin32.h"

#include "../system/MessageBoxWin32.h"

namespace tessaly {

void ShowRefusal(HWND dialog, const Refusal& refusal) {
    ProgramMessageBox(dialog, refusal.message, MB_OK | MB_ICONERROR);
    const HWND field = refusal.focus != 0 ? ::GetDlgItem(dialog, refusal.focus) : nullptr;
    if (field != nullptr) {
        // As the dialog manager moves the focus: an edit's text comes selected.
        ::SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(field), TRUE);
    }
}

} // namespace tessaly
