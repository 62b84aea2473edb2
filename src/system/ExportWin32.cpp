#include "ExportWin32.h"

#include "../playback/ExportedExecutable.h"
#include "CommandLine.h"
#include "HandlesWin32.h"
#include "MessageBoxWin32.h"
#include "WideTextWin32.h"

#include <windows.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace tessaly {
namespace {

// The exit code of a start that played nothing.
constexpr int kNotPlayed = 1;
constexpr DWORD kCopyChunk = 64 * 1024;
// How much of the macro piece is read to check it and take its trigger text from its second line;
// the rest is only copied, so a damaged file cannot make the start read gigabytes.
constexpr uint64_t kMacroHeadSize = 64 * 1024;
// Names a start tries for its folder before it gives up: as many starts at once are unlikely.
constexpr DWORD kFolderAttempts = 1000;
// The player's file may stay locked for a moment after the player has ended.
constexpr int kRemoveAttempts = 20;
constexpr DWORD kRemoveRetryMs = 50;

std::string InFolder(const std::string& folder, std::string_view name) {
    std::string path = folder;
    if (!path.empty() && path.back() != '\\' && path.back() != '/') {
        path += '\\';
    }
    return path.append(name);
}

// The system's text for an error, and what it happened to, in UTF-8 like the subject.
std::string ErrorWithSubject(DWORD error, std::string_view subject) {
    const std::string text = Utf8FromAnsi(SystemErrorText(error));
    return (text.empty() ? "Error " + std::to_string(error) : text) + " (" + std::string(subject) +
           ")";
}

UniqueHandle OpenForReading(const std::string& path) {
    return FileHandle(::CreateFileW(WideFromUtf8(path).c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
}

bool WriteAll(HANDLE file, std::string_view bytes) {
    while (!bytes.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size(), kCopyChunk));
        DWORD written = 0;
        if (!::WriteFile(file, bytes.data(), chunk, &written, nullptr) || written == 0) {
            return false;
        }
        bytes.remove_prefix(written);
    }
    return true;
}

bool Seek(HANDLE file, uint64_t offset) {
    LARGE_INTEGER position{};
    position.QuadPart = static_cast<LONGLONG>(offset);
    return ::SetFilePointerEx(file, position, nullptr, FILE_BEGIN) != 0;
}

// Copies `count` bytes from the current position of `from`; a source that ends sooner fails.
bool CopyBytes(HANDLE from, HANDLE to, uint64_t count) {
    std::vector<char> buffer(kCopyChunk);
    while (count > 0) {
        const DWORD wanted = static_cast<DWORD>(std::min<uint64_t>(count, kCopyChunk));
        DWORD read = 0;
        if (!::ReadFile(from, buffer.data(), wanted, &read, nullptr)) {
            return false;
        }
        if (read == 0) {
            ::SetLastError(ERROR_HANDLE_EOF);
            return false;
        }
        if (!WriteAll(to, std::string_view(buffer.data(), read))) {
            return false;
        }
        count -= read;
    }
    return true;
}

std::optional<std::string> ReadRange(HANDLE file, ByteRange range) {
    if (!Seek(file, range.begin)) {
        return std::nullopt;
    }
    std::string bytes(range.Size(), '\0');
    size_t done = 0;
    while (done < bytes.size()) {
        const DWORD wanted = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, kCopyChunk));
        DWORD read = 0;
        if (!::ReadFile(file, bytes.data() + done, wanted, &read, nullptr)) {
            return std::nullopt;
        }
        if (read == 0) {
            ::SetLastError(ERROR_HANDLE_EOF);
            return std::nullopt;
        }
        done += read;
    }
    return bytes;
}

// ---- Export ---------------------------------------------------------------------------------

// The length of the file written so far, which is where the next piece begins; nothing when the
// file has outgrown what a trailer offset can hold.
std::optional<uint32_t> NextPieceOffset(HANDLE target) {
    LARGE_INTEGER position{};
    if (!::SetFilePointerEx(target, LARGE_INTEGER{}, &position, FILE_CURRENT) ||
        position.QuadPart > static_cast<LONGLONG>(UINT32_MAX)) {
        return std::nullopt;
    }
    return static_cast<uint32_t>(position.QuadPart);
}

