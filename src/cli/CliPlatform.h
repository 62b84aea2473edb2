// What tessaly-cli needs from the platform it runs on.
#pragma once

#include "language/KeyVocabulary.h"

#include <cstdio>
#include <string>
#include <vector>

namespace tessaly {

// The key-name service: the platform's own on Windows, the US-English table elsewhere.
const KeyNames& PlatformKeyNames();

// Macro text carries carriage returns as keys of their own, so standard input and output must
// pass bytes unchanged.
void UseBinaryStandardStreams();

// The arguments after the program's name. File names inside the program are UTF-8: on Windows
// they come from the wide command line, since `argv` holds them in the ANSI code page, which
// lacks most of the characters a file name may hold.
std::vector<std::string> PlatformArguments(int argc, char** argv);

// Opens a file, named in UTF-8, to read its bytes; null with errno set when it cannot.
std::FILE* OpenForReading(const std::string& path);

} // namespace tessaly
