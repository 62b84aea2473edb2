#include "InstallFilesWin32.h"

#include "SetupPaths.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace tessaly::setup {
namespace {

void DeleteOldFiles(const InstallPlan& plan) {
    for (const DeleteStep& old : plan.deletions) {
        for (const std::string& name : FindMatches(old.pattern)) {
            // Windows matches short names too: "*.tsy" would take "old.tsybak" along.
            if (MatchesWildcard(old.name, name)) {
                DeleteFileAt(JoinPath(old.folder, name));
            }
        }
    }
}

// Tries `attempt` again while the observer answers Retry to its failures; false on Abort.
template <typename Attempt>
bool UnlessAborted(const CopyStep& copy, InstallFilesObserver& observer, Attempt attempt) {
    for (;;) {
        const FileOutcome outcome = attempt();
        if (outcome.Ok()) {
            return true;
        }
        const CopyFailureAnswer answer = observer.CopyFailed(copy, outcome);
        if (answer != CopyFailureAnswer::Retry) {
            return answer == CopyFailureAnswer::Skip;
        }
    }
}

} // namespace

bool InstallFiles(const InstallPlan& plan, InstallFilesObserver& observer) {
    DeleteOldFiles(plan);
    // Every file is copied and written to the disk before any takes its place: an abort while
    // copying leaves the previous version whole, and writing the copies one after the other
    // costs the disk less than writing each just before it is placed.
    std::vector<std::pair<const CopyStep*, StagedFile>> staged;
    for (const CopyStep& copy : plan.copies) {
        observer.Copying(copy);
        const bool goesOn = !copy.copies || UnlessAborted(copy, observer, [&] {
            MakeFolderChain(copy.destination);
            StagedFile file;
            FileOutcome outcome = StageCopy(copy.source, copy.destination, file);
            if (outcome.Ok()) {
                staged.emplace_back(&copy, std::move(file));
            }
            return outcome;
        });
        if (!goesOn) {
            return false;
        }
        observer.Copied(copy);
    }
    for (auto& [copy, file] : staged) {
        // A copy that cannot be written now is written, or reported, when it is placed.
        file.WriteToDisk();
    }
    // A destination that a running program holds cannot be replaced until it ends.
    return std::ranges::all_of(staged, [&](auto& entry) {
        return UnlessAborted(*entry.first, observer, [&] { return entry.second.Place(); });
    });
}

} // namespace tessaly::setup
