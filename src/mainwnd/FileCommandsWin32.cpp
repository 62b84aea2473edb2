/*
 * Carries out the file commands by moving data between the macro document, the dialogs and the
 * main window. Commands that replace or add rows first leave hot key mode through the CommandSite,
 * then change the document, then have the site show the rows. Save, SaveAs and HasFileName lead to
 * SaveMacroFile, the one place here that writes. Load reports a file it could not read but still
 * refreshes the window.
 */
#include "FileCommandsWin32.h"

#include "../system/HandOff.h"
#include "../system/MessageBoxWin32.h"
#include "../system/ProgramPathsWin32.h"
#include "../ui/FileDialogsWin32.h"
#include "../wizard/NewHotKeyDlgWin32.h"
#include "PrintMacroListWin32.h"

namespace tessaly {

namespace {

// A file that added no macros: its header is unknown, or it could not be opened.
void TellWhyNotLoaded(HWND owner, LoadStatus status, const std::string& fileName) {
    // Other statuses pass without a message, and a file that cannot be opened is mentioned only if
    // SaysWhenNotOpened agrees.
    if (status == LoadStatus::UnknownHeader) {
        ErrorBox(owner, IncompatibleFileMessage());
    } else if (status == LoadStatus::CannotOpen && SaysWhenNotOpened(fileName)) {
        FileErrorBox(owner, "Tessaly could not open the macro file.", fileName);
    }
}

// Import asks for a new hot key for every imported macro whose key is taken.
class DialogHotKeyChooser final : public ImportHotKeyChooser {
  public:
    // Keeps references to the macros and the vocabulary, so it must not outlive them; Import makes
    // it as a local for a single call.
    DialogHotKeyChooser(HWND owner, const MacroCollection& macros, bool secureHidden,
                        const KeyVocabulary& vocabulary)
        : owner_(owner), macros_(macros), secureHidden_(secureHidden), vocabulary_(vocabulary) {}

    std::optional<std::string> ChooseNewHotKey(const std::string& trigger,
                                               const std::string& description) override {
        ProgramMessageBox(owner_, HotKeyNotAvailableMessage(trigger, description),
                          MB_OK | MB_ICONERROR);
        CNewHotKeyDlg newHotKey(macros_, secureHidden_, vocabulary_);
        // Leaving the dialog with anything but OK gives no key, and the importer receives nullopt
        // for that macro.
        if (newHotKey.DoModal(owner_) != IDOK) {
            return std::nullopt;
        }
        return newHotKey.hotKeyText;
    }

  private:
    HWND owner_;
    const MacroCollection& macros_;
    bool secureHidden_;
    const KeyVocabulary& vocabulary_;
};

} // namespace

CFileCommands::CFileCommands(CommandSite& site, CMacroDocument& document, CPlaybackEngine& engine,
                             const CSecureView& secureView, const KeyVocabulary& vocabulary,
                             bool runMode)
    : site_(site), document_(document), engine_(engine), secureView_(secureView),
      vocabulary_(vocabulary), runMode_(runMode) {}

void CFileCommands::Load(std::string fileName) {
    TellWhyNotLoaded(site_.Owner(), document_.Open(fileName).status, fileName);
    site_.ShowMacros(0);
}

void CFileCommands::New() {
    if (site_.RefusedWhilePlaying()) {
        return;
    }
    site_.LeaveHotKeyMode();
    document_.New();
    site_.ShowMacros(0);
    site_.EnterHotKeyMode();
}

void CFileCommands::Open(const std::string& fileName) {
    // Both refusals come before New, so a wrong extension or a running playback leaves the current
    // macros in place.
    if (!IsMacroFileName(fileName) || site_.RefusedWhilePlaying()) {
        return;
    }
    New();
    // New has just armed the triggers again; they are disarmed once more before Load changes the
    // rows.
    site_.LeaveHotKeyMode();
    Load(fileName);
}

void CFileCommands::OpenFromDialog() {
    if (const std::optional<std::string> name =
            AskMacroFileName(site_.Owner(), MacroFileDialog::Open)) {
        Open(*name);
    }
}

void CFileCommands::Save() {
    if (document_.Untitled()) {
        SaveAs();
        return;
    }
    SaveMacroFile();
}

bool CFileCommands::SaveAs() {
    const std::optional<std::string> name =
        AskMacroFileName(site_.Owner(), MacroFileDialog::SaveAs);
    if (!name) {
        return false;
    }
    // The name is set before writing, because SaveMacroFile saves to the document's own file.
    document_.SetFileName(*name);
    const bool saved = SaveMacroFile();
    // The rows are unchanged, so `first` lies past the last one: with 12 macros it is 12, and no
    // row needs its columns fitted.
    site_.ShowMacros(document_.Macros().Size());
    return saved;
}

void CFileCommands::Import() {
    const std::optional<std::string> name =
        AskMacroFileName(site_.Owner(), MacroFileDialog::Import);
    if (!name) {
        return;
    }
    site_.LeaveHotKeyMode();
    // Taken before the import, when the size equals the index of the first new row: with 5 macros
    // present, the new ones start at 5.
    const size_t first = document_.Macros().Size();
    DialogHotKeyChooser chooser(site_.Owner(), document_.Macros(), secureView_.Hidden(),
                                vocabulary_);
    TellWhyNotLoaded(site_.Owner(), document_.Import(*name, chooser).status, *name);
    site_.ShowMacros(first);
}

void CFileCommands::Print() {
    PrintMacroList(site_.Owner(), document_.FileName(), document_.Macros());
}

bool CFileCommands::SaveMacroFile() {
    if (runMode_) {
        return true;
    }
    // The lambda limits the life of asMade: it lasts through Save and is gone before an error box
    // can open.
    const SaveResult result = [&] {
        const auto asMade = engine_.SetAsideAdditions();
        return document_.Save();
    }();
    if (!result.ok) {
        FileErrorBox(site_.Owner(), result.error);
    }
    return result.ok;
}

bool CFileCommands::HasFileName(const char* question) {
    if (!document_.Untitled()) {
        return true;
    }
    // No and Cancel have the same effect: the calling command does not go on.
    if (ProgramMessageBox(site_.Owner(), question, MB_YESNOCANCEL | MB_ICONQUESTION) != IDYES) {
        return false;
    }
    SaveAs();
    return !document_.Untitled();
}

std::string CFileCommands::FullFileName() const {
    return FullPathOf(document_.Path());
}

} // namespace tessaly
