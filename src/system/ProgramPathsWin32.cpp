/*
 * Finds the program's own file and the places derived from it, and completes relative names. Paths
 * are fetched from Windows as wide text and handed out as UTF-8. No state is kept: the folder and
 * the profile path each ask for the program's path again.
 */
#include "ProgramPathsWin32.h"

#include "../store/Utf8Path.h"
#include "CommandLine.h"
#include "WideTextWin32.h"

#include <windows.h>

#include <shlobj.h>

#include <filesystem>
#include <vector>

namespace tessaly {

std::string ProgramPath() {
    // Paths may exceed MAX_PATH; a filled buffer means the path was cut.
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD length =
            ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) {
            return {};
        }
        // A cut path reports the full buffer size, so only a smaller length is a whole path; 260
        // in a buffer of 260 leads to another try with 520.
        if (length < buffer.size()) {
            return Utf8FromWide(std::wstring_view(buffer.data(), length));
        }
        buffer.resize(buffer.size() * 2);
    }
}

std::string ProgramFolder() {
    return FolderOf(ProgramPath());
}

std::string FullPathOf(const std::string& name) {
    const std::wstring wide = WideFromUtf8(name);
    // The first call gives the size the full name needs, its terminating zero included.
    const DWORD needed = ::GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (needed == 0) {
        return name;
    }
    std::vector<wchar_t> full(needed);
    const DWORD length = ::GetFullPathNameW(wide.c_str(), needed, full.data(), nullptr);
    // On success the length leaves out the terminating zero and so is below the size given; a
    // larger one asks for more room.
    return length > 0 && length < needed ? Utf8FromWide(std::wstring_view(full.data(), length))
                                         : name;
}

std::string ApplicationProfilePath() {
    wchar_t appData[MAX_PATH] = {};
    if (FAILED(::SHGetFolderPathW(nullptr, CSIDL_APPDATA | CSIDL_FLAG_CREATE, nullptr,
                                  SHGFP_TYPE_CURRENT, appData))) {
        return {};
    }
    const std::filesystem::path folder = std::filesystem::path(appData) / "Tessaly";
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    return Utf8FromPath(folder / PathFromUtf8(ProgramStem(ProgramPath()) + ".INI"));
}

} // namespace tessaly
