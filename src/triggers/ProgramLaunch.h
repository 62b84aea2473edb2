// The texts a Program macro shows when the shell cannot open one of its entries.
#pragma once

#include <string>
#include <string_view>

namespace tessaly {

// The shell's failure codes that have a text of their own.
enum ShellOpenFailure : int {
    kShellOutOfResources = 0,
    kShellFileNotFound = 2,
    kShellPathNotFound = 3,
    kShellBadFormat = 11,
};

// The message for the shell's failure `code` opening `program`; empty for the failures without
// a text of their own.
std::string ProgramLaunchErrorText(int code, std::string_view program);

} // namespace tessaly
