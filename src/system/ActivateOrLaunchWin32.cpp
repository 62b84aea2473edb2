#include "ActivateOrLaunchWin32.h"

#include <shellapi.h>

#include <string_view>

namespace tessaly {
namespace {

struct WindowSearch {
    std::string_view part;
    HWND found = nullptr;
};

// Windows of the development environment are never the target, whatever file they show.
BOOL CALLBACK MatchTargetTitle(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<WindowSearch*>(data);
    char title[512] = {};
    ::GetWindowTextA(window, title, sizeof title);
    const std::string_view text(title);
    if (text.find(search->part) == std::string_view::npos ||
        text.find("Microsoft Developer Studio") != std::string_view::npos) {
        return TRUE;
    }
    search->found = window;
    return FALSE;
}

// False when the shell could not open the program.
bool Launch(HWND owner, const std::string& program, const std::string& parameters,
            const std::string& folder, UniqueHandle& process) {
    SHELLEXECUTEINFOA info{};
    info.cbSize = sizeof info;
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
        WindowSearch search{windowTitle};
        ::EnumWindows(&MatchTargetTitle, reinterpret_cast<LPARAM>(&search));
        if (search.found == nullptr && !launched) {
            outcome.result = kActivateWindowNotFound;
            return outcome;
        }
        if (search.found != nullptr) {
            ::SetForegroundWindow(search.found);
        }
        outcome.result = kActivateDone;
        return outcome;
    }
    outcome.result = launched ? kActivateDone : kActivateNothing;
    return outcome;
}

} // namespace tessaly
