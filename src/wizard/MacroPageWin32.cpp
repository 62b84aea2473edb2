/*
 * Fills the recording page of the wizard and turns its controls into the events, text and playback
 * options of a macro. The public members hold the page's values: the wizard sets them before the
 * sheet opens, ShowMembers puts the simple ones on the controls, and ReadControls brings them back
 * before a recording starts and when the page is left. Recording goes through the host, and
 * RecordingEnded brings the page back to rest. The editor and the repeat dialog work on copies
 * that are taken over only on OK.
 */
#include "MacroPageWin32.h"

#include "../editor/EditMacroDlgWin32.h"
#include "../playback/PlaybackEngine.h"
#include "../resources/resource.h"
#include "../system/MessageBoxWin32.h"
#include "../ui/DialogWin32.h"
#include "../ui/PlaybackControlsWin32.h"
#include "RepeatDlgWin32.h"

#include <commctrl.h>

namespace tessaly {

CMacroPage::CMacroPage(WizardContext& wizard, RecordingHost& host, const Settings& settings)
    : CSkinPropertyPage(IDD_MACRO_PAGE), wizard_(wizard), host_(host), settings_(settings) {}

HWND CMacroPage::RecordingWindow() const {
    return Sheet();
}

BOOL CMacroPage::OnInitDialog() {
    recordKeyboard = 1;
    recordMouse = 1;
    // Only a new macro takes these from the settings. An edited one starts with both boxes checked
    // and keeps the repeat count the wizard loaded into playback.
    if (wizard_.Mode() == kWizardCreating) {
        recordMouse = settings_.recordMouse;
        recordKeyboard = settings_.recordKeyboard;
        playback.repeatCount = settings_.repeatCount;
    }
    ::SetDlgItemTextA(Handle(), IDC_STOP_KEY_LABEL, host_.StopHotKeyText().c_str());
    // A control uses its font without owning it, so the bold fonts are kept in members for as long
    // as the page may draw with them.
    labelFont_ = MakeBold(Item(IDC_STOP_KEY_LABEL));
    recordFont_ = MakeBold(Item(IDC_RECORD));
    editFont_ = MakeBold(Item(IDC_RECORD_CREATE_EDIT));
    // The slider is set up before ShowMembers puts the speed on it.
    InitSpeedSlider(Handle());
    ShowMembers();
    ShowRepeatSummary();
    return TRUE;
}

void CMacroPage::ShowMembers() {
    SetChecked(Handle(), IDC_RECORD_KEYBOARD, recordKeyboard != 0);
    SetChecked(Handle(), IDC_RECORD_MOUSE, recordMouse != 0);
    SetChecked(Handle(), IDC_SHOW_PROGRESS, playback.showProgress != 0);
    ShowSpeed(Handle(), playback.speed);
}

// The repeat values are not read here, because EditRepeat writes them straight into playback.
void CMacroPage::ReadControls() {
    recordKeyboard = IsChecked(Handle(), IDC_RECORD_KEYBOARD) ? 1 : 0;
    recordMouse = IsChecked(Handle(), IDC_RECORD_MOUSE) ? 1 : 0;
    playback.showProgress = IsChecked(Handle(), IDC_SHOW_PROGRESS) ? 1 : 0;
    playback.speed = ReadSpeed(Handle());
}

void CMacroPage::ShowRepeatSummary() {
    const std::string summary =
        RepeatSummaryText(playback.repeatType, playback.repeatCount, playback.repeatHours,
                          playback.repeatMinutes, playback.repeatSeconds);
    ::SetDlgItemTextA(Handle(), IDC_REPEAT_SUMMARY, summary.c_str());
}

// A new macro needs something recorded before it can go on; an edited one may keep its events
// as they are. A macro that activates a program may go either way.
void CMacroPage::UpdateWizardButtons() {
    DWORD buttons = PSWIZB_BACK | PSWIZB_NEXT;
    // Example: with no events, no program and no window title, creating leaves only Back and
    // editing leaves only Next. A single recorded event enables both.
    if (events.empty() && !wizard_.HasActivation()) {
        buttons = wizard_.Mode() == kWizardCreating ? PSWIZB_BACK : PSWIZB_NEXT;
    }
    PropSheet_SetWizButtons(Sheet(), buttons);
}

bool CMacroPage::OnSetActive() {
    // Worked out again at each visit, since the activate page may have changed the answer of
    // HasActivation in between.
    UpdateWizardButtons();
    ::EnableWindow(Item(IDC_RECORD), TRUE);
    ::EnableWindow(Item(IDC_RECORD_CLEAR), events.empty() ? FALSE : TRUE);
    return true;
}

bool CMacroPage::OnCommand(int id, int code) {
    if (code != BN_CLICKED) {
        return false;
    }
    switch (id) {
    case IDC_RECORDED_SPEED:
        ApplyRecordedSpeed(Handle());
        return true;
    case IDC_RECORD:
        Record();
        return true;
    case IDC_RECORD_CLEAR:
        Clear();
        return true;
    case IDC_REPEAT_BUTTON:
        EditRepeat();
        return true;
    case IDC_RECORD_CREATE_EDIT:
        EditText();
        return true;
    default:
        return false;
    }
}

void CMacroPage::Record() {
    ReadControls();
    // Checked before the events are cleared, so a refused start keeps the earlier recording.
    if (recordKeyboard == 0 && recordMouse == 0) {
        ErrorBox(Handle(), "Please check the types of events to record, keyboard and/or mouse.");
        return;
    }
    events.clear();
    if (!host_.StartRecording(*this, events, recordKeyboard != 0, recordMouse != 0)) {
        ErrorBox(Handle(), "Unable to set the hook.");
        return;
    }
    // These buttons would change the events or start a second recording while one is running.
    // RecordingEnded enables them again, Clear only if there are events.
    for (const int id : {IDC_RECORD, IDC_RECORD_CLEAR, IDC_RECORD_CREATE_EDIT}) {
        ::EnableWindow(Item(id), FALSE);
    }
}

void CMacroPage::RecordingEnded() {
    ::EnableWindow(Item(IDC_RECORD), TRUE);
    ::EnableWindow(Item(IDC_RECORD_CREATE_EDIT), TRUE);
    ::EnableWindow(Item(IDC_RECORD_CLEAR), events.empty() ? FALSE : TRUE);
    UpdateWizardButtons();
}

void CMacroPage::Clear() {
    events.clear();
    // The text goes into the record together with the events, so both are emptied.
    macroText.clear();
    ::EnableWindow(Item(IDC_RECORD_CLEAR), FALSE);
    if (!wizard_.HasActivation()) {
        PropSheet_SetWizButtons(Sheet(), PSWIZB_BACK);
    }
}

void CMacroPage::EditText() {
    // The classifier and the services are locals the editor can use throughout, as DoModal returns
    // before they are destroyed.
    const StandardMessageClassifier classifier;
    const LanguageServices services{wizard_.Vocabulary(), classifier};
    const EditorContext context{wizard_.Macros(), wizard_.SecureHidden(), wizard_.MacroFileName()};
    CEditMacroDlg editor(services, settings_, host_, context);
    editor.events = events;
    editor.macroText = macroText;
    if (editor.DoModal(Sheet()) != IDOK) {
        return;
    }
    // Reached only on OK; after a cancel the page still has its own events and text.
    events = std::move(editor.events);
    macroText = std::move(editor.macroText);
    ::EnableWindow(Item(IDC_RECORD_CLEAR), events.empty() ? FALSE : TRUE);
    UpdateWizardButtons();
}

void CMacroPage::EditRepeat() {
    CRepeatDlg dialog(host_.StopHotKeyText(), host_.ProfilePath());
    dialog.repeatType = playback.repeatType;
    dialog.repeatCount = playback.repeatCount;
    dialog.repeatHours = playback.repeatHours;
    dialog.repeatMinutes = playback.repeatMinutes;
    dialog.repeatSeconds = playback.repeatSeconds;
    if (dialog.DoModal(Handle()) != IDOK) {
        return;
    }
    playback.repeatType = dialog.repeatType;
    playback.repeatCount = dialog.repeatCount;
    playback.repeatHours = dialog.repeatHours;
    playback.repeatMinutes = dialog.repeatMinutes;
    playback.repeatSeconds = dialog.repeatSeconds;
    ShowRepeatSummary();
}

LRESULT CMacroPage::OnWizardNext() {
    // Unchecked or moved controls reach the members only here, so they must be read before the
    // page is left.
    ReadControls();
    return 0;
}

LRESULT CMacroPage::OnWizardBack() {
    ReadControls();
    // The result is the page to go to. With a program or window title set, that is the activate
    // page; otherwise it is the page where the trigger's value was entered.
    return wizard_.HasActivation() ? IDD_ACTIVATE_PAGE : wizard_.GoBackToTriggerValuePage();
}

} // namespace tessaly
