/*
 * Runs the launch first and the window search second, and folds both into one result code. A
 * failed launch ends the call before any window is searched for, while a successful one hands its
 * process handle to the caller through the outcome.
 */
#include "ActivateOrLaunchWin32.h"

#include "../hooks/WindowSearchWin32.h"

#include <shellapi.h>

namespace tessaly {
namespace {

// False when the shell could not open the program.
bool Launch(HWND owner, const std::string& program, const std::string& parameters,
            const std::string& folder, UniqueHandle& process) {
    SHELLEXECUTEINFOA info{};
    info.cbSize = sizeof info;
    // SEE_MASK_NOCLOSEPROCESS is what makes the shell fill in hProcess; SEE_MASK_FLAG_NO_UI leaves
    // reporting a failure to the caller.
    info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI | SEE_MASK_CONNECTNETDRV;
    info.hwnd = owner;
    info.lpVerb = "open";
    info.lpFile = program.c_str();
    info.lpParameters = parameters.empty() ? nullptr : parameters.c_str();
    info.lpDirectory = folder.empty() ? nullptr : folder.c_str();
    info.nShow = SW_SHOWNORMAL;
    if (!::ShellExecuteExA(&info)) {
        return false;
    }
    process.reset(info.hProcess);
    return true;
}

} // namespace

ActivateOutcome ActivateOrLaunch(HWND owner, const std::string& windowTitle,
                                 const std::string& program, const std::string& parameters,
                                 const std::string& folder) {
    ActivateOutcome outcome;
    const bool launched = !program.empty();
    if (launched && !Launch(owner, program, parameters, folder, outcome.process)) {
        outcome.result = kActivateLaunchFailed;
        return outcome;
    }
    // While a box titled with the program's name is up, no window is looked for.
    if (!windowTitle.empty() && ::FindWindowA(nullptr, "Tessaly") == nullptr) {
        const bool found = ActivateWindowByTitlePart(windowTitle) != nullptr;
        // After a launch, a missing window still counts as done; kActivateWindowNotFound is only
        // for a search without one.
        outcome.result = found || launched ? kActivateDone : kActivateWindowNotFound;
        return outcome;
    }
    outcome.result = launched ? kActivateDone : kActivateNothing;
    return outcome;
}

} // namespace tessaly
