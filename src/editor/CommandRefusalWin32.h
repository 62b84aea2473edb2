// How the editor's command dialogs refuse an OK: a box with the program's name and the error
// icon, then the focus in the field that needs the user.
#pragma once

#include "CommandDialogChecks.h"

#include <windows.h>

namespace tessaly {

void ShowRefusal(HWND dialog, const Refusal& refusal);

} // namespace tessaly
