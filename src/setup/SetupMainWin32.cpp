// setup.exe: the installer when its file name starts with "setup" (a second download saved as
// "setup (1).exe" included), the uninstaller under any other name ("cvuninst.exe").
#include "setup/ComWin32.h"
#include "setup/InstallIni.h"
#include "setup/SetupDialogsWin32.h"
#include "setup/SetupPaths.h"
#include "setup/UninstallPlan.h"
#include "store/MacroFile.h"
#include "system/WideTextWin32.h"

#include <windows.h>

#include <commctrl.h>
#include <shellapi.h>

namespace {

using namespace tessaly;

std::string OwnPath() {
    wchar_t path[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    return Utf8FromWide(path);
}

// The first argument, as Windows splits the command line.
std::wstring FirstArgument() {
    int count = 0;
    LPWSTR* arguments = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    std::wstring first = count > 1 ? arguments[1] : L"";
    ::LocalFree(arguments);
    return first;
}

int RunInstaller() {
    // install.ini lies beside setup.exe, wherever it was started from.
    const std::string own = OwnPath();
    const std::string folder = own.substr(0, own.find_last_of('\\') + 1);
    const std::optional<std::string> text = ReadWholeFile(folder + "install.ini");
    const InstallIni ini = text ? ReadInstallIni(Utf8FromAnsi(*text)) : InstallIni{};
    if (!text || ini.programTitle.empty()) {
        ::MessageBoxW(
            nullptr,
            WideFromUtf8("Setup needs the file install.ini with a \"ProgramTitle\" beside "
                         "it in " +
                         folder + ". Nothing was installed.")
                .c_str(),
            L"Setup", MB_OK | MB_ICONERROR);
        return 1;
    }
    CSetupDlg(folder, ini, FirstArgument() == L"/quillup").DoModal(nullptr);
    return 0;
}

int RunUninstaller() {
    const std::optional<std::string> iniPath =
        UninstallIniPathFromCommandLine(Utf8FromWide(::GetCommandLineW()));
    if (!iniPath) {
        return 0; // started without its "-f": nothing to uninstall, nothing to say
    }
    CUninstallDlg(*iniPath).DoModal(nullptr);
    return 0;
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    const tessaly::setup::ComApartment apartment;
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_PROGRESS_CLASS};
    ::InitCommonControlsEx(&controls);
    return IsInstallerProgramName(OwnPath()) ? RunInstaller() : RunUninstaller();
}
