#include "FileDialogsWin32.h"

#include <commdlg.h>
#include <shlobj.h>

namespace tessaly {
namespace {

// What one file dialog asks: `filter` in the form the dialog takes ("name\0pattern\0").
struct FileQuestion {
    const char* filter;
    const char* defaultExtension; // null: none
    const char* title;
    DWORD flags;
    bool save;
    const char* initialFolder = nullptr; // null: the dialog's own choice
};

std::optional<std::string> Ask(HWND owner, const FileQuestion& question) {
    char name[MAX_PATH] = {};
    OPENFILENAMEA dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = question.filter;
    dialog.lpstrFile = name;
    dialog.nMaxFile = sizeof name;
    dialog.lpstrDefExt = question.defaultExtension;
    dialog.lpstrTitle = question.title;
    dialog.Flags = question.flags;
    dialog.lpstrInitialDir = question.initialFolder;
    const BOOL chosen = question.save ? ::GetSaveFileNameA(&dialog) : ::GetOpenFileNameA(&dialog);
    return chosen ? std::optional<std::string>(name) : std::nullopt;
}

// "Tessaly Files|*.tsy;*.dat|".
constexpr char kMacroFiles[] = "Tessaly Files\0*.tsy;*.dat\0";
constexpr DWORD kMacroFileFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;

} // namespace

std::optional<std::string> AskMacroFileName(HWND owner, MacroFileDialog kind) {
    switch (kind) {
    case MacroFileDialog::Open:
        return Ask(owner, {kMacroFiles, "tsy", "Open", kMacroFileFlags, false});
    case MacroFileDialog::Import:
        return Ask(owner, {kMacroFiles, "tsy", "Import", kMacroFileFlags, false});
    case MacroFileDialog::SaveAs:
        return Ask(owner, {kMacroFiles, "tsy", "Save As", kMacroFileFlags, true});
    }
    return std::nullopt;
}

std::optional<std::string> AskExportFileName(HWND owner) {
    // "EXE files(*.exe)|*.exe|". The dialog appends the first three characters of the default
    // extension as they stand: "*.EXE" would give "name.*.E".
    return Ask(owner,
               {"EXE files(*.exe)\0*.exe\0", "exe", "What would you like to name this EXE file?",
                OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, true});
}

std::optional<std::string> AskTextFileName(HWND owner) {
    // "Text Files|*.txt|".
    return Ask(owner, {"Text Files\0*.txt\0", nullptr, "Browse",
                       OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST, false});
}

std::optional<std::string> AskProgramFileName(HWND owner, ProgramFileDialog kind) {
    constexpr DWORD kFlags = OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST;
    if (kind == ProgramFileDialog::Activate) {
        // "Programs|*.exe;*.lnk|".
        return Ask(owner, {"Programs\0*.exe;*.lnk\0", nullptr, "Browse", kFlags, false});
    }
    // "Programs|*.exe;*.bat;*.com|", from where the user's programs are listed: the Start Menu
    // under the Windows folder no longer exists, so the user's own Start Menu stands for it.
    char programs[MAX_PATH] = {};
    const bool found =
        SUCCEEDED(::SHGetFolderPathA(owner, CSIDL_PROGRAMS, nullptr, SHGFP_TYPE_CURRENT, programs));
    return Ask(owner, {"Programs\0*.exe;*.bat;*.com\0", nullptr, "Browse", kFlags, false,
                       found ? programs : nullptr});
}

} // namespace tessaly
