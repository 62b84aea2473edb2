/*
 * Wraps the shell's COM objects so that callers deal in UTF-8 strings and plain results; text is
 * widened just before a call and narrowed after it. Interface pointers are held in ComPointer,
 * which lets the functions return at the first failure without releasing by hand. The outcome of
 * creating a shortcut records the step that failed, and the failure text is chosen from that step
 * and its result. Starting a program first goes through the automation object of Explorer's
 * desktop and falls back to a direct start.
 */
#include "setup/ShellWin32.h"

#include "setup/ComWin32.h"
#include "setup/FilesWin32.h"
#include "setup/SetupErrorsWin32.h"
#include "system/WideTextWin32.h"

#include <exdisp.h>
#include <objidl.h>
#include <oleauto.h>
#include <servprov.h>
#include <shldisp.h>
#include <shlguid.h>
#include <shlobj.h>
#include <shobjidl.h>

namespace tessaly::setup {
namespace {

// A path without a separator has no folder part and gives an empty string.
std::wstring FolderOf(const std::wstring& path) {
    const size_t separator = path.find_last_of(L"\\/");
    return separator == std::wstring::npos ? std::wstring() : path.substr(0, separator);
}

// SHGFP_TYPE_CURRENT asks for the place the folder has now, which the user may have moved, not its
// default place. A failure gives an empty string, which DesktopFolder uses as the sign to fall
// back.
std::string SpecialFolder(HWND owner, int folder) {
    wchar_t path[MAX_PATH] = {};
    if (FAILED(::SHGetFolderPathW(owner, folder, nullptr, SHGFP_TYPE_CURRENT, path))) {
        return {};
    }
    return Utf8FromWide(path);
}

// SHCNF_FLUSH makes the call wait until the notification has been delivered. SHCNF_PATHW says that
// the item is a wide path, so the text is converted first.
void NotifyFolder(LONG event, const std::string& folder) {
    const std::wstring wide = WideFromUtf8(folder);
    ::SHChangeNotify(event, SHCNF_PATHW | SHCNF_FLUSH, wide.c_str(), nullptr);
}

// The shell's own automation object of the desktop window that Explorer shows: desktop window →
// its browser → its active view → the view's automation object → the shell's application object.
ComPointer<IShellDispatch2> DesktopShellDispatch() {
    // The list of shell windows lives in Explorer's process, hence CLSCTX_LOCAL_SERVER. What is
    // reached through it works there as well, and that is why a start requested through the result
    // gets Explorer's rights.
    ComPointer<IShellWindows> windows;
    if (FAILED(::CoCreateInstance(CLSID_ShellWindows, nullptr, CLSCTX_LOCAL_SERVER,
                                  IID_IShellWindows, windows.PutVoid()))) {
        return {};
    }
    OwnedVariant desktop(CSIDL_DESKTOP);
    OwnedVariant empty;
    long window = 0;
    ComPointer<IDispatch> found;
    // Compared with S_OK rather than tested with FAILED, because S_FALSE, which means that no
    // window was found, counts as success there. SWFO_NEEDDISPATCH is what asks for `found` to be
    // filled.
    if (windows->FindWindowSW(desktop.Get(), empty.Get(), SWC_DESKTOP, &window, SWFO_NEEDDISPATCH,
                              found.Put()) != S_OK ||
        !found) {
        return {};
    }
    ComPointer<IServiceProvider> services;
    ComPointer<IShellBrowser> browser;
    ComPointer<IShellView> view;
    ComPointer<IDispatch> background;
    ComPointer<IShellFolderViewDual> folderView;
    ComPointer<IDispatch> application;
    ComPointer<IShellDispatch2> shell;
    // Each call uses the pointer that the one before it filled. The "||" chain stops at the first
    // failure, so no later call goes through an empty pointer; the order cannot be changed.
    if (FAILED(found->QueryInterface(IID_IServiceProvider, services.PutVoid())) ||
        FAILED(
            services->QueryService(SID_STopLevelBrowser, IID_IShellBrowser, browser.PutVoid())) ||
        FAILED(browser->QueryActiveShellView(view.Put())) ||
        FAILED(view->GetItemObject(SVGIO_BACKGROUND, IID_IDispatch, background.PutVoid())) ||
        FAILED(background->QueryInterface(IID_IShellFolderViewDual, folderView.PutVoid())) ||
        FAILED(folderView->get_Application(application.Put())) ||
        FAILED(application->QueryInterface(IID_IShellDispatch2, shell.PutVoid()))) {
        return {};
    }
    return shell;
}

} // namespace

// The link exists only in memory until Save, so a failure in an earlier step leaves no file
// behind.
ShortcutOutcome CreateShortcut(const std::string& target, const std::string& shortcutPath,
                               const std::string& description) {
    using Step = ShortcutOutcome::Step;
    ComPointer<IShellLinkW> link;
    HRESULT result = ::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER,
                                        IID_IShellLinkW, link.PutVoid());
    if (FAILED(result)) {
        return {Step::CreateObject, result};
    }
    ComPointer<IPersistFile> file;
    result = link->QueryInterface(IID_IPersistFile, file.PutVoid());
    if (FAILED(result)) {
        // Counts as CreateObject too: without IPersistFile the link could not be saved, and
        // ShortcutFailureText then explains the result code.
        return {Step::CreateObject, result};
    }
    const std::wstring wideTarget = WideFromUtf8(target);
    result = link->SetPath(wideTarget.c_str());
    if (FAILED(result)) {
        return {Step::SetPath, result};
    }
    // The program starts in its own folder, where it finds the files installed beside it.
    link->SetWorkingDirectory(FolderOf(wideTarget).c_str());
    result = link->SetDescription(WideFromUtf8(description).c_str());
    if (FAILED(result)) {
        return {Step::SetDescription, result};
    }
    result = file->Save(WideFromUtf8(shortcutPath).c_str(), TRUE);
    if (FAILED(result)) {
        return {Step::Save, result};
    }
    // The defaults of ShortcutOutcome, Done and S_OK, stand for success.
    return {};
}

