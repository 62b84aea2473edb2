/*
 * Opens the programs of a list one after another through the shell, turning each entry's stored
 * show value into a window state and reporting a failed entry before going on to the next.
 */
#include "ProgramLaunchWin32.h"

#include "../triggers/ProgramLaunch.h"
#include "MessageBoxWin32.h"

#include <shellapi.h>

namespace tessaly {

int ShowCommandOf(const ProgramEntry& entry) {
    switch (entry.show) {
    case 2:
        return SW_SHOWMINIMIZED;
    case 3:
        return SW_SHOWMAXIMIZED;
    default:
        return SW_SHOWNORMAL;
    }
}

void LaunchProgramList(HWND owner, const CProgramList& programs) {
    for (const ProgramEntry& entry : programs.entries) {
        const auto opened = reinterpret_cast<INT_PTR>(
            ::ShellExecuteA(owner, "open", entry.program.c_str(),
                            entry.parameters.empty() ? nullptr : entry.parameters.c_str(), nullptr,
                            ShowCommandOf(entry)));
        // ShellExecute reports success as a value above 32; a result of 2, for instance, means the
        // file was not found.
        if (opened > 32) {
            continue;
        }
        ErrorBox(owner, ProgramLaunchErrorText(static_cast<int>(opened), entry.program));
    }
}

} // namespace tessaly
