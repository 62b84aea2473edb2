/*
 * Runs the installer and uninstaller windows. Install and Uninstall each build a plan from an ini
 * file and the system's folders, then carry it out step by step on the window's own thread, so
 * progress has to be painted explicitly. The installer window is also the observer of the file
 * copying: it shows each file and decides what happens when one fails. An unattended installation
 * and every uninstallation are started by a timer set in OnInitDialog; otherwise the user presses
 * the install button.
 */
#include "SetupDialogsWin32.h"

#include "../store/MacroFile.h"
#include "../store/ProfileText.h"
#include "../system/HandlesWin32.h"
#include "../system/WideTextWin32.h"
#include "FilesWin32.h"
#include "InstallPlan.h"
#include "ProcessesWin32.h"
#include "RegistryWin32.h"
#include "SetupPaths.h"
#include "SetupResource.h"
#include "ShellWin32.h"

#include <commctrl.h>
#include <shlobj.h>

namespace tessaly {
namespace {

using namespace setup;

// Ends in a separator because a product's key name is appended to it directly. The Run key below
// has none: only values inside it are deleted.
constexpr char kUninstallKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
constexpr char kRunKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
// Both windows use this number. Timers set with a window handle are told apart by window, so the
// two cannot clash.
constexpr UINT_PTR kStartTimer = 1;

int Box(HWND owner, const std::string& text, const std::string& caption, UINT style) {
    return ::MessageBoxW(owner, WideFromUtf8(text).c_str(), WideFromUtf8(caption).c_str(), style);
}

void ErrorMessage(HWND owner, const std::string& text) {
    Box(owner, text, "Error", MB_OK | MB_ICONERROR);
}

std::string ItemText(HWND dialog, int id) {
    const HWND item = ::GetDlgItem(dialog, id);
    // One place more than the reported length, for the closing null. The length may be reported
    // too large, so the text is then cut to the number of characters really copied, which leaves
    // out the null.
    std::wstring text(static_cast<size_t>(::GetWindowTextLengthW(item)) + 1, L'\0');
    text.resize(
        static_cast<size_t>(::GetWindowTextW(item, text.data(), static_cast<int>(text.size()))));
    return Utf8FromWide(text);
}

void SetItemText(HWND dialog, int id, const std::string& text) {
    ::SetDlgItemTextW(dialog, id, WideFromUtf8(text).c_str());
}

// Entries left out of a plan, named once in one box.
// The window's thread is busy with the work it reports, so its texts are painted at once.
void PaintNow(HWND window) {
    ::RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void ReportSkipped(HWND owner, const std::vector<std::string>& skipped) {
    if (skipped.empty()) {
        return;
    }
    std::string text = "These entries lead outside the folders Setup works in and were left out:\n";
    for (const std::string& entry : skipped) {
        text += "\n" + entry;
    }
    Box(owner, text, "Setup", MB_OK | MB_ICONWARNING);
}

// The licence file as the edit shows it: every line break CR LF.
std::string LicenseText(const std::string& path) {
    const std::optional<std::string> bytes = ReadWholeFile(path);
    if (!bytes) {
        return {};
    }
    std::string text;
    for (size_t i = 0; i < bytes->size(); ++i) {
        const char c = (*bytes)[i];
        if (c == '\r' || c == '\n') {
            // A CR directly followed by LF is one break, so the LF is skipped. "a\r\nb\nc\rd"
            // therefore becomes four lines with three CR LF pairs, while "\n\r" counts as two
            // breaks. The bounds check comes first, for a CR that is the last byte.
            if (c == '\r' && i + 1 < bytes->size() && (*bytes)[i + 1] == '\n') {
                ++i;
            }
            text += "\r\n";
        } else {
            text += c;
        }
    }
    return Utf8FromAnsi(text);
}

void WriteIniEntry(const std::string& file, const SectionEntry& entry) {
    ::WritePrivateProfileStringW(WideFromUtf8(entry.section).c_str(),
                                 WideFromUtf8(entry.key).c_str(), WideFromUtf8(entry.value).c_str(),
                                 WideFromUtf8(file).c_str());
}

} // namespace

CSetupAboutDlg::CSetupAboutDlg() : CDialog(IDD_SETUP_ABOUT) {}

CLicenseDlg::CLicenseDlg(std::string text) : CDialog(IDD_LICENSE), text_(std::move(text)) {}

BOOL CLicenseDlg::OnInitDialog() {
    SetItemText(Handle(), IDC_LICENSE_TEXT, text_);
    // The agreement is read from its start, not selected as a whole as a focused box would be.
    ::SetFocus(Item(IDOK));
    // FALSE tells the dialog manager that the focus is already set; TRUE would let it move the
    // focus to its own choice.
    return FALSE;
}

CSetupDlg::CSetupDlg(std::string setupFolder, InstallIni ini, bool unattended)
    : CDialog(IDD_SETUP), setupFolder_(std::move(setupFolder)), ini_(std::move(ini)),
      unattended_(unattended) {}

BOOL CSetupDlg::OnInitDialog() {
    const HMODULE module = ::GetModuleHandleW(nullptr);
    // FALSE asks for this window's own copy of the system menu, which can be added to without
    // touching other windows.
    if (const HMENU menu = ::GetSystemMenu(Handle(), FALSE)) {
        wchar_t about[64] = {};
        ::LoadStringW(module, IDS_ABOUT_SETUP, about, 64);
        ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        ::AppendMenuW(menu, MF_STRING, IDM_ABOUT_SETUP, about);
    }
    const auto icon = reinterpret_cast<LPARAM>(::LoadIconW(module, MAKEINTRESOURCEW(IDI_SETUP)));
    ::SendMessageW(Handle(), WM_SETICON, ICON_BIG, icon);
    ::SendMessageW(Handle(), WM_SETICON, ICON_SMALL, icon);

    SetItemText(Handle(), IDC_PROGRAM_TITLE, ini_.programTitle);
    SetItemText(Handle(), IDC_TARGET_DIR, ini_.targetDir);
    // The first group is selected after the list is filled, so Install finds a choice even when
    // the user makes none, as in an unattended run.
    for (const std::string& group : OfferedGroups(ini_)) {
        ::SendDlgItemMessageW(Handle(), IDC_GROUPS, LB_ADDSTRING, 0,
                              reinterpret_cast<LPARAM>(WideFromUtf8(group).c_str()));
    }
    ::SendDlgItemMessageW(Handle(), IDC_GROUPS, LB_SETCURSEL, 0, 0);
    ::SendDlgItemMessageW(Handle(), IDC_SETUP_PROGRESS, PBM_SETRANGE, 0, MAKELPARAM(0, 100));
    ::SendDlgItemMessageW(Handle(), IDC_SETUP_PROGRESS, PBM_SETPOS, 0, 0);
    ::SendDlgItemMessageW(Handle(), IDOK, BM_SETIMAGE, IMAGE_BITMAP,
                          reinterpret_cast<LPARAM>(::LoadImageW(
                              module, MAKEINTRESOURCEW(IDB_INSTALL), IMAGE_BITMAP, 0, 0, 0)));
    // The fonts are kept in members to last as long as the dialog object, since a control does not
    // take ownership of the font it uses.
    boldTitle_ = MakeBold(Item(IDC_PROGRAM_TITLE));
    boldNote_ = MakeBold(Item(IDC_NOTE));
    // The timer lets OnInitDialog return and the window appear before the work starts. The button
    // is disabled meanwhile, so that a click cannot start the installation as well.
    if (unattended_) {
        ::EnableWindow(Item(IDOK), FALSE);
        ::SetTimer(Handle(), kStartTimer, 250, nullptr);
    }
    return TRUE;
}

bool CSetupDlg::OnTimer(UINT_PTR id) {
    // A timer set by SetTimer keeps firing. Install shows message boxes, which dispatch messages
    // while they wait, so the timer is killed before the work; otherwise a second Install could
    // start inside the first.
    if (id != kStartTimer) {
        return false;
    }
    ::KillTimer(Handle(), kStartTimer);
    // An update goes where the installation it updates went.
    const std::optional<std::string> previous =
        ReadWholeFile(JoinPath(WindowsFolder(), ini_.uninstallIni));
    if (previous) {
        // The folder goes into the edit box because Install reads its target from there. Without
        // an earlier uninstall file, or with no folder in it, the box keeps the folder from the
        // install ini.
        const std::string folder = ReadUninstallIni(Utf8FromAnsi(*previous)).targetDir;
        if (!folder.empty()) {
            SetItemText(Handle(), IDC_TARGET_DIR, folder);
        }
    }
    Install();
    return true;
}

bool CSetupDlg::OnMessage(UINT message, WPARAM wParam, LPARAM /*lParam*/, INT_PTR& /*result*/) {
    // Windows uses the low four bits of wParam itself for system commands, so they are masked off
    // before comparing.
    if (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == IDM_ABOUT_SETUP) {
        CSetupAboutDlg().DoModal(Handle());
        return true;
    }
    return false;
}

bool CSetupDlg::OnCommand(int id, int code) {
    switch (id) {
    case IDOK:
        Install();
        return true;
    case IDC_BROWSE:
        Browse();
        return true;
    case IDC_ABOUT:
        CSetupAboutDlg().DoModal(Handle());
        return true;
    default:
        return CDialog::OnCommand(id, code);
    }
}

void CSetupDlg::Browse() {
    BROWSEINFOW browse{};
    browse.hwndOwner = Handle();
    browse.lpszTitle = L"Choose a folder to download your files into";
    browse.ulFlags = BIF_RETURNONLYFSDIRS | BIF_STATUSTEXT;
    const PIDLIST_ABSOLUTE chosen = ::SHBrowseForFolderW(&browse);
    // Null means the user cancelled; the target folder stays as it was.
    if (chosen == nullptr) {
        return;
    }
    wchar_t path[MAX_PATH] = {};
    // A chosen item without a file system path leaves the box unchanged. The item list belongs to
    // the caller and is freed in either case.
    if (::SHGetPathFromIDListW(chosen, path)) {
        ::SetDlgItemTextW(Handle(), IDC_TARGET_DIR, path);
    }
    ::CoTaskMemFree(chosen);
}

bool CSetupDlg::CheckAppsToShutdown() {
    for (;;) {
        // The list is built afresh on each pass. OK in the box below only leads to another look,
        // so the sole way to true is a pass that finds nothing running.
        std::string running;
        {
            // The inner block ends the wait cursor before the question is shown.
            const WaitCursor wait;
            for (const IniEntry& app : ProgramsToShutDown(ini_)) {
                // The entry's value is the program file to look for; its key is the name the user
                // gets to read.
                if (IsProcessRunning(app.value)) {
                    running += app.key + "\n";
                }
            }
        }
        if (running.empty()) {
            return true;
        }
        ::SetForegroundWindow(Handle());
        const std::string question =
            "Please be sure that the following programs:\n\n" + running +
            "\nare closed before installing.  These applications must be closed in order for the "
            "installation to update files that these programs share.  Press <Ok> to continue "
            "installing.  Press <Cancel> to stop the installation.";
        if (Box(Handle(), question, "Setup", MB_OKCANCEL | MB_ICONWARNING) != IDOK) {
            return false;
        }
    }
}

// The status shows the file while it is copied; the bar moves once it is done.
void CSetupDlg::Copying(const CopyStep& copy) {
    SetItemText(Handle(), IDC_COPY_FROM, copy.sourceName);
    SetItemText(Handle(), IDC_COPY_TO, copy.destination);
    PaintNow(Handle());
}

// The position is measured against the range 0 to 100 set in OnInitDialog.
void CSetupDlg::Copied(const CopyStep& copy) {
    ::SendDlgItemMessageW(Handle(), IDC_SETUP_PROGRESS, PBM_SETPOS, copy.progress, 0);
    PaintNow(Handle());
}

CopyFailureAnswer CSetupDlg::CopyFailed(const CopyStep& copy, const FileOutcome&) {
    // A listed program may have been started since the last check, so these are asked about first.
    // Cancelling there aborts the copying without the second question.
    if (!CheckAppsToShutdown()) {
        return CopyFailureAnswer::Abort;
    }
    const int answer = Box(Handle(),
                           "Setup was unable to copy " + copy.name +
                               ".  It's in use by another program.  Please close all open "
                               "applications.",
                           "Setup", MB_ABORTRETRYIGNORE);
    if (answer == IDABORT) {
        return CopyFailureAnswer::Abort;
    }
    // Anything other than Abort or Ignore means another try.
    return answer == IDIGNORE ? CopyFailureAnswer::Skip : CopyFailureAnswer::Retry;
}

// Carries out a whole installation. Up to the licence every way out leaves the window open with
// nothing copied; once copying has begun, the function ends by closing the window. After the files
// are in place, a failed registry entry or shortcut is reported, but the remaining steps still
// run.
void CSetupDlg::Install() {
    if (!CheckAppsToShutdown()) {
        return;
    }
    const auto selected =
        static_cast<int>(::SendDlgItemMessageW(Handle(), IDC_GROUPS, LB_GETCURSEL, 0, 0));
    std::string group;
    // Without a selection the list box answers LB_ERR, which is -1, and the group stays empty.
    if (selected >= 0) {
        // The reported length leaves out the closing null, so one place is added for it. Reading
        // back through c_str() drops it again.
        std::wstring text(static_cast<size_t>(::SendDlgItemMessageW(Handle(), IDC_GROUPS,
                                                                    LB_GETTEXTLEN, selected, 0)) +
                              1,
                          L'\0');
        ::SendDlgItemMessageW(Handle(), IDC_GROUPS, LB_GETTEXT, selected,
                              reinterpret_cast<LPARAM>(text.data()));
        group = Utf8FromWide(text.c_str());
    }
    // The edit box and the list are read once, here. The steps below take their paths from the
    // plan, so later changes in the window have no effect on them.
    const InstallPlan plan = BuildInstallPlan(
        ini_, InstallChoices{setupFolder_, ItemText(Handle(), IDC_TARGET_DIR), group,
                             WindowsFolder(), ProgramsFolder(Handle()), DesktopFolder()});
    // The window stays open so that the user can change the choices. The button is enabled again
    // because an unattended start disabled it.
    if (!plan.refusal.empty()) {
        ErrorMessage(Handle(), plan.refusal);
        ::EnableWindow(Item(IDOK), TRUE);
        return;
    }
    ReportSkipped(Handle(), plan.skipped);
    // A plan without a licence file skips the page. With one, any answer but OK stops here, before
    // the first file is copied.
    if (plan.licenseFile && CLicenseDlg(LicenseText(*plan.licenseFile)).DoModal(Handle()) != IDOK) {
        return;
    }
    const WaitCursor wait;
    // Calls back Copying, Copied and CopyFailed on this window. When it reports false, the window
    // closes before any registry entry or shortcut is made.
    if (!InstallFiles(plan, *this)) {
        End(IDCANCEL);
        return;
    }

    // The uninstall entry points at the uninstaller: without it, no entry.
    const UninstallRegistration& registration = plan.registration;
    // The running setup program is copied to serve as uninstaller: WinMain decides by the file
    // name which of the two it is.
    wchar_t self[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    const FileOutcome uninstaller =
        CopyFileReplacing(Utf8FromWide(self), registration.uninstallerPath);
    if (!uninstaller.Ok()) {
        ErrorMessage(Handle(), "Setup could not copy its uninstaller to " +
                                   registration.uninstallerPath + ": " + uninstaller.message +
                                   "\n\nThe product is installed but cannot be uninstalled "
                                   "from the list of installed programs.");
    } else {
        // The copy comes first, since it replaces the file at that path; entries written before it
        // would be lost.
        CopyFileReplacing(registration.uninstallIniSource, registration.uninstallIniPath);
        for (const auto& [name, value] :
             {std::pair{"DisplayName", registration.displayName},
              std::pair{"UninstallString", registration.uninstallString}}) {
            const std::string failure = SetRegistryString(
                HKEY_LOCAL_MACHINE, kUninstallKey + registration.keyName, name, value);
            if (!failure.empty()) {
                Box(Handle(), failure, "Registry entry failed!", MB_OK);
            }
        }
        for (const SectionEntry& entry : plan.uninstallEntries) {
            WriteIniEntry(registration.uninstallIniPath, entry);
        }
    }

    // Old shortcuts go before the new ones are made. In the reverse order, a new shortcut with the
    // same path as an old one would be deleted again.
    for (const RemoveIconStep& old : plan.iconRemovals) {
        DeleteFileAt(old.groupShortcut);
        DeleteFileAt(old.desktopShortcut);
        if (old.uninstallKey) {
            DeleteRegistryTree(HKEY_LOCAL_MACHINE, kUninstallKey + *old.uninstallKey);
        }
    }
    if (!plan.autoRunValue.empty()) {
        DeleteRegistryValue(HKEY_LOCAL_MACHINE, kRunKey, plan.autoRunValue);
    }
    NotifyFolderUpdated(ProgramsFolder(Handle()));
    for (const std::string& entry : plan.emptyIconEntries) {
        ErrorMessage(Handle(), entry);
    }
    // Has to be asked before the folder is made, because afterwards the answer would no longer
    // tell whether the shell should hear of a new folder or a changed one. The added "x" makes the
    // group folder a parent in the path passed on, not its last part.
    const bool existed = FolderExists(plan.groupFolder);
    MakeFolderChain(JoinPath(plan.groupFolder, "x"));
    existed ? NotifyFolderUpdated(plan.groupFolder) : NotifyFolderCreated(plan.groupFolder);
    for (const ShortcutStep& shortcut : plan.shortcuts) {
        const ShortcutOutcome made =
            CreateShortcut(shortcut.target, shortcut.shortcutPath, shortcut.name);
        if (!made.Ok()) {
            ErrorMessage(Handle(), ShortcutFailureText(made));
        }
    }
    if (plan.noIcons) {
        ErrorMessage(Handle(), "There are not any icons to setup");
    }
    // The question is asked only when the plan holds a desktop shortcut, which also makes the uses
    // of it below valid.
    if (plan.desktopShortcut && Box(Handle(),
                                    "Would you like to create an icon for " +
                                        plan.desktopShortcut->name + " on your desktop?",
                                    "Question", MB_YESNO) == IDYES) {
        CreateShortcut(plan.desktopShortcut->target, plan.desktopShortcut->shortcutPath,
                       plan.desktopShortcut->name);
    }
    if (plan.startProgram &&
        Box(Handle(), "Would you like to start '" + ini_.programTitle + "' now?", "Question",
            MB_YESNO | MB_ICONQUESTION) == IDYES) {
        StartAsUser(*plan.startProgram, WindowsFolder());
    }
    // Reached even when single entries or shortcuts failed; those were reported on the way.
    End(IDOK);
}

CUninstallDlg::CUninstallDlg(std::string uninstallIniPath)
    : CDialog(IDD_UNINSTALL), iniPath_(std::move(uninstallIniPath)) {}

// The bar runs from 0 to 4, the scale of the positions Uninstall passes to Status. As in the
// installer, a timer starts the work so that the window can appear first.
BOOL CUninstallDlg::OnInitDialog() {
    ::SendDlgItemMessageW(Handle(), IDC_SETUP_PROGRESS, PBM_SETRANGE, 0, MAKELPARAM(0, 4));
    ::SetTimer(Handle(), kStartTimer, 250, nullptr);
    return TRUE;
}

bool CUninstallDlg::OnTimer(UINT_PTR id) {
    // The timer is killed before the work for the same reason as in the installer: the boxes
    // Uninstall shows would let it fire again.
    if (id != kStartTimer) {
        return false;
    }
    ::KillTimer(Handle(), kStartTimer);
    Uninstall();
    return true;
}

void CUninstallDlg::Status(const std::string& text, int position) {
    SetItemText(Handle(), IDC_UNINSTALL_STATUS, text);
    ::SendDlgItemMessageW(Handle(), IDC_SETUP_PROGRESS, PBM_SETPOS, position, 0);
    // Uninstall does not return to the message loop between steps, so without this the new text
    // could stay unseen until the end.
    PaintNow(Handle());
}

// Removes files first, then registry entries, then shortcuts, and the uninstall file last. The
// plan is complete before anything is deleted, so nothing needs to be read again from what is
// already gone.
void CUninstallDlg::Uninstall() {
    const std::optional<std::string> text = ReadWholeFile(iniPath_);
    if (!text) {
        ErrorMessage(Handle(), "The uninstall information " + iniPath_ +
                                   " cannot be read. Nothing was removed.");
        End(IDCANCEL);
        return;
    }
    const UninstallPlan plan = BuildUninstallPlan(ReadUninstallIni(Utf8FromAnsi(*text)),
                                                  {ProgramsFolder(Handle()), DesktopFolder()});
    ::SetWindowTextW(Handle(), WideFromUtf8(plan.caption).c_str());
    Status({}, 1);
    // Looks again after each OK. Cancel leaves everything in place, since nothing has been deleted
    // so far. A plan that names no program skips the wait.
    while (!plan.runningProgram.empty() && IsProcessRunning(plan.runningProgram)) {
        const std::string question = plan.programTitle + " is still running.  Please close " +
                                     plan.programTitle +
                                     " so it can be uninstalled.  Click <Ok> when you are ready.";
        if (Box(Handle(), question, "Uninstall", MB_OKCANCEL | MB_ICONERROR) != IDOK) {
            End(IDCANCEL);
            return;
        }
    }
    ReportSkipped(Handle(), plan.skipped);
    Status("Deleting Files", 1);
    for (const FileRemoval& file : plan.files) {
        file.tree ? DeleteTree(file.path) : DeleteFileAt(file.path);
    }
    // Comes after the files, which would otherwise keep the folder from being empty.
    if (plan.removeTargetFolder) {
        RemoveFolderIfEmpty(plan.targetFolder);
    }
    Status("Deleting Registry Keys", 3);
    if (plan.userKey) {
        DeleteRegistryTree(HKEY_CURRENT_USER, *plan.userKey);
    }
    if (plan.uninstallKey) {
        DeleteRegistryTree(HKEY_LOCAL_MACHINE, kUninstallKey + *plan.uninstallKey);
    }
    if (!plan.autoRunValue.empty()) {
        DeleteRegistryValue(HKEY_LOCAL_MACHINE, kRunKey, plan.autoRunValue);
    }
    Status("Deleting Icons", 4);
    for (const std::string& shortcut : plan.shortcuts) {
        DeleteFileAt(shortcut);
    }
    for (const std::string& entry : plan.emptyIconEntries) {
        ErrorMessage(Handle(), entry);
    }
    if (plan.noIcons) {
        ErrorMessage(Handle(), "There are not any icons to delete");
    }
    // The group's shortcuts were deleted above, so the folder can be empty by now. The shell is
    // told only if it was really removed.
    if (plan.groupFolder && RemoveFolderIfEmpty(*plan.groupFolder)) {
        NotifyFolderRemoved(*plan.groupFolder);
    }
    if (plan.desktopShortcut) {
        DeleteFileAt(*plan.desktopShortcut);
    }
    // Deleted last, so that an uninstallation cancelled earlier can be started again from the same
    // file.
    DeleteFileAt(iniPath_);
    // No End follows: the window stays open with the closing text until the user dismisses it.
    Status(plan.finishedText, 4);
}

} // namespace tessaly
