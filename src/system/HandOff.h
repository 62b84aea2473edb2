// What a running instance does with a macro file name another start hands over.
#pragma once

#include <string_view>

namespace tessaly {

// Whether a handed-over name is opened: only macro files, whose extension is ".tsy" in any case.
// An empty name (a hand-off file that could not be read) is not one.
bool IsMacroFileName(std::string_view fileName);

} // namespace tessaly
