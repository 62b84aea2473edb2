// The controls that choose what a macro brings up: a window to activate, a program to launch, or
// both. The wizard's activate page and the editor's Activate Window dialog show the same ones.
#pragma once

#include <windows.h>

namespace tessaly {

// Checks the radio button of `mode` (IDC_MODE_ACTIVATE, IDC_MODE_LAUNCH_ACTIVATE or
// IDC_MODE_LAUNCH) and enables exactly the controls that mode uses.
void ApplyActivateMode(HWND dialog, int mode);

// Asks for a program to launch; on OK the program field takes it and the folder field its
// folder.
void BrowseActivateProgram(HWND dialog);

} // namespace tessaly
