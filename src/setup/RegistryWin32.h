// The registry entries setup writes and removes. Keys are paths below a root key ("Software\..."),
// texts UTF-8. Every call works on the 64-bit view of the registry, so that a 32-bit setup and the
// uninstaller it leaves behind write and remove the entries where 64-bit Windows lists installed
// programs.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace tessaly::setup {

// Creates or opens the key and stores `text` as the string value `name`; empty on success,
// otherwise the system's text for what failed.
std::string SetRegistryString(HKEY root, const std::string& key, const std::string& name,
                              const std::string& text);

// The string value `name` of a key; none when the key or the value is missing or not a string.
std::optional<std::string> ReadRegistryString(HKEY root, const std::string& key,
                                              const std::string& name);

// Deletes a key with all its subkeys and values; true when it was deleted. An empty key (which
// would be the whole root) is never deleted.
bool DeleteRegistryTree(HKEY root, const std::string& key);

// Deletes one named value of a key; true when it was deleted.
bool DeleteRegistryValue(HKEY root, const std::string& key, const std::string& name);

} // namespace tessaly::setup
