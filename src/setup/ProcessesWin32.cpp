#include "setup/ProcessesWin32.h"

#include "system/HandlesWin32.h"
#include "system/WideTextWin32.h"

#include <windows.h>

#include <tlhelp32.h>

#include <string_view>

namespace tessaly::setup {
namespace {

// The part after the last folder separator; the whole text when it has none.
std::wstring_view FilePart(std::wstring_view path) {
    const size_t separator = path.find_last_of(L"\\/");
    return separator == std::wstring_view::npos ? path : path.substr(separator + 1);
}

// Compares as the file system does: ordinal, after mapping both to capitals.
bool SameFileName(std::wstring_view a, std::wstring_view b) {
    return ::CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(),
                                  static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

} // namespace

bool IsProcessRunning(const std::string& fileName) {
    const std::wstring wide = WideFromUtf8(fileName);
    const std::wstring_view wanted = FilePart(wide);
    if (wanted.empty()) {
        return false;
    }
    const UniqueHandle snapshot = FileHandle(::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot) {
        return false;
    }
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = ::Process32FirstW(snapshot.get(), &entry); more;
         more = ::Process32NextW(snapshot.get(), &entry)) {
        // The snapshot names the program file; some systems give it with its folder.
        if (SameFileName(FilePart(entry.szExeFile), wanted)) {
            return true;
        }
    }
    return false;
}

} // namespace tessaly::setup
