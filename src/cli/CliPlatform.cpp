/*
 * Gives the command line tool the same four services on Windows and elsewhere. The Windows half
 * goes through wide-character calls and converts to and from UTF-8, while the other half passes
 * arguments and paths on unchanged. A change to one half's signatures has to be made in both.
 */
#include "CliPlatform.h"

#ifdef _WIN32
#include "store/Utf8Path.h"
#include "system/KeyNamesWin32.h"
#include "system/WideTextWin32.h"

#include <windows.h>

#include <shellapi.h>

#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <memory>

namespace tessaly {

const KeyNames& PlatformKeyNames() {
    static const Win32KeyNames names;
    return names;
}

void UseBinaryStandardStreams() {
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
}

std::vector<std::string> PlatformArguments(int /*argc*/, char** /*argv*/) {
    int count = 0;
    // CommandLineToArgvW allocates one block for the array and its strings, and LocalFree releases
    // it.
    const std::unique_ptr<LPWSTR, decltype(&::LocalFree)> words(
        ::CommandLineToArgvW(::GetCommandLineW(), &count), &::LocalFree);
    std::vector<std::string> arguments;
    // Index 0 is the program's name. When splitting fails, the null pointer gives an empty list.
    for (int i = 1; words && i < count; ++i) {
        arguments.push_back(Utf8FromWide(words.get()[i]));
    }
    return arguments;
}

std::FILE* OpenForReading(const std::string& path) {
    return ::_wfopen(PathFromUtf8(path).c_str(), L"rb");
}

} // namespace tessaly

#else

namespace tessaly {

const KeyNames& PlatformKeyNames() {
    return UsKeyNames();
}

void UseBinaryStandardStreams() {}

std::vector<std::string> PlatformArguments(int argc, char** argv) {
    // With argc 0 there is no name to skip, and the range must not start beyond its end.
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

std::FILE* OpenForReading(const std::string& path) {
    return std::fopen(path.c_str(), "rb");
}

} // namespace tessaly

#endif
