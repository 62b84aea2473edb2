/*
 * Keeps the activate and launch controls in step with the chosen mode, and fills the program and
 * folder fields from a file dialog. The mode is passed as the identifier of its radio button, so
 * one value both checks the button and decides which controls are enabled.
 */
#include "ActivateControlsWin32.h"

#include "../resources/resource.h"
#include "../system/CommandLine.h"
#include "FileDialogsWin32.h"

namespace tessaly {
namespace {

// Everything in the "Launch Program" group.
constexpr int kLaunchControls[] = {IDC_PROGRAM_LABEL,    IDC_PROGRAM,     IDC_BROWSE,
                                   IDC_PARAMETERS_LABEL, IDC_PARAMETERS,  IDC_FOLDER_LABEL,
                                   IDC_FOLDER,           IDC_DELAY_LABEL, IDC_DELAY,
                                   IDC_DELAY_SPIN};

} // namespace

void ApplyActivateMode(HWND dialog, int mode) {
    ::CheckRadioButton(dialog, IDC_MODE_ACTIVATE, IDC_MODE_LAUNCH, mode);
    // Each test excludes the one mode that does not need the group, so the combined mode,
    // IDC_MODE_LAUNCH_ACTIVATE, enables both.
    const BOOL titleUsed = mode != IDC_MODE_LAUNCH;
    const BOOL launchUsed = mode != IDC_MODE_ACTIVATE;
    // The handle is kept because the label's rectangle is needed again for the repaint.
    const HWND label = ::GetDlgItem(dialog, IDC_ACTIVATE_TITLE_LABEL);
    ::EnableWindow(label, titleUsed);
    ::EnableWindow(::GetDlgItem(dialog, IDC_ACTIVATE_TITLE), titleUsed);
    for (const int control : kLaunchControls) {
        ::EnableWindow(::GetDlgItem(dialog, control), launchUsed);
    }
    // The label's look changes with its state; the dialog repaints the area it covers.
    RECT area{};
    ::GetWindowRect(label, &area);
    ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&area), 2);
    ::InvalidateRect(dialog, &area, TRUE);
}

void BrowseActivateProgram(HWND dialog) {
    const auto chosen = AskProgramFileName(dialog, ProgramFileDialog::Activate);
    // Without a choice, both fields keep what they held.
    if (!chosen) {
        return;
    }
    ::SetDlgItemTextA(dialog, IDC_PROGRAM, chosen->c_str());
    ::SetDlgItemTextA(dialog, IDC_FOLDER, FolderOf(*chosen).c_str());
}

} // namespace tessaly
