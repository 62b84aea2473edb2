#include "ProgramPathsWin32.h"

#include "CommandLine.h"

#include <windows.h>

#include <shlobj.h>

#include <filesystem>
#include <vector>

namespace tessaly {

std::string ProgramPath() {
    // Paths may exceed MAX_PATH; a filled buffer means the path was cut.
    std::vector<char> buffer(MAX_PATH);
    for (;;) {
        const DWORD length =
            ::GetModuleFileNameA(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) {
            return {};
        }
        if (length < buffer.size()) {
            return std::string(buffer.data(), length);
        }
        buffer.resize(buffer.size() * 2);
    }
}

std::string ProgramFolder() {
    return FolderOf(ProgramPath());
}

std::string FullPathOf(const std::string& name) {
    char full[MAX_PATH] = {};
    const DWORD length = ::GetFullPathNameA(name.c_str(), sizeof full, full, nullptr);
    return length > 0 && length < sizeof full ? std::string(full) : name;
}

std::string ApplicationProfilePath() {
    char appData[MAX_PATH] = {};
    if (FAILED(::SHGetFolderPathA(nullptr, CSIDL_APPDATA | CSIDL_FLAG_CREATE, nullptr,
                                  SHGFP_TYPE_CURRENT, appData))) {
        return {};
    }
    const std::filesystem::path folder = std::filesystem::path(appData) / "Tessaly";
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    return (folder / (ProgramStem(ProgramPath()) + ".INI")).string();
}

} // namespace tessaly
