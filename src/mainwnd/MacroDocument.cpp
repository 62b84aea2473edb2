/*
 * Binds the macro collection to one file name, from which the path, the title and the decision to
 * save are derived. kUntitled marks a document without a file. Names are resolved to a path on
 * each use, so changing fileName_ is enough to redirect later saves.
 */
#include "MacroDocument.h"

#include "MainWindowText.h"

#include <algorithm>
#include <utility>

namespace tessaly {

bool SaysWhenNotOpened(std::string_view fileName) {
    return fileName != kUntitled && fileName != kSampleFileName;
}

CMacroDocument::CMacroDocument(std::string programFolder)
    : programFolder_(std::move(programFolder)), fileName_(kUntitled) {}

bool CMacroDocument::Untitled() const {
    return fileName_ == kUntitled;
}

std::string CMacroDocument::Path() const {
    return ResolveMacroFileName(fileName_, programFolder_);
}

void CMacroDocument::New() {
    macros_.Clear();
    fileName_ = std::string(kUntitled);
}

LoadResult CMacroDocument::Open(std::string fileName) {
    macros_.Clear();
    fileName_ = std::move(fileName);
    // The name must be set before this call, because Path() is worked out from it.
    const LoadResult result = LoadMacroFile(Path(), macros_);
    if (result.status != LoadStatus::Loaded) {
        fileName_ = std::string(kUntitled);
    }
    return result;
}

LoadResult CMacroDocument::Import(const std::string& fileName, ImportHotKeyChooser& chooser) {
    return LoadMacroFile(fileName, macros_, &chooser);
}

SaveResult CMacroDocument::Save() const {
    if (Untitled()) {
        // An untitled document reports success, so callers do not show an error for a save that
        // had nowhere to go.
        return {true, {}};
    }
    return SaveMacroFile(Path(), macros_);
}

void CMacroDocument::ToggleEnabled(size_t row) {
    macros_.SetEnabled(row, !IsEnabledImage(macros_.Row(row).image));
}

bool CMacroDocument::AnyEnabled() const {
    return std::ranges::any_of(macros_.Rows(),
                               [](const MacroRow& row) { return IsEnabledImage(row.image); });
}

std::string CMacroDocument::Title() const {
    return MainWindowTitle(fileName_);
}

std::string CMacroDocument::StatusText() const {
    return MacroCountText(macros_.Size());
}

} // namespace tessaly
