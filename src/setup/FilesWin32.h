// The file operations of installing and uninstalling. Paths are UTF-8 and absolute; what they may
// name (only places inside the product's folder) is decided before they get here.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace tessaly::setup {

// What Windows said about an operation: success, or its error code with the system's text.
struct FileOutcome {
    DWORD error = ERROR_SUCCESS;
    std::string message;

    bool Ok() const { return error == ERROR_SUCCESS; }
};

// Creates every missing folder above the file `path` names, from the top down. False when the
// folder above the file is shorter than three characters (no folder and no drive root to create
// in) or one of the folders cannot be made; true when they all exist afterwards (a path without a
// folder separator needs none).
bool MakeFolderChain(const std::string& path);

// A copy of a file under a temporary name in its destination's folder, waiting to take the
// destination's place; dropped (deleted) unless placed. An installation stages every file before
// it places any, so that a failure or an abort while copying leaves the previous version whole.
class StagedFile {
  public:
    StagedFile() = default;
    StagedFile(StagedFile&& other) noexcept;
    StagedFile& operator=(StagedFile&& other) noexcept;
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;
    ~StagedFile();

    // Writes the copy to the disk. Copies written one after the other before any is placed
    // cost the disk far less than each written just before its placing.
    FileOutcome WriteToDisk();

    // Gives the copy, written to the disk first if it is not yet, the destination's name (a
    // read-only destination is made writable first). On failure the destination stays as it
    // was, attributes included, and the copy stays staged for another try.
    FileOutcome Place();

  private:
    friend FileOutcome StageCopy(const std::string&, const std::string&, StagedFile&);
    StagedFile(std::wstring temporary, std::wstring destination);
    void Drop();

    std::wstring temporary_;
    std::wstring destination_;
    bool written_ = false;
};

// Copies `source` to a temporary file in the folder of `destination`, which it does not touch;
// `staged` holds the copy on success. On failure no temporary file is left behind and the
// outcome carries Windows' error.
FileOutcome StageCopy(const std::string& source, const std::string& destination,
                      StagedFile& staged);

// Copies `source` over `destination` so that the destination is only ever the old file or the
// complete new one: staged, then placed.
FileOutcome CopyFileReplacing(const std::string& source, const std::string& destination);

// Deletes a folder with all its files and subfolders, read-only ones too. A link inside it (a
// junction, a symbolic link, a mount point) is removed as a link: what it points to is never
// entered or deleted. A link that the system cannot remove as a link (Wine's Unix links) stays,
// and so do the folders above it. A `folder` that is itself a link is only unlinked. True when
// the folder is gone.
bool DeleteTree(const std::string& folder);

// The long names (without their folder) of the files, not the folders, that a wildcard pattern
// such as "C:\Product\*.tsy" matches. Windows matches the short 8.3 names too, so a caller that
// must not delete "old.tsybak" for "*.tsy" checks each long name again.
std::vector<std::string> FindMatches(const std::string& folderPattern);

// Deletes one file, a read-only one too; true when it is gone (also when it was not there).
bool DeleteFileAt(const std::string& path);

// Removes a folder only when it is empty; true when it was removed.
bool RemoveFolderIfEmpty(const std::string& folder);

// True when something (file or folder) of that name exists.
bool PathExists(const std::string& path);
bool FolderExists(const std::string& path);

// The Windows directory, without a trailing separator.
std::string WindowsFolder();

} // namespace tessaly::setup
