/*
 * Asks for a macro file's name with the system's open or save dialog, returning nullopt when the
 * user cancels or the dialog fails.
 */
#include "FileDialogsWin32.h"

#include <commdlg.h>

namespace tessaly {

std::optional<std::string> AskMacroFileName(HWND owner, MacroFileDialog kind) {
    // "Tessaly Files|*.tsy;*.dat|" in the form the dialog takes.
    static constexpr char kFilter[] = "Tessaly Files\0*.tsy;*.dat\0";
    char name[MAX_PATH] = {};
    OPENFILENAMEA dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = kFilter;
    dialog.lpstrFile = name;
    dialog.nMaxFile = sizeof name;
    dialog.lpstrDefExt = "tsy";
    // The overwrite question applies only to the save dialog, so all three kinds can share these
    // flags.
    dialog.Flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
    switch (kind) {
    case MacroFileDialog::Open:
        dialog.lpstrTitle = "Open";
        return ::GetOpenFileNameA(&dialog) ? std::optional<std::string>(name) : std::nullopt;
    case MacroFileDialog::Import:
        dialog.lpstrTitle = "Import";
        return ::GetOpenFileNameA(&dialog) ? std::optional<std::string>(name) : std::nullopt;
    case MacroFileDialog::SaveAs:
        dialog.lpstrTitle = "Save As";
        return ::GetSaveFileNameA(&dialog) ? std::optional<std::string>(name) : std::nullopt;
    }
    return std::nullopt;
}

} // namespace tessaly
