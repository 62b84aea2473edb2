// The standard file dialogs of Open, Save As and Import: macro files, ".tsy" by default.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace tessaly {

enum class MacroFileDialog { Open, SaveAs, Import };

// The chosen file's full name; nothing when the user cancels.
std::optional<std::string> AskMacroFileName(HWND owner, MacroFileDialog kind);

} // namespace tessaly
