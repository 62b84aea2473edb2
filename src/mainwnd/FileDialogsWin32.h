// The standard file dialogs of Open, Save As and Import (macro files, ".tsy" by default) and of
// Export to .EXE, and the text files whose content a macro types.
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

} // namespace tessaly
