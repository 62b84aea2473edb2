#include "CliPlatform.h"

#ifdef _WIN32
#include "system/KeyNamesWin32.h"

#include <cstdio>
#include <fcntl.h>
#include <io.h>

namespace tessaly {

const KeyNames& PlatformKeyNames() {
    static const Win32KeyNames names;
    return names;
}

void UseBinaryStandardStreams() {
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
}

} // namespace tessaly

#else

namespace tessaly {

const KeyNames& PlatformKeyNames() {
    return UsKeyNames();
}

void UseBinaryStandardStreams() {}

} // namespace tessaly

#endif
