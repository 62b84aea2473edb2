/*
 * Stores, reads and deletes registry strings and keys, turning UTF-8 arguments into wide text for
 * each Windows call. No state is kept between calls: a key opened here belongs to a
 * UniqueRegistryKey local to the function, so early returns need no clean-up. Failure shows only
 * in the result, as an error text, an empty optional or false.
 */
#include "setup/RegistryWin32.h"

#include "setup/SetupErrorsWin32.h"
#include "system/HandlesWin32.h"
#include "system/WideTextWin32.h"

namespace tessaly::setup {
namespace {

constexpr REGSAM kView = KEY_WOW64_64KEY;

UniqueRegistryKey OpenKey(HKEY root, const std::wstring& key, REGSAM access) {
    HKEY opened = nullptr;
    // The view flag is added here, so callers pass only the rights they need.
    if (::RegOpenKeyExW(root, key.c_str(), 0, access | kView, &opened) != ERROR_SUCCESS) {
        return nullptr;
    }
    return UniqueRegistryKey(opened);
}

// A key path that names no subkey at all: "", "\" and the like.
bool NamesRootOnly(const std::wstring& key) {
    return key.find_first_not_of(L'\\') == std::wstring::npos;
}

} // namespace

std::string SetRegistryString(HKEY root, const std::string& key, const std::string& name,
                              const std::string& text) {
    HKEY created = nullptr;
    LSTATUS status = ::RegCreateKeyExW(root, WideFromUtf8(key).c_str(), 0, nullptr, 0,
                                       KEY_SET_VALUE | kView, nullptr, &created, nullptr);
    if (status != ERROR_SUCCESS) {
        return WindowsErrorText(static_cast<DWORD>(status));
    }
    const UniqueRegistryKey opened(created);
    const std::wstring data = WideFromUtf8(text);
    // The size is in bytes and counts the closing null: "abc" gives (3 + 1) * 2 = 8.
    status = ::RegSetValueExW(opened.get(), WideFromUtf8(name).c_str(), 0, REG_SZ,
                              reinterpret_cast<const BYTE*>(data.c_str()),
                              static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t)));
    if (status != ERROR_SUCCESS) {
        return WindowsErrorText(static_cast<DWORD>(status));
    }
    return {};
}

std::optional<std::string> ReadRegistryString(HKEY root, const std::string& key,
                                              const std::string& name) {
    const std::wstring wideKey = WideFromUtf8(key);
    const std::wstring wideName = WideFromUtf8(name);
    DWORD size = 0;
    // RegGetValue takes the view as a flag of its own, and fails for a value of another type than
    // REG_SZ.
    const DWORD flags = RRF_RT_REG_SZ | RRF_SUBKEY_WOW6464KEY;
    if (::RegGetValueW(root, wideKey.c_str(), wideName.c_str(), flags, nullptr, nullptr, &size) !=
        ERROR_SUCCESS) {
        return std::nullopt;
    }
    // The first call gave the size in bytes. "abc" with its null is 8 bytes, so the buffer gets 8
    // / 2 + 1 = 5 characters, and the cut at the first null below leaves 3.
    std::wstring data(size / sizeof(wchar_t) + 1, L'\0');
    size = static_cast<DWORD>(data.size() * sizeof(wchar_t));
    if (::RegGetValueW(root, wideKey.c_str(), wideName.c_str(), flags, nullptr, data.data(),
                       &size) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    data.resize(wcsnlen(data.c_str(), data.size()));
    return Utf8FromWide(data);
}

bool DeleteRegistryTree(HKEY root, const std::string& key) {
    const std::wstring wide = WideFromUtf8(key);
    // RegOpenKeyEx opens the root itself for an empty path, and the tree deletion below would then
    // empty it.
    if (NamesRootOnly(wide)) {
        return false;
    }
    // RegDeleteTree has no choice of view: the key is opened in the 64-bit view, emptied, and
    // then deleted by its name in that view.
    const UniqueRegistryKey opened =
        OpenKey(root, wide, DELETE | KEY_ENUMERATE_SUB_KEYS | KEY_QUERY_VALUE | KEY_SET_VALUE);
    if (!opened) {
        return false;
    }
    // With no subkey name this removes what the key holds but not the key, hence the second
    // deletion by name.
    if (::RegDeleteTreeW(opened.get(), nullptr) != ERROR_SUCCESS) {
        return false;
    }
    return ::RegDeleteKeyExW(root, wide.c_str(), kView, 0) == ERROR_SUCCESS;
}

bool DeleteRegistryValue(HKEY root, const std::string& key, const std::string& name) {
    // An empty name is the key's default value, which nothing of setup's ever is.
    if (name.empty()) {
        return false;
    }
    const UniqueRegistryKey opened = OpenKey(root, WideFromUtf8(key), KEY_SET_VALUE);
    if (!opened) {
        return false;
    }
    return ::RegDeleteValueW(opened.get(), WideFromUtf8(name).c_str()) == ERROR_SUCCESS;
}

} // namespace tessaly::setup
