// Whether a program is running now: asked before setup replaces or removes its files.
#pragma once

#include <string>

namespace tessaly::setup {

// True when a process whose program file has this name runs now. Only the file part of the
// argument counts ("folder\tessaly.exe" asks for "tessaly.exe"), and the whole name must match,
// without regard to capitals. Every process is looked at, however many there are.
bool IsProcessRunning(const std::string& fileName);

} // namespace tessaly::setup
