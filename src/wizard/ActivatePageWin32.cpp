/*
 * Collects what a macro brings up before it plays: a window title, a program with its parameters
 * and folder, and a delay. The public fields are the page's state; ShowValues writes them to the
 * controls, and ReadTexts and ReadDelay bring them back. The mode is worked out again from those
 * fields each time the page becomes active, so leaving the page clears texts its mode does not
 * use. Next reads, checks and then offers a trial run, and a failure at any of these steps keeps
 * the user here.
 */
#include "ActivatePageWin32.h"

#include "../resources/resource.h"
#include "../system/ActivateOrLaunchWin32.h"
#include "../system/CommandLine.h"
#include "../system/MessageBoxWin32.h"
#include "../system/ProductText.h"
#include "../ui/ActivateControlsWin32.h"
#include "../ui/DialogWin32.h"

#include <charconv>
#include <optional>
#include <string_view>

namespace tessaly {
namespace {

// Shared by the parser, the range of the spin control and the error message, so the three cannot
// disagree.
constexpr int kDelayMax = 32767;
// How long a launched program may take to be ready for input before the wizard comes back.
constexpr DWORD kInputIdleMs = 10000;
// Half a second between a successful trial and the sheet's return to the front, so the user can
// see the result.
constexpr DWORD kSettleMs = 500;

// A whole number of seconds the delay may be; nothing for any other text.
std::optional<int> ParseDelay(std::string_view text) {
    constexpr std::string_view kSpaces = " \t";
    // Blanks around the number are tolerated: in " 12 " the first kept character is at 1 and the
    // last at 2, so two characters remain. Text of blanks alone is refused here, before the length
    // below is computed from npos.
    const size_t first = text.find_first_not_of(kSpaces);
    if (first == std::string_view::npos) {
        return std::nullopt;
    }
    text = text.substr(first, text.find_last_not_of(kSpaces) - first + 1);
    int value = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so "12x" gives 12 but leaves `end`
    // short of the text's end and is refused. "40000" parses whole and fails the upper limit
    // instead.
    if (error != std::errc{} || end != text.data() + text.size() || value < 0 ||
        value > kDelayMax) {
        return std::nullopt;
    }
    return value;
}

} // namespace

CActivatePage::CActivatePage(WizardContext& context)
    : CSkinPropertyPage(IDD_ACTIVATE_PAGE), context_(context) {}

BOOL CActivatePage::OnInitDialog() {
    ShowValues();
    // A new macro starts with 0 in the delay control whatever the field holds; the field itself
    // catches up when the page is left.
    if (context_.Mode() == kWizardCreating) {
        ApplyMode(IDC_MODE_ACTIVATE);
        ::SetDlgItemTextA(Handle(), IDC_DELAY, "0");
    }
    ::SendMessageA(Item(IDC_DELAY_SPIN), UDM_SETRANGE32, 0, kDelayMax);
    return TRUE;
}

// The mode follows what the page holds, so an edited macro opens on the way it was set up.
bool CActivatePage::OnSetActive() {
    PropSheet_SetWizButtons(Sheet(), PSWIZB_BACK | PSWIZB_NEXT);
    const bool hasTitle = !windowTitle.empty();
    const bool hasProgram = !program.empty();
    // With neither a title nor a program, as for a new macro, the last branch picks plain
    // activation.
    if (hasTitle && hasProgram) {
        ApplyMode(IDC_MODE_LAUNCH_ACTIVATE);
    } else if (hasProgram) {
        ApplyMode(IDC_MODE_LAUNCH);
    } else {
        ApplyMode(IDC_MODE_ACTIVATE);
    }
    return true;
}

bool CActivatePage::OnCommand(int id, int code) {
    switch (id) {
    case IDC_MODE_ACTIVATE:
    case IDC_MODE_LAUNCH_ACTIVATE:
    case IDC_MODE_LAUNCH:
        if (code == BN_CLICKED) {
            ApplyMode(id);
        }
        return true;
    case IDC_BROWSE:
        BrowseActivateProgram(Handle());
        return true;
    default:
        return false;
    }
}

LRESULT CActivatePage::OnWizardNext() {
    ReadTexts();
    // The delay is checked before anything is cleared, so a refused number leaves the user's
    // program, parameters and folder in place.
    if (!ReadDelay()) {
        return -1;
    }
    // Leftover program text would make OnSetActive choose a launching mode when the user returns,
    // so plain activation drops it from the fields and the controls.
    if (mode == IDC_MODE_ACTIVATE) {
        program.clear();
        parameters.clear();
        folder.clear();
        delay = 0;
        ShowValues();
    }
    // The trial is offered only once the texts are complete, because CheckForMode also fills in
    // the folder that TestLaunch uses.
    if (!CheckForMode() || !TestLaunch()) {
        return -1;
    }
    return IDD_MACRO_PAGE;
}

// What the page holds on the way back is what its mode uses, so coming back shows the same mode.
LRESULT CActivatePage::OnWizardBack() {
    ReadTexts();
    // Going back never blocks on a bad delay: text that does not parse is ignored and the last
    // good value stays.
    if (const auto typed = ParseDelay(ControlText(Item(IDC_DELAY)))) {
        delay = *typed;
    }
    if (mode == IDC_MODE_ACTIVATE) {
        program.clear();
        parameters.clear();
        folder.clear();
    } else if (mode == IDC_MODE_LAUNCH) {
        windowTitle.clear();
    }
    return context_.GoBackToTriggerValuePage();
}

void CActivatePage::ApplyMode(int chosen) {
    mode = chosen;
    ApplyActivateMode(Handle(), chosen);
}

void CActivatePage::ReadTexts() {
    windowTitle = ControlText(Item(IDC_ACTIVATE_TITLE));
    program = ControlText(Item(IDC_PROGRAM));
    parameters = ControlText(Item(IDC_PARAMETERS));
    folder = ControlText(Item(IDC_FOLDER));
}

bool CActivatePage::ReadDelay() {
    const HWND field = Item(IDC_DELAY);
    // The field changes only on valid text; otherwise the message is shown and the focus returns
    // to the delay control.
    if (const auto typed = ParseDelay(ControlText(field))) {
        delay = *typed;
        return true;
    }
    ProgramMessageBox(Handle(),
                      "Please enter an integer between 0 and " + std::to_string(kDelayMax) + ".",
                      MB_OK | MB_ICONEXCLAMATION);
    ::SendMessageA(Handle(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(field), TRUE);
    return false;
}

void CActivatePage::ShowValues() {
    ::SetDlgItemTextA(Handle(), IDC_ACTIVATE_TITLE, windowTitle.c_str());
    ::SetDlgItemTextA(Handle(), IDC_PROGRAM, program.c_str());
    ::SetDlgItemTextA(Handle(), IDC_PARAMETERS, parameters.c_str());
    ::SetDlgItemTextA(Handle(), IDC_FOLDER, folder.c_str());
    ::SetDlgItemTextA(Handle(), IDC_DELAY, std::to_string(delay).c_str());
}

// The texts the mode needs; false, with the reason shown, when one is missing.
bool CActivatePage::CheckForMode() {
    if (mode != IDC_MODE_LAUNCH && windowTitle.empty()) {
        ErrorBox(Handle(), "Please enter the Window Title of the window to activate.");
        return false;
    }
    if (mode == IDC_MODE_ACTIVATE) {
        return true;
    }
    // A launch without activation must not carry a title, since both the trial and OnSetActive
    // would take it as a window to activate.
    if (mode == IDC_MODE_LAUNCH) {
        windowTitle.clear();
    }
    if (program.empty()) {
        ErrorBox(Handle(), "Please enter the Program Filename to launch.");
        return false;
    }
    // A folder left blank becomes the program's own; one the user typed is kept.
    if (folder.empty()) {
        folder = FolderOf(program);
    }
    ShowValues();
    return true;
}

// Offers to try the settings now; false when the try failed and the user stays to correct them.
bool CActivatePage::TestLaunch() {
    std::string question;
    switch (mode) {
    case IDC_MODE_ACTIVATE:
        question = "Would you like to activate the window named " + windowTitle + " now?";
        break;
    case IDC_MODE_LAUNCH_ACTIVATE:
        question = "Would you like to launch and activate " + program + " now?";
        break;
    default:
        question = "Would you like to launch " + program + " now?";
        break;
    }
    // Declining the trial counts as success, so the wizard moves on with untested settings.
    if (ProgramMessageBox(Handle(), question, MB_YESNO) != IDYES) {
        return true;
    }
    // The delay plays no part in the trial; the mode shows only through which texts are empty.
    const ActivateOutcome outcome =
        ActivateOrLaunch(Handle(), windowTitle, program, parameters, folder);
    const std::string name(kProgramName);
    switch (outcome.result) {
    case kActivateWindowNotFound:
        // A failed trial is not final: Yes accepts the macro anyway, for instance when the window
        // is simply not open now.
        return ProgramMessageBox(Handle(),
                                 name + " could not locate the window named " + windowTitle +
                                     ".  Would you like to go ahead and create the macro?",
                                 MB_YESNO | MB_ICONERROR) == IDYES;
    case kActivateLaunchFailed:
        return ProgramMessageBox(Handle(),
                                 name + " could not load " + program +
                                     ".  Would you like to go ahead and create the macro?",
                                 MB_YESNO | MB_ICONERROR) == IDYES;
    case kActivateDone:
        // Only an outcome that carries a process handle has something to wait for. The wait blocks
        // the wizard, which is why it has a limit.
        if (outcome.process) {
            ::WaitForInputIdle(outcome.process.get(), kInputIdleMs);
        }
        ::Sleep(kSettleMs);
        ::SetForegroundWindow(Sheet());
        return true;
    default:
        return true;
    }
}

} // namespace tessaly
