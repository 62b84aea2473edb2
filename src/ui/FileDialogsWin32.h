// The standard file dialogs of Open, Save As and Import (macro files, ".tsy" by default) and of
// Export to .EXE, the text files whose content a macro types, and the programs a macro launches.
// Names come in UTF-8, as every file name inside the program, but for the programs'.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace tessaly {

enum class MacroFileDialog { Open, SaveAs, Import };

// The chosen file's full name; nothing when the user cancels.
std::optional<std::string> AskMacroFileName(HWND owner, MacroFileDialog kind);

// The name of the executable a macro is exported to; nothing when the user cancels.
std::optional<std::string> AskExportFileName(HWND owner);

// An existing text file to read; nothing when the user cancels.
std::optional<std::string> AskTextFileName(HWND owner);

// A program to launch: for one program of a Program macro (programs, batch and command files,
// starting in the user's Start Menu programs folder), or for the program a macro activates
// (programs and shortcuts). The name is macro content: it comes in the ANSI code page. Nothing
// when the user cancels.
enum class ProgramFileDialog { ProgramEntry, Activate };
std::optional<std::string> AskProgramFileName(HWND owner, ProgramFileDialog kind);

// A file a macro command names: a sound to play (starting in the Windows folder), a macro data
// file to include, a library to call, or any file to copy, rename or delete. Macro content, so in
// the ANSI code page; nothing when the user cancels.
enum class EventFileDialog { Sound, Include, Library, AnyFile };
std::optional<std::string> AskEventFileName(HWND owner, EventFileDialog kind);

} // namespace tessaly
