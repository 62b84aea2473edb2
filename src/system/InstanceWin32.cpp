#include "InstanceWin32.h"

#include "CommandLine.h"
#include "HandlesWin32.h"
#include "ProgramPathsWin32.h"
#include "WideTextWin32.h"

#include <vector>

namespace tessaly {

namespace {

constexpr wchar_t kHandOffSection[] = L"Tessaly";
constexpr wchar_t kHandOffKey[] = L"FileName";
// A full file name and its terminating zero.
constexpr DWORD kHandOffNameBuffer = 261;
constexpr DWORD kTempPathLimit = 260;

UniqueHandle CreateCountToOne(const char* name) {
    return UniqueHandle(::CreateSemaphoreA(nullptr, 0, 1, name));
}

// The profile functions write a new file in the ANSI code page, which loses the characters it
// lacks; a file that begins with the UTF-16 byte-order mark they keep in UTF-16. An existing file
// is left as it is: it holds a name still waiting for the running instance.
void CreateWideProfile(const std::wstring& path) {
    const UniqueHandle file = FileHandle(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr,
                                                       CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    constexpr BYTE kByteOrderMark[] = {0xFF, 0xFE};
    DWORD written = 0;
    if (file) {
        ::WriteFile(file.get(), kByteOrderMark, sizeof kByteOrderMark, &written, nullptr);
    }
}

} // namespace

bool RunningInstance::OpenExisting() {
    const UniqueHandle running(::OpenSemaphoreA(SYNCHRONIZE, FALSE, kRunningSemaphoreName));
    return running != nullptr;
}

bool RunningInstance::Claim() {
    running_ = CreateCountToOne(kRunningSemaphoreName);
    refresh_ = CreateCountToOne(kRefreshSemaphoreName);
    return running_ != nullptr;
}

std::optional<std::string> RunningInstance::TakeHandOff() {
    if (!refresh_ || ::WaitForSingleObject(refresh_.get(), 0) != WAIT_OBJECT_0) {
        return std::nullopt;
    }
    const std::wstring path = WideFromUtf8(HandOffFilePath());
    if (path.empty()) {
        return std::string();
    }
    wchar_t name[kHandOffNameBuffer] = {};
    const DWORD length = ::GetPrivateProfileStringW(kHandOffSection, kHandOffKey, L"", name,
                                                    kHandOffNameBuffer, path.c_str());
    ::DeleteFileW(path.c_str());
    return Utf8FromWide(std::wstring_view(name, length));
}

std::string HandOffFilePath() {
    wchar_t folder[kTempPathLimit + 1] = {};
    const DWORD length = ::GetTempPathW(kTempPathLimit, folder);
    if (length == 0 || length > kTempPathLimit) {
        return {};
    }
    // The system ends the folder with a backslash.
    return Utf8FromWide(std::wstring_view(folder, length)) + "~vdktemp.ini";
}

bool HandOffFile(std::string_view fileName) {
    const std::wstring path = WideFromUtf8(HandOffFilePath());
    if (path.empty()) {
        return false;
    }
    CreateWideProfile(path);
    if (!::WritePrivateProfileStringW(kHandOffSection, kHandOffKey, WideFromUtf8(fileName).c_str(),
                                      path.c_str())) {
        return false;
    }
    const UniqueHandle refresh(
        ::OpenSemaphoreA(SEMAPHORE_MODIFY_STATE, FALSE, kRefreshSemaphoreName));
    // A count already at its maximum means an announcement is still pending: the receiver reads
    // the file once and finds this name, written last.
    if (refresh && (::ReleaseSemaphore(refresh.get(), 1, nullptr) ||
                    ::GetLastError() == ERROR_TOO_MANY_POSTS)) {
        return true;
    }
    // Nobody will consume the file.
    ::DeleteFileW(path.c_str());
    return false;
}

std::string AutoStartCommand(std::string_view programPath) {
    return QuotedProgramPath(programPath) + " /m";
}

bool IsAutoStartSet(std::string_view keyPath) {
    HKEY opened = nullptr;
    if (::RegOpenKeyExA(HKEY_CURRENT_USER, std::string(keyPath).c_str(), 0, KEY_QUERY_VALUE,
                        &opened) != ERROR_SUCCESS) {
        return false;
    }
    const UniqueRegistryKey key(opened);
    DWORD size = 0;
    if (::RegQueryValueExA(key.get(), kAutoStartValueName, nullptr, nullptr, nullptr, &size) !=
            ERROR_SUCCESS ||
        size == 0) {
        return false;
    }
    std::vector<char> data(size);
    if (::RegQueryValueExA(key.get(), kAutoStartValueName, nullptr, nullptr,
                           reinterpret_cast<BYTE*>(data.data()), &size) != ERROR_SUCCESS) {
        return false;
    }
    // A text holding only its terminating zero is empty.
    return size > 0 && data[0] != '\0';
}

bool SetAutoStart(bool on, std::string_view keyPath) {
    const std::string path(keyPath);
    HKEY opened = nullptr;
    if (!on) {
        const LONG result =
            ::RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_SET_VALUE, &opened);
        if (result == ERROR_FILE_NOT_FOUND) {
            return true;
        }
        if (result != ERROR_SUCCESS) {
            return false;
        }
        const UniqueRegistryKey key(opened);
        const LONG deleted = ::RegDeleteValueA(key.get(), kAutoStartValueName);
        return deleted == ERROR_SUCCESS || deleted == ERROR_FILE_NOT_FOUND;
    }
    const std::string program = ProgramPath();
    if (program.empty()) {
        return false;
    }
    return WriteUserTextValue(keyPath, kAutoStartValueName, AutoStartCommand(program));
}

bool SetRunAfterRestart(std::string_view arguments, std::string_view keyPath) {
    const std::string program = ProgramPath();
    if (program.empty()) {
        return false;
    }
    return WriteUserTextValue(keyPath, kAutoStartValueName,
                              QuotedProgramPath(program) + " " + Utf8FromAnsi(arguments));
}

bool WriteUserTextValue(std::string_view keyPath, const char* name, const std::string& text) {
    const std::string path(keyPath);
    HKEY opened = nullptr;
    if (::RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                          KEY_SET_VALUE, nullptr, &opened, nullptr) != ERROR_SUCCESS) {
        return false;
    }
    const UniqueRegistryKey key(opened);
    // The terminating zero is stored with the text, as the registry documents for REG_SZ.
    const std::wstring wide = WideFromUtf8(text);
    return ::RegSetValueExW(key.get(), WideFromUtf8(name).c_str(), 0, REG_SZ,
                            reinterpret_cast<const BYTE*>(wide.c_str()),
                            static_cast<DWORD>((wide.size() + 1) * sizeof(wchar_t))) ==
           ERROR_SUCCESS;
}

} // namespace tessaly
