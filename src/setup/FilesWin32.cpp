#include "setup/FilesWin32.h"

#include "setup/SetupErrorsWin32.h"
#include "system/HandlesWin32.h"
#include "system/WideTextWin32.h"

#include <memory>
#include <string_view>
#include <type_traits>
#include <utility>

namespace tessaly::setup {
namespace {

struct FindCloser {
    void operator()(HANDLE handle) const { ::FindClose(handle); }
};
using UniqueFind = std::unique_ptr<std::remove_pointer_t<HANDLE>, FindCloser>;

// The first entry of a listing in `entry`; no handle when nothing matches.
UniqueFind FindFirst(const std::wstring& pattern, WIN32_FIND_DATAW& entry) {
    const HANDLE find = ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &entry,
                                           FindExSearchNameMatch, nullptr, 0);
    return UniqueFind(find == INVALID_HANDLE_VALUE ? nullptr : find);
}

constexpr DWORD kNoAttributes = INVALID_FILE_ATTRIBUTES;

FileOutcome Failure(DWORD error) {
    return FileOutcome{error, WindowsErrorText(error)};
}

bool IsSeparator(wchar_t c) {
    return c == L'\\' || c == L'/';
}

std::wstring JoinWide(const std::wstring& folder, const wchar_t* name) {
    if (!folder.empty() && IsSeparator(folder.back())) {
        return folder + name;
    }
    return folder + L'\\' + name;
}

// The folder part of a path without its trailing separators; empty when there is none.
std::wstring FolderAbove(const std::wstring& path) {
    const size_t separator = path.find_last_of(L"\\/");
    if (separator == std::wstring::npos) {
        return {};
    }
    std::wstring folder = path.substr(0, separator);
    while (!folder.empty() && IsSeparator(folder.back())) {
        folder.pop_back();
    }
    return folder;
}

bool WideFolderExists(const std::wstring& path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != kNoAttributes && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool MakeFolderChainWide(const std::wstring& path) {
    if (path.find_first_of(L"\\/") == std::wstring::npos) {
        return true;
    }
    const std::wstring folder = FolderAbove(path);
    if (folder.size() < 3) {
        return false;
    }
    if (::CreateDirectoryW(folder.c_str(), nullptr) || WideFolderExists(folder)) {
        return true;
    }
    return MakeFolderChainWide(folder) &&
           (::CreateDirectoryW(folder.c_str(), nullptr) || WideFolderExists(folder));
}

void MakeWritable(const std::wstring& path, DWORD attributes) {
    if (attributes & FILE_ATTRIBUTE_READONLY) {
        ::SetFileAttributesW(path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
    }
}

// An item opened as itself: a link is opened as the link, not as what it points to.
UniqueHandle OpenItself(const std::wstring& path, DWORD access) {
    return FileHandle(::CreateFileW(
        path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
}

// Where an open item really is, in the system's one spelling of it (long names, one form of the
// drive); empty when it cannot be had.
std::wstring FinalPath(HANDLE item) {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            ::GetFinalPathNameByHandleW(item, path.data(), static_cast<DWORD>(path.size()), 0);
        if (length == 0) {
            return {};
        }
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(length + 1);
    }
}

bool SamePath(const std::wstring& a, const std::wstring& b) {
    return ::CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(),
                                  static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

// True when the opened item is the entry `name` of the folder whose final path is given, and not
// something elsewhere that a link led to: where the system cannot open a link as itself (Wine
// follows Unix links), deleting the item would delete the link's target.
bool IsEntryOf(HANDLE item, const std::wstring& folderFinal, const wchar_t* name) {
    const std::wstring final = FinalPath(item);
    return !final.empty() && !folderFinal.empty() && SamePath(final, JoinWide(folderFinal, name));
}

// Deletes an opened item (a file, an empty folder, or a link of either kind as the link) through
// its handle, read-only or not.
bool DeleteOpened(HANDLE item, DWORD attributes) {
    if (attributes & FILE_ATTRIBUTE_READONLY) {
        // Zero times leave them alone; only the attributes a program may set are given back.
        const DWORD settable = FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN |
                               FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED |
                               FILE_ATTRIBUTE_TEMPORARY;
        FILE_BASIC_INFO basic{};
        basic.FileAttributes = attributes & settable;
        if (basic.FileAttributes == 0) {
            basic.FileAttributes = FILE_ATTRIBUTE_NORMAL;
        }
        ::SetFileInformationByHandle(item, FileBasicInfo, &basic, sizeof basic);
    }
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = TRUE;
    return ::SetFileInformationByHandle(item, FileDispositionInfo, &disposition,
                                        sizeof disposition) != FALSE;
}

bool DeleteTreeAt(const std::wstring& folder, const std::wstring& folderFinal);

// One entry of a folder being deleted. A folder that is a reparse point (a junction, a symbolic
// link, a mount point) is removed as the link it is, never entered; its tag is not asked, as
// some systems give none.
bool DeleteEntry(const std::wstring& folderFinal, const std::wstring& path,
                 const WIN32_FIND_DATAW& entry) {
    const DWORD attributes = entry.dwFileAttributes;
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) && !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        // The folder is emptied before it is opened for deleting: some systems refuse to list a
        // folder that is open for deleting.
        const UniqueHandle folder = OpenItself(path, FILE_READ_ATTRIBUTES);
        if (!folder || !IsEntryOf(folder.get(), folderFinal, entry.cFileName) ||
            !DeleteTreeAt(path, FinalPath(folder.get()))) {
            return false;
        }
    }
    const UniqueHandle item =
        OpenItself(path, DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES);
    if (!item || !IsEntryOf(item.get(), folderFinal, entry.cFileName)) {
        return false;
    }
    return DeleteOpened(item.get(), attributes);
}

bool DeleteTreeAt(const std::wstring& folder, const std::wstring& folderFinal) {
    bool all = true;
    WIN32_FIND_DATAW entry{};
    const UniqueFind find = FindFirst(JoinWide(folder, L"*"), entry);
    for (bool more = find != nullptr; more; more = ::FindNextFileW(find.get(), &entry)) {
        const std::wstring_view name = entry.cFileName;
        if (name == L"." || name == L"..") {
            continue;
        }
        all = DeleteEntry(folderFinal, JoinWide(folder, entry.cFileName), entry) && all;
    }
    return all;
}

bool DeleteTreeWide(const std::wstring& folder) {
    const DWORD attributes = ::GetFileAttributesW(folder.c_str());
    if (attributes == kNoAttributes) {
        return true;
    }
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        return false;
    }
    // The folder itself is checked as an entry of the folder above it: when it is a link, only
    // the link goes.
    const std::wstring parent = FolderAbove(folder);
    const size_t separator = folder.find_last_of(L"\\/");
    if (parent.empty() || separator == std::wstring::npos) {
        return false;
    }
    const UniqueHandle parentItem = FileHandle(
        ::CreateFileW((parent.size() == 2 ? parent + L'\\' : parent).c_str(), FILE_READ_ATTRIBUTES,
                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!parentItem) {
        return false;
    }
    WIN32_FIND_DATAW self{};
    self.dwFileAttributes = attributes;
    folder.copy(self.cFileName, MAX_PATH - 1, separator + 1);
    if (!DeleteEntry(FinalPath(parentItem.get()), folder, self)) {
        return false;
    }
    return ::GetFileAttributesW(folder.c_str()) == kNoAttributes;
}

// A unique empty file in `folder` to copy into; its name on success.
std::wstring TemporaryFileIn(const std::wstring& folder, DWORD& error) {
    wchar_t name[MAX_PATH + 16] = {};
    if (::GetTempFileNameW(folder.c_str(), L"~st", 0, name) == 0) {
        error = ::GetLastError();
        return {};
    }
    return name;
}

// The copy is on the disk before it takes the destination's name, so that a power cut cannot
// leave a destination whose data was never written.
DWORD FlushToDisk(const std::wstring& path) {
    const UniqueHandle file = FileHandle(::CreateFileW(
        path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        return ::GetLastError();
    }
    return ::FlushFileBuffers(file.get()) ? ERROR_SUCCESS : ::GetLastError();
}

void RemoveTemporary(const std::wstring& path) {
    ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    ::DeleteFileW(path.c_str());
}

} // namespace

bool MakeFolderChain(const std::string& path) {
    return MakeFolderChainWide(WideFromUtf8(path));
}

StagedFile::StagedFile(std::wstring temporary, std::wstring destination)
    : temporary_(std::move(temporary)), destination_(std::move(destination)) {}

StagedFile::StagedFile(StagedFile&& other) noexcept
    : temporary_(std::exchange(other.temporary_, {})), destination_(std::move(other.destination_)),
      written_(other.written_) {}

StagedFile& StagedFile::operator=(StagedFile&& other) noexcept {
    if (this != &other) {
        Drop();
        temporary_ = std::exchange(other.temporary_, {});
        destination_ = std::move(other.destination_);
        written_ = other.written_;
    }
    return *this;
}

StagedFile::~StagedFile() {
    Drop();
}

void StagedFile::Drop() {
    if (!temporary_.empty()) {
        RemoveTemporary(temporary_);
        temporary_.clear();
    }
}

FileOutcome StagedFile::WriteToDisk() {
    if (temporary_.empty()) {
        return Failure(ERROR_INVALID_HANDLE);
    }
    if (const DWORD error = FlushToDisk(temporary_); error != ERROR_SUCCESS) {
        return Failure(error);
    }
    written_ = true;
    return {};
}

FileOutcome StagedFile::Place() {
    if (!written_) {
        if (const FileOutcome written = WriteToDisk(); !written.Ok()) {
            return written;
        }
    }
    const DWORD previous = ::GetFileAttributesW(destination_.c_str());
    const bool clearedAttributes = previous != kNoAttributes &&
                                   !(previous & FILE_ATTRIBUTE_DIRECTORY) &&
                                   previous != FILE_ATTRIBUTE_NORMAL;
    if (clearedAttributes) {
        ::SetFileAttributesW(destination_.c_str(), FILE_ATTRIBUTE_NORMAL);
    }
    if (!::MoveFileExW(temporary_.c_str(), destination_.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const DWORD error = ::GetLastError();
        if (clearedAttributes) {
            ::SetFileAttributesW(destination_.c_str(), previous);
        }
        return Failure(error);
    }
    temporary_.clear();
    return {};
}

FileOutcome StageCopy(const std::string& source, const std::string& destination,
                      StagedFile& staged) {
    const std::wstring from = WideFromUtf8(source);
    std::wstring to = WideFromUtf8(destination);
    std::wstring folder = FolderAbove(to);
    if (folder.empty()) {
        return Failure(ERROR_INVALID_NAME);
    }
    if (folder.size() == 2 && folder[1] == L':') {
        folder += L'\\';
    }
    DWORD error = ERROR_SUCCESS;
    StagedFile copy(TemporaryFileIn(folder, error), std::move(to));
    if (error != ERROR_SUCCESS) {
        return Failure(error);
    }
    if (!::CopyFileW(from.c_str(), copy.temporary_.c_str(), FALSE)) {
        return Failure(::GetLastError());
    }
    staged = std::move(copy);
    return {};
}

FileOutcome CopyFileReplacing(const std::string& source, const std::string& destination) {
    StagedFile staged;
    const FileOutcome copied = StageCopy(source, destination, staged);
    return copied.Ok() ? staged.Place() : copied;
}

bool DeleteTree(const std::string& folder) {
    std::wstring wide = WideFromUtf8(folder);
    while (wide.size() > 3 && IsSeparator(wide.back())) {
        wide.pop_back();
    }
    return DeleteTreeWide(wide);
}

std::vector<std::string> FindMatches(const std::string& folderPattern) {
    std::vector<std::string> names;
    WIN32_FIND_DATAW entry{};
    const UniqueFind find = FindFirst(WideFromUtf8(folderPattern), entry);
    for (bool more = find != nullptr; more; more = ::FindNextFileW(find.get(), &entry)) {
        if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
            names.push_back(Utf8FromWide(entry.cFileName));
        }
    }
    return names;
}

bool DeleteFileAt(const std::string& path) {
    const std::wstring wide = WideFromUtf8(path);
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    if (attributes == kNoAttributes) {
        return true;
    }
    MakeWritable(wide, attributes);
    return ::DeleteFileW(wide.c_str()) != FALSE;
}

bool RemoveFolderIfEmpty(const std::string& folder) {
    return ::RemoveDirectoryW(WideFromUtf8(folder).c_str()) != FALSE;
}

bool PathExists(const std::string& path) {
    return ::GetFileAttributesW(WideFromUtf8(path).c_str()) != kNoAttributes;
}

bool FolderExists(const std::string& path) {
    return WideFolderExists(WideFromUtf8(path));
}

std::string WindowsFolder() {
    wchar_t folder[MAX_PATH + 1] = {};
    const UINT length = ::GetWindowsDirectoryW(folder, MAX_PATH + 1);
    if (length == 0 || length > MAX_PATH) {
        return {};
    }
    return Utf8FromWide(std::wstring_view(folder, length));
}

} // namespace tessaly::setup