std::string ShortcutFailureText(const ShortcutOutcome& outcome) {
    using Step = ShortcutOutcome::Step;
    // Three of the steps have one fixed text whatever their result. CreateObject leaves this
    // switch so that the next one can choose a text by result code.
    switch (outcome.step) {
    case Step::Done:
        return {};
    case Step::SetPath:
        return "SetPath failed!";
    case Step::SetDescription:
        return "SetDescription failed!";
    case Step::Save:
        return "Save failed when creating shortcut!";
    case Step::CreateObject:
        break;
    }
    switch (outcome.result) {
    case CLASS_E_NOAGGREGATION:
        return "This class cannot be created as part of an aggregate.";
    case REGDB_E_CLASSNOTREG:
        return "A specified class is not registered in the registration database. Also can "
               "indicate that the type of server you requested in the CLSCTX enumeration is not "
               "registered or the values for the server types in the registry are corrupt.";
    case E_OUTOFMEMORY:
        return "Out of memory.";
    case E_INVALIDARG:
        return "One or more arguments are invalid. ";
    default:
        return ResultText(outcome.result);
    }
}

// The same object serves both interfaces: IPersistFile loads the file into it, and only then can
// IShellLinkW give the path.
std::optional<std::string> ResolveShortcutTarget(const std::string& shortcutPath) {
    ComPointer<IShellLinkW> link;
    ComPointer<IPersistFile> file;
    if (FAILED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                  link.PutVoid())) ||
        FAILED(link->QueryInterface(IID_IPersistFile, file.PutVoid())) ||
        FAILED(file->Load(WideFromUtf8(shortcutPath).c_str(), STGM_READ))) {
        return std::nullopt;
    }
    wchar_t target[MAX_PATH] = {};
    // SLGP_RAWPATH returns the path as stored, with environment variables left unexpanded. A link
    // without a file path gives S_FALSE, which is not a failure, so the result is then an empty
    // string rather than none.
    if (FAILED(link->GetPath(target, MAX_PATH, nullptr, SLGP_RAWPATH))) {
        return std::nullopt;
    }
    return Utf8FromWide(target);
}

std::string ProgramsFolder(HWND owner) {
    return SpecialFolder(owner, CSIDL_PROGRAMS);
}

std::string DesktopFolder() {
    std::string folder = SpecialFolder(::GetDesktopWindow(), CSIDL_DESKTOPDIRECTORY);
    if (folder.empty() || !FolderExists(folder)) {
        return WindowsFolder() + "\\Desktop";
    }
    return folder;
}

void NotifyFolderCreated(const std::string& folder) {
    NotifyFolder(SHCNE_MKDIR, folder);
}

void NotifyFolderUpdated(const std::string& folder) {
    NotifyFolder(SHCNE_UPDATEDIR, folder);
}

void NotifyFolderRemoved(const std::string& folder) {
    NotifyFolder(SHCNE_RMDIR, folder);
}

bool StartAsUser(const std::string& program, const std::string& folder) {
    // Explorer starts the program on its own and reports a failure itself, so only a missing
    // file is known here.
    if (!PathExists(program)) {
        return false;
    }
    const std::wstring wideProgram = WideFromUtf8(program);
    const std::wstring wideFolder = WideFromUtf8(folder);
    // An empty pointer, from any failed step on the way to Explorer, leads straight to the direct
    // start below.
    if (const ComPointer<IShellDispatch2> shell = DesktopShellDispatch()) {
        const OwnedBstr file(wideProgram);
        // The braces matter: with "std::wstring()" this line would declare a function instead of a
        // variable.
        OwnedVariant arguments(std::wstring{});
        OwnedVariant directory(wideFolder);
        OwnedVariant operation(std::wstring(L"open"));
        OwnedVariant show(SW_SHOWNORMAL);
        // Success means that Explorer took the request, not that the program runs. If the call
        // fails, control goes on to the direct start.
        if (SUCCEEDED(shell->ShellExecute(file.Get(), arguments.Value(), directory.Value(),
                                          operation.Value(), show.Value()))) {
            return true;
        }
    }
    // Without Explorer's desktop to ask (another shell, or Explorer not running) the program
    // starts from here, with setup's own rights.
    const HINSTANCE started =
        ::ShellExecuteW(nullptr, L"open", wideProgram.c_str(), nullptr,
                        wideFolder.empty() ? nullptr : wideFolder.c_str(), SW_SHOWNORMAL);
    // The returned handle is really a number: values above 32 mean success, the others are error
    // codes.
    return reinterpret_cast<INT_PTR>(started) > 32;
}

} // namespace tessaly::setup
