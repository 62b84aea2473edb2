// Reading back what the program wrote to the registry of the current user.
#pragma once

#include "system/HandlesWin32.h"

#include <windows.h>

#include <optional>
#include <string>

namespace tessaly::test {

// The text of a REG_SZ value under HKEY_CURRENT_USER; none when missing or of another type.
inline std::optional<std::string> ReadTextValue(const std::string& keyPath, const char* name) {
    HKEY opened = nullptr;
    if (::RegOpenKeyExA(HKEY_CURRENT_USER, keyPath.c_str(), 0, KEY_QUERY_VALUE, &opened) !=
        ERROR_SUCCESS) {
        return std::nullopt;
    }
    const UniqueRegistryKey key(opened);
    char data[1024] = {};
    DWORD type = REG_NONE;
    DWORD size = sizeof data - 1;
    if (::RegQueryValueExA(key.get(), name, nullptr, &type, reinterpret_cast<BYTE*>(data), &size) !=
            ERROR_SUCCESS ||
        type != REG_SZ) {
        return std::nullopt;
    }
    return std::string(data);
}

} // namespace tessaly::test
