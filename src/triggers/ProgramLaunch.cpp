/*
 * Maps the shell's failure codes to messages, naming the program where a file or path was not
 * found.
 */
#include "ProgramLaunch.h"

namespace tessaly {

std::string ProgramLaunchErrorText(int code, std::string_view program) {
    switch (code) {
    case kShellOutOfResources:
        return "The system is out of memory or resources.";
    case kShellFileNotFound:
        return "The specified file (" + std::string(program) + ") was not found.";
    case kShellPathNotFound:
        return "The specified path (" + std::string(program) + ") was not found.";
    case kShellBadFormat:
        return "The .EXE file is invalid (non-Win32 .EXE or error in .EXE image).";
    // An empty answer tells the caller that this code, such as 5, has no message here.
    default:
        return {};
    }
}

} // namespace tessaly