bool AppendLibraries(HANDLE target, const std::string& programFolder, ExportTrailer& trailer) {
    for (size_t i = 0; i < kExportedLibraryCount; ++i) {
        const std::optional<uint32_t> offset = NextPieceOffset(target);
        if (!offset) {
            return false;
        }
        trailer.libraryOffsets[i] = *offset;
        const UniqueHandle library =
            OpenForReading(InFolder(programFolder, kExportedLibraryNames[i]));
        if (!library) {
            continue; // a missing library leaves its piece empty
        }
        LARGE_INTEGER size{};
        if (!::GetFileSizeEx(library.get(), &size) ||
            !CopyBytes(library.get(), target, static_cast<uint64_t>(size.QuadPart))) {
            return false;
        }
    }
    return true;
}

// ---- Start of an exported executable ----------------------------------------------------------

using RemoveFunction = BOOL(WINAPI*)(LPCWSTR);

void RemoveWithRetry(RemoveFunction remove, const std::string& path) {
    const std::wstring name = WideFromUtf8(path);
    for (int attempt = 1; !remove(name.c_str()) && attempt < kRemoveAttempts; ++attempt) {
        const DWORD error = ::GetLastError();
        if (error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION) {
            return;
        }
        ::Sleep(kRemoveRetryMs);
    }
}

// A folder of one start's own below the temporary folder, so that two starts at once, or a user's
// files of the same names, are never overwritten or deleted. It deletes the files written into it
// and then itself; files its player leaves behind keep it.
class UnpackFolder {
  public:
    UnpackFolder() = default;
    UnpackFolder(const UnpackFolder&) = delete;
    UnpackFolder& operator=(const UnpackFolder&) = delete;
    ~UnpackFolder() {
        for (auto file = written_.rbegin(); file != written_.rend(); ++file) {
            RemoveWithRetry(::DeleteFileW, *file);
        }
        if (!path_.empty()) {
            RemoveWithRetry(::RemoveDirectoryW, path_);
        }
    }

    // ERROR_SUCCESS, or why no folder could be made.
    DWORD Create() {
        wchar_t temp[MAX_PATH + 1] = {};
        const DWORD length = ::GetTempPathW(MAX_PATH + 1, temp);
        if (length == 0 || length >= MAX_PATH + 1) {
            return length == 0 ? ::GetLastError() : ERROR_BUFFER_OVERFLOW;
        }
        const std::string prefix =
            InFolder(Utf8FromWide(std::wstring_view(temp, length)), "Tessaly-") +
            std::to_string(::GetCurrentProcessId());
        const DWORD first = ::GetTickCount();
        for (DWORD attempt = 0; attempt < kFolderAttempts; ++attempt) {
            const std::string candidate = prefix + "-" + std::to_string(first + attempt);
            failedPath_ = candidate;
            if (::CreateDirectoryW(WideFromUtf8(candidate).c_str(), nullptr)) {
                path_ = candidate;
                return ERROR_SUCCESS;
            }
            if (::GetLastError() != ERROR_ALREADY_EXISTS) {
                return ::GetLastError();
            }
        }
        return ERROR_ALREADY_EXISTS;
    }

    const std::string& Path() const { return path_; }
    // The folder or file the last step made or tried to make: what a failure names.
    const std::string& FailedPath() const { return failedPath_; }
    std::string FileName(std::string_view name) const { return InFolder(path_, name); }

