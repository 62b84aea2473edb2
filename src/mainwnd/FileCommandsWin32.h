// The File menu's commands on the document: New, Open, Save, Save As, Import and Print, and the
// macro files handed over or dropped on the window.
#pragma once

#include "../language/KeyVocabulary.h"
#include "../playback/PlaybackEngine.h"
#include "CommandSiteWin32.h"
#include "MacroDocument.h"
#include "SecureViewWin32.h"

#include <string>

namespace tessaly {

class CFileCommands {
  public:
    // In run mode nothing is ever saved.
    CFileCommands(CommandSite& site, CMacroDocument& document, CPlaybackEngine& engine,
                  const CSecureView& secureView, const KeyVocabulary& vocabulary, bool runMode);

    // Reads `fileName` in place of the current macros and shows them; a file that cannot be
    // read leaves "Untitled" and says so (SaysWhenNotOpened).
    void Load(std::string fileName);
    // Drops every macro; the file becomes "Untitled". Nothing is saved first.
    void New();
    // Opens a macro file in place of the current one (Open, a hand-off, a dropped file). Only
    // names with the extension ".tsy" are opened; the current macros are dropped unsaved.
    void Open(const std::string& fileName);
    void OpenFromDialog();
    void Save();
    bool SaveAs();
    // The imported macros join the current file's and are saved with it the next time.
    void Import();
    void Print();

    // Writes the macros to the document's file as the user made them, whatever a playback is
    // doing; says why when it cannot. True when there was nothing to write.
    bool SaveMacroFile();
    // Commands that hand the file's name to other programs need a saved file: an "Untitled" one
    // is saved first when the user agrees to `question`.
    bool HasFileName(const char* question);
    // The file's full name as other programs are given it.
    std::string FullFileName() const;

  private:
    CommandSite& site_;
    CMacroDocument& document_;
    CPlaybackEngine& engine_;
    const CSecureView& secureView_;
    const KeyVocabulary& vocabulary_;
    bool runMode_;
};

} // namespace tessaly
