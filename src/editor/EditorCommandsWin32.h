// The editor's list of commands: each asks for its values (most through an event dialog) and
// inserts the tag built from them, or says why the values cannot make one.
#pragma once

#include "../language/CommandTags.h"
#include "../store/MacroCollection.h"
#include "../system/Settings.h"
#include "../system/ShortPathWin32.h"

#include <windows.h>

#include <string>
#include <string_view>

namespace tessaly {

// Where an inserted tag goes: in place of the selection (the caret when nothing is selected), or
// after it, leaving the selected text in place.
enum class Placement { ReplaceSelection, AfterSelection };

class MacroTextInsertion {
  public:
    virtual ~MacroTextInsertion() = default;
    // Inserts `tag` and gives the keyboard focus back to the text.
    virtual void Insert(std::string_view tag, Placement placement) = 0;
};

// What the commands ask about beyond the editor.
struct EditorContext {
    // The main list's macros, which Call Macro and Reboot pick from; a secure macro's trigger
    // shows blank while secure macros are hidden.
    const MacroCollection& macros;
    bool secureHidden = true;
    // The macro file's full name (UTF-8, as every file name inside the program); empty while the
    // macros were never saved.
    std::string macroFileName;
};

class CEditorCommands {
  public:
    CEditorCommands(const LanguageServices& services, const Settings& settings,
                    const EditorContext& context, MacroTextInsertion& text);

    // The commands in the order the list shows them, with their numbers.
    struct Entry {
        const char* text;
        int command;
    };
    static const Entry kEntries[19];

    // Runs one insert command (not the two recording ones, which the editor runs); false for a
    // number that is none of them.
    bool Run(HWND editor, int command);

  private:
    // The commands that ask through an event dialog; false for any other number.
    bool RunEventDialog(HWND editor, int command);
    void GetEmail(HWND editor);
    void EnterData(HWND editor);
    // Inserts a built tag, or shows why it could not be built.
    void InsertBuilt(HWND editor, const CommandTag& tag, Placement placement);

    const Settings& settings_;
    const EditorContext& context_;
    MacroTextInsertion& text_;
    Win32ShortPaths shortPaths_;
    CommandTagBuilder tags_;
};

} // namespace tessaly
