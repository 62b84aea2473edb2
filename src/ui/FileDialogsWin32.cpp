#include "FileDialogsWin32.h"

#include "../system/HandlesWin32.h"
#include "../system/WideTextWin32.h"

#include <commdlg.h>
#include <shlobj.h>

namespace tessaly {
namespace {

// What one file dialog asks: `filter` in the form the dialog takes ("name\0pattern\0").
struct FileQuestion {
    const wchar_t* filter;
    const wchar_t* defaultExtension; // null: none
    const wchar_t* title;
    DWORD flags;
    bool save;
    const wchar_t* initialFolder = nullptr; // null: the dialog's own choice
};

// The wide dialog, so that any name the file system allows can be chosen; the name comes back
// in UTF-8.
std::optional<std::string> Ask(HWND owner, const FileQuestion& question) {
    wchar_t name[MAX_PATH] = {};
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = question.filter;
    dialog.lpstrFile = name;
    dialog.nMaxFile = MAX_PATH;
    dialog.lpstrDefExt = question.defaultExtension;
    dialog.lpstrTitle = question.title;
    dialog.Flags = question.flags;
    dialog.lpstrInitialDir = question.initialFolder;
    using ShowDialog = decltype(&::GetOpenFileNameW);
    static const auto openDialog = SystemEntryPoint<ShowDialog>("comdlg32.dll", "GetOpenFileNameW");
    static const auto saveDialog = SystemEntryPoint<ShowDialog>("comdlg32.dll", "GetSaveFileNameW");
    const ShowDialog show = question.save ? saveDialog : openDialog;
    const BOOL chosen = show != nullptr && show(&dialog);
    return chosen ? std::optional<std::string>(Utf8FromWide(name)) : std::nullopt;
}

// "Tessaly Files|*.tsy;*.dat|".
constexpr wchar_t kMacroFiles[] = L"Tessaly Files\0*.tsy;*.dat\0";
constexpr DWORD kMacroFileFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;

} // namespace

std::optional<std::string> AskMacroFileName(HWND owner, MacroFileDialog kind) {
    switch (kind) {
    case MacroFileDialog::Open:
        return Ask(owner, {kMacroFiles, L"tsy", L"Open", kMacroFileFlags, false});
    case MacroFileDialog::Import:
        return Ask(owner, {kMacroFiles, L"tsy", L"Import", kMacroFileFlags, false});
    case MacroFileDialog::SaveAs:
        return Ask(owner, {kMacroFiles, L"tsy", L"Save As", kMacroFileFlags, true});
    }
    return std::nullopt;
}

std::optional<std::string> AskExportFileName(HWND owner) {
    // "EXE files(*.exe)|*.exe|". The dialog appends the first three characters of the default
    // extension as they stand: "*.EXE" would give "name.*.E".
    return Ask(owner,
               {L"EXE files(*.exe)\0*.exe\0", L"exe", L"What would you like to name this EXE file?",
                OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, true});
}

std::optional<std::string> AskTextFileName(HWND owner) {
    // "Text Files|*.txt|".
    return Ask(owner, {L"Text Files\0*.txt\0", nullptr, L"Browse",
                       OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST, false});
}

std::optional<std::string> AskProgramFileName(HWND owner, ProgramFileDialog kind) {
    constexpr DWORD kFlags = OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST;
    std::optional<std::string> chosen;
    if (kind == ProgramFileDialog::Activate) {
        // "Programs|*.exe;*.lnk|".
        chosen = Ask(owner, {L"Programs\0*.exe;*.lnk\0", nullptr, L"Browse", kFlags, false});
    } else {
        // "Programs|*.exe;*.bat;*.com|", from where the user's programs are listed: the Start
        // Menu under the Windows folder no longer exists, so the user's own Start Menu stands
        // for it.
        wchar_t programs[MAX_PATH] = {};
        const bool found = SUCCEEDED(
            ::SHGetFolderPathW(owner, CSIDL_PROGRAMS, nullptr, SHGFP_TYPE_CURRENT, programs));
        chosen = Ask(owner, {L"Programs\0*.exe;*.bat;*.com\0", nullptr, L"Browse", kFlags, false,
                             found ? programs : nullptr});
    }
    // The program's name becomes the macro's text.
    return chosen ? std::optional(AnsiFromUtf8(*chosen)) : std::nullopt;
}

std::optional<std::string> AskEventFileName(HWND owner, EventFileDialog kind) {
    constexpr DWORD kFlags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST;
    std::optional<std::string> chosen;
    switch (kind) {
    case EventFileDialog::Sound: {
        // "Sound Files|*.wav|", from the Windows folder, where the system's sounds are.
        wchar_t windows[MAX_PATH] = {};
        const bool found = ::GetWindowsDirectoryW(windows, MAX_PATH) != 0;
        chosen = Ask(owner, {L"Sound Files\0*.wav\0", L"wav", L"Browse", kFlags, false,
                             found ? windows : nullptr});
        break;
    }
    case EventFileDialog::Include:
        // "Text Files (*.txt)|*.txt;|All Files (*.*)|*.*|".
        chosen = Ask(owner, {L"Text Files (*.txt)\0*.txt;\0All Files (*.*)\0*.*\0", L"txt",
                             L"Browse", kFlags, false});
        break;
    case EventFileDialog::Library:
        // "DLL Files|*.dll|".
        chosen = Ask(owner, {L"DLL Files\0*.dll\0", L"dll", L"Browse", kFlags, false});
        break;
    case EventFileDialog::AnyFile:
        // "All Files|*.*|": no extension to add to a name typed without one.
        chosen = Ask(owner, {L"All Files\0*.*\0", nullptr, L"Browse", kFlags, false});
        break;
    }
    return chosen ? std::optional(AnsiFromUtf8(*chosen)) : std::nullopt;
}

} // namespace tessaly
