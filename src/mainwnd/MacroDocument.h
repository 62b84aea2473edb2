// The macros the main window shows and edits: the collection, the file they come from and are
// saved to, and the texts the window shows of them. The list view and the tray read it; nothing
// else holds the macros or their file's name.
#pragma once

#include "../store/MacroFile.h"

#include <string>
#include <string_view>
#include <utility>

namespace tessaly {

// Whether a file that cannot be opened is worth a message. "Untitled" names no file (a session
// without one leaves it as the last file), and the sample file, named without a folder, may simply
// not lie beside this copy of the program; any other name is a file the user chose, and losing it
// silently would let the user edit and save other macros unawares.
bool SaysWhenNotOpened(std::string_view fileName);

class CMacroDocument {
  public:
    // `programFolder` (ending in a separator) is where the sample file lives.
    explicit CMacroDocument(std::string programFolder);

    MacroCollection& Macros() { return macros_; }
    const MacroCollection& Macros() const { return macros_; }

    // "Untitled" while the macros have no file; "Sample Macros.tsy" for the sample file. File
    // names are UTF-8.
    const std::string& FileName() const { return fileName_; }
    bool Untitled() const;
    // Where the file is read and written: the sample file in the program's folder, any other
    // name as it is.
    std::string Path() const;

    // Drops every macro; the document becomes "Untitled".
    void New();
    // Drops the current macros and reads `fileName` in their place. A file that cannot be read
    // leaves "Untitled": a later save must not write over a file that is not this collection's.
    LoadResult Open(std::string fileName);
    // Appends the macros of another file; a macro whose hot key is taken goes to `chooser`.
    // They are saved with the document the next time it is saved.
    LoadResult Import(const std::string& fileName, ImportHotKeyChooser& chooser);
    // Writes the macros to the document's file; an "Untitled" document has none, and nothing is
    // written.
    SaveResult Save() const;
    // From now on the macros belong to `fileName` (Save As).
    void SetFileName(std::string fileName) { fileName_ = std::move(fileName); }

    // Flips one row between enabled and disabled; secure stays secure.
    void ToggleEnabled(size_t row);
    bool AnyEnabled() const;

    // "My Macros - Tessaly": the window's title and the tray's tip.
    std::string Title() const;
    // "You have 3 macros".
    std::string StatusText() const;

  private:
    std::string programFolder_;
    std::string fileName_;
    MacroCollection macros_;
};

} // namespace tessaly
