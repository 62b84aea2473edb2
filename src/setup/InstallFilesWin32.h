// The file steps of an installation: the older version's files deleted, then the product's copied,
// all under temporary names and written to the disk before any takes its destination's place. The
// installer's window and the benchmark both run them.
#pragma once

#include "FilesWin32.h"
#include "InstallPlan.h"

namespace tessaly::setup {

enum class CopyFailureAnswer { Retry, Skip, Abort };

// Told of each copy: what it shows while a file is copied, and what to do when a copy fails.
class InstallFilesObserver {
  public:
    virtual ~InstallFilesObserver() = default;
    virtual void Copying(const CopyStep& copy) = 0;
    virtual void Copied(const CopyStep& copy) = 0;
    virtual CopyFailureAnswer CopyFailed(const CopyStep& copy, const FileOutcome& outcome) = 0;
};

// False when the observer aborted: the files placed until then stay, the others keep their
// previous version (all of them when the abort came while copying).
bool InstallFiles(const InstallPlan& plan, InstallFilesObserver& observer);

} // namespace tessaly::setup
