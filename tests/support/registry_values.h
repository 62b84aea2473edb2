// The current user's registry as the tests read, write and put back what the programs keep there:
// values with their types and bytes, and whole keys saved before a test and restored after it.
#pragma once

#include "system/HandlesWin32.h"
#include "system/WideTextWin32.h"

#include <windows.h>

#include <cstring>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace tessaly::test {

// A registry value as stored: its type and its bytes.
struct RegistryValue {
    DWORD type = REG_NONE;
    std::vector<BYTE> data;

    bool operator==(const RegistryValue&) const = default;

    // A text up to its terminating zero, which a text may or may not be stored with.
    std::string Text() const {
        const std::string text(data.begin(), data.end());
        return text.substr(0, text.find('\0'));
    }
};
using RegistryValues = std::map<std::string, RegistryValue>;

inline RegistryValue TextValue(const std::string& text) {
    return {REG_SZ, std::vector<BYTE>(text.c_str(), text.c_str() + text.size() + 1)};
}

inline RegistryValue NumberValue(DWORD number) {
    const auto* bytes = reinterpret_cast<const BYTE*>(&number);
    return {REG_DWORD, std::vector<BYTE>(bytes, bytes + sizeof number)};
}

inline void PrintTo(const RegistryValue& value, std::ostream* out) {
    *out << "type " << value.type << " \"" << value.Text() << "\" (" << value.data.size()
         << " bytes)";
}

inline std::optional<UniqueRegistryKey> OpenKey(const char* path, REGSAM access) {
    HKEY opened = nullptr;
    if (::RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, access, &opened) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    return UniqueRegistryKey(opened);
}

inline std::optional<RegistryValue> ReadValue(const char* keyPath, const char* name) {
    const auto key = OpenKey(keyPath, KEY_QUERY_VALUE);
    DWORD type = 0;
    DWORD size = 0;
    if (!key ||
        ::RegQueryValueExA(key->get(), name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    RegistryValue value{type, std::vector<BYTE>(size)};
    if (::RegQueryValueExA(key->get(), name, nullptr, nullptr, value.data.data(), &size) !=
        ERROR_SUCCESS) {
        return std::nullopt;
    }
    value.data.resize(size);
    return value;
}

// The text of a REG_SZ value; none when missing or of another type.
inline std::optional<std::string> ReadTextValue(const std::string& keyPath, const char* name) {
    const std::optional<RegistryValue> value = ReadValue(keyPath.c_str(), name);
    if (!value || value->type != REG_SZ) {
        return std::nullopt;
    }
    return value->Text();
}

// A text value read wide, without its terminating zero.
inline std::optional<std::wstring> WideTextValue(const char* keyPath, const char* name) {
    const auto key = OpenKey(keyPath, KEY_QUERY_VALUE);
    std::wstring text(1024, L'\0');
    DWORD size = static_cast<DWORD>(text.size() * sizeof(wchar_t));
    if (!key || ::RegQueryValueExW(key->get(), WideFromUtf8(name).c_str(), nullptr, nullptr,
                                   reinterpret_cast<BYTE*>(text.data()), &size) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    text.resize(size / sizeof(wchar_t));
    return text.substr(0, text.find(L'\0'));
}

// Every value of a key; nothing when the key does not exist.
inline std::optional<RegistryValues> ReadKey(const char* keyPath) {
    const auto key = OpenKey(keyPath, KEY_QUERY_VALUE);
    if (!key) {
        return std::nullopt;
    }
    RegistryValues values;
    for (DWORD index = 0;; ++index) {
        char name[16384] = {};
        DWORD nameLength = sizeof name;
        DWORD type = 0;
        DWORD size = 0;
        if (::RegEnumValueA(key->get(), index, name, &nameLength, nullptr, &type, nullptr, &size) !=
            ERROR_SUCCESS) {
            return values;
        }
        RegistryValue value{type, std::vector<BYTE>(size)};
        nameLength = sizeof name;
        ::RegEnumValueA(key->get(), index, name, &nameLength, nullptr, nullptr, value.data.data(),
                        &size);
        value.data.resize(size);
        values.emplace(name, std::move(value));
    }
}

inline std::optional<DWORD> NumberOf(const RegistryValues& values, const std::string& name) {
    const auto found = values.find(name);
    if (found == values.end() || found->second.type != REG_DWORD ||
        found->second.data.size() != sizeof(DWORD)) {
        return std::nullopt;
    }
    DWORD number = 0;
    std::memcpy(&number, found->second.data.data(), sizeof number);
    return number;
}

inline std::optional<std::string> TextOf(const RegistryValues& values, const std::string& name) {
    const auto found = values.find(name);
    if (found == values.end() || found->second.type != REG_SZ) {
        return std::nullopt;
    }
    return found->second.Text();
}

inline void WriteValue(const char* keyPath, const char* name, const RegistryValue& value) {
    HKEY opened = nullptr;
    if (::RegCreateKeyExA(HKEY_CURRENT_USER, keyPath, 0, nullptr, REG_OPTION_NON_VOLATILE,
                          KEY_SET_VALUE, nullptr, &opened, nullptr) != ERROR_SUCCESS) {
        return;
    }
    const UniqueRegistryKey key(opened);
    ::RegSetValueExA(key.get(), name, 0, value.type, value.data.data(),
                     static_cast<DWORD>(value.data.size()));
}

inline void DeleteValue(const char* keyPath, const char* name) {
    if (const auto key = OpenKey(keyPath, KEY_SET_VALUE)) {
        ::RegDeleteValueA(key->get(), name);
    }
}

inline void DeleteKey(const char* keyPath) {
    ::RegDeleteTreeA(HKEY_CURRENT_USER, keyPath);
}

inline void RestoreKey(const char* keyPath, const std::optional<RegistryValues>& saved) {
    DeleteKey(keyPath);
    if (!saved) {
        return;
    }
    // A key that existed without values comes back too.
    HKEY opened = nullptr;
    if (::RegCreateKeyExA(HKEY_CURRENT_USER, keyPath, 0, nullptr, REG_OPTION_NON_VOLATILE,
                          KEY_SET_VALUE, nullptr, &opened, nullptr) == ERROR_SUCCESS) {
        ::RegCloseKey(opened);
    }
    for (const auto& [name, value] : *saved) {
        WriteValue(keyPath, name.c_str(), value);
    }
}

} // namespace tessaly::test
