// Preparing the program a macro plays into: launch it, bring its window to the front, or both.
// The wizard uses the same steps to test a macro's settings.
#pragma once

#include "HandlesWin32.h"

#include <windows.h>

#include <string>

namespace tessaly {

enum ActivateResult : int {
    kActivateNothing = 0,
    kActivateDone = 1,
    kActivateWindowNotFound = 100,
    kActivateLaunchFailed = 101,
};

struct ActivateOutcome {
    int result = kActivateNothing;
    UniqueHandle process; // the launched program's process, when the shell gave one
};

// Launches `program` (when not empty) and brings the window whose title contains `windowTitle`
// to the foreground (when not empty), as ActivateWindowByTitlePart finds it.
ActivateOutcome ActivateOrLaunch(HWND owner, const std::string& windowTitle,
                                 const std::string& program, const std::string& parameters,
                                 const std::string& folder);

} // namespace tessaly
