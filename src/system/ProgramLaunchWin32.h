// Starting a Program macro: each entry of its list opened by the shell, in order.
#pragma once

#include "../store/MacroRecord.h"

#include <windows.h>

namespace tessaly {

// The window state an entry asks for. Entries of the oldest files carry 0, which means the
// normal window, not a hidden one.
int ShowCommandOf(const ProgramEntry& entry);

// Opens every entry of `programs`; an entry that fails shows its error (owned by `owner`) and the
// following entries are still opened.
void LaunchProgramList(HWND owner, const CProgramList& programs);

} // namespace tessaly