    // Writes `range` of `source` to a new file of the folder. ERROR_SUCCESS or the error.
    DWORD Write(std::string_view name, HANDLE source, ByteRange range) {
        const std::string path = FileName(name);
        failedPath_ = path;
        const UniqueHandle file =
            FileHandle(::CreateFileW(WideFromUtf8(path).c_str(), GENERIC_WRITE, 0, nullptr,
                                     CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file) {
            return ::GetLastError();
        }
        written_.push_back(path);
        const bool copied =
            Seek(source, range.begin) && CopyBytes(source, file.get(), range.Size());
        return copied ? ERROR_SUCCESS : ::GetLastError();
    }

  private:
    std::string path_;
    std::string failedPath_;
    std::vector<std::string> written_;
};

// The texts name files, in UTF-8.
int NotPlayed(std::string_view text) {
    FileMessageBox(nullptr, text, MB_OK | MB_ICONERROR);
    return kNotPlayed;
}

// The player, the libraries and the macro under the names the player looks for.
DWORD Unpack(UnpackFolder& folder, HANDLE own, const ExportLayout& layout) {
    DWORD error = folder.Write(kPlayerFileName, own, layout.program);
    for (size_t i = 0; i < kExportedLibraryCount && error == ERROR_SUCCESS; ++i) {
        error = folder.Write(kExportedLibraryNames[i], own, layout.libraries[i]);
    }
    return error == ERROR_SUCCESS ? folder.Write(kUnpackedMacroFileName, own, layout.macro) : error;
}

// The trigger is the macro's text, in the ANSI code page; the command line is built in UTF-8 like
// the paths in it.
int Play(const UnpackFolder& folder, std::string_view trigger) {
    const std::string player = folder.FileName(kPlayerFileName);
    const std::string commandLine =
        PlayerCommandLine(player, Utf8FromAnsi(trigger), folder.FileName(kUnpackedMacroFileName));
    std::wstring writableLine = WideFromUtf8(commandLine);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (!::CreateProcessW(WideFromUtf8(player).c_str(), writableLine.data(), nullptr, nullptr,
                          FALSE, 0, nullptr, WideFromUtf8(folder.Path()).c_str(), &startup,
                          &started)) {
        return NotPlayed(ErrorWithSubject(::GetLastError(), commandLine));
    }
    const UniqueHandle process(started.hProcess);
    const UniqueHandle thread(started.hThread);
    ::WaitForSingleObject(process.get(), INFINITE);
    DWORD exitCode = kNotPlayed;
    ::GetExitCodeProcess(process.get(), &exitCode);
    return static_cast<int>(exitCode);
}

} // namespace

bool ExportMacroExecutable(const std::string& programPath, const std::string& programFolder,
                           const std::string& targetPath, std::string_view macroData) {
    const std::wstring targetName = WideFromUtf8(targetPath);
    if (!::CopyFileW(WideFromUtf8(programPath).c_str(), targetName.c_str(), FALSE)) {
        return false;
    }
    const UniqueHandle target =
        FileHandle(::CreateFileW(targetName.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!target || !::SetFilePointerEx(target.get(), LARGE_INTEGER{}, nullptr, FILE_END)) {
        return false;
    }
    ExportTrailer trailer;
    if (!AppendLibraries(target.get(), programFolder, trailer)) {
        return false;
    }
    const std::optional<uint32_t> macroOffset = NextPieceOffset(target.get());
    if (!macroOffset) {
        return false;
    }
    trailer.macroOffset = *macroOffset;
    return WriteAll(target.get(), macroData) && WriteAll(target.get(), EncodeTrailer(trailer));
}

int RunExportedExecutable(const std::string& ownPath) {
    const UniqueHandle own = OpenForReading(ownPath);
    LARGE_INTEGER size{};
    if (!own || !::GetFileSizeEx(own.get(), &size)) {
        return NotPlayed(ErrorWithSubject(::GetLastError(), ownPath));
    }
    const uint64_t fileSize = static_cast<uint64_t>(size.QuadPart);
    const std::optional<std::string> trailer =
        ReadRange(own.get(), {fileSize - std::min<uint64_t>(fileSize, kTrailerSize), fileSize});
    if (!trailer) {
        return NotPlayed(ErrorWithSubject(::GetLastError(), ownPath));
    }
    const ExportLayoutResult pieces = ExportLayoutOf(fileSize, *trailer);
    if (pieces.fault != ExportFault::None) {
        return NotPlayed(DamagedExportMessage(pieces.fault, ownPath));
    }
    const ByteRange macro = pieces.layout.macro;
    const std::optional<std::string> macroHead =
        ReadRange(own.get(), {macro.begin, std::min(macro.end, macro.begin + kMacroHeadSize)});
    if (!macroHead) {
        return NotPlayed(ErrorWithSubject(::GetLastError(), ownPath));
    }
    if (const ExportFault fault = CheckMacroData(*macroHead); fault != ExportFault::None) {
        return NotPlayed(DamagedExportMessage(fault, ownPath));
    }
    UnpackFolder folder;
    DWORD error = folder.Create();
    if (error == ERROR_SUCCESS) {
        error = Unpack(folder, own.get(), pieces.layout);
    }
    if (error != ERROR_SUCCESS) {
        return NotPlayed(ErrorWithSubject(error, folder.FailedPath()));
    }
    return Play(folder, ExportedTriggerText(*macroHead));
}

} // namespace tessaly
