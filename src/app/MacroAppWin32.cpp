/*
 * Chooses how the program starts and keeps it running until its main window is done. Run sets up
 * the window libraries, parses the command line into a StartRequest and either returns at once,
 * hands over to the exported-macro runner, or goes on to RunMainWindow. The path and flags Run
 * stores in the object must be set before that last call, because the window's start data and the
 * hidden start read them.
 */
#include "MacroAppWin32.h"

#include "../mainwnd/MainDlgWin32.h"
#include "../resources/resource.h"
#include "../system/ExportWin32.h"
#include "../system/ProgramPathsWin32.h"
#include "../system/ShellOpenWin32.h"
#include "../system/WideTextWin32.h"

#include <commctrl.h>
#include <objbase.h>

namespace tessaly {
namespace {

constexpr int kStartHidden = 1;

// The libraries the program's windows need, for as long as it runs.
class RuntimeLibraries {
  public:
    RuntimeLibraries() {
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
        ::InitCommonControlsEx(&controls);
        // S_FALSE, given when COM was already up on this thread, also counts as success and needs
        // its own CoUninitialize. A failed call must not be balanced, hence the flag.
        comStarted_ = SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    }
    // A copy would call CoUninitialize a second time for one initialization.
    RuntimeLibraries(const RuntimeLibraries&) = delete;
    RuntimeLibraries& operator=(const RuntimeLibraries&) = delete;
    ~RuntimeLibraries() {
        if (comStarted_) {
            ::CoUninitialize();
        }
    }

  private:
    bool comStarted_ = false;
};

} // namespace

int CMacroApp::Run(HINSTANCE instance, std::string_view commandLine) {
    RuntimeLibraries libraries;
    const std::string programFolder = ProgramFolder();
    helpFilePath_ = HelpFolderOf(programFolder);

    StartRequest request = ParseStartRequest(SplitCommandLine(commandLine));
    // The trigger is compared with the triggers the macro file holds, in the ANSI code page.
    if (request.runTrigger) {
        request.runTrigger = AnsiFromUtf8(*request.runTrigger);
    }
    switch (request.kind) {
    case StartKind::EndAtOnce:
        return 0;
    case StartKind::ExportedMacro:
        return RunExportedExecutable(ProgramPath());
    case StartKind::Runtime:
        runtimeFlag_ = 1;
        break;
    case StartKind::Program:
        break;
    }
    startFlags_ = request.startHidden ? kStartHidden : 0;
    return RunMainWindow(instance, request);
}

int CMacroApp::RunMainWindow(HINSTANCE instance, const StartRequest& request) {
    MainWindowStart start{request, &instance_, ProgramFolder(), helpFilePath_};
    CMainDlg mainWindow(std::move(start));
    if (!mainWindow.Create(nullptr, instance)) {
        return 1;
    }
    if ((startFlags_ & kStartHidden) != 0 && mainWindow.Handle() != nullptr) {
        mainWindow.ActivateHotKeysAndHide();
    }
    const HACCEL accelerators = ::LoadAcceleratorsW(instance, MAKEINTRESOURCEW(IDR_MENU_MAIN));
    MSG message;
    // GetMessageW gives 0 for WM_QUIT and -1 on an error, and either one ends the loop.
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
        const HWND window = mainWindow.Handle();
        // Accelerators are tried before dialog navigation, and a message that either call handles
        // must not be dispatched again.
        if (window != nullptr && (::TranslateAcceleratorW(window, accelerators, &message) ||
                                  ::IsDialogMessageW(window, &message))) {
            continue;
        }
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}

} // namespace tessaly
