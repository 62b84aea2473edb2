// The file system's short (8.3) form of a path, for macro commands whose fields cannot hold
// what a long path holds.
#pragma once

#include "../language/CommandTags.h"

#include <string>

namespace tessaly {

// The short form of an ANSI path, in ANSI; empty when the file or folder does not exist, the
// volume makes no short names, or the short form has a character the code page lacks.
std::string ShortPathOfAnsi(const std::string& path);

class Win32ShortPaths final : public ShortPathSource {
  public:
    std::string ShortPathOf(const std::string& path) const override {
        return ShortPathOfAnsi(path);
    }
};

} // namespace tessaly
