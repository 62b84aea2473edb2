/*
 * Takes the user from choosing how a macro starts to typing the value for it. One table ties each
 * radio button to its trigger kind, value page and example text, and the lookups and button states
 * come from it. The base class of the value pages sets the sheet's buttons by mode; for text
 * values it also stores what was typed and refuses blank input before asking the context for the
 * content page.
 */
#include "TriggerPageWin32.h"

#include "../system/MessageBoxWin32.h"
#include "../ui/DialogWin32.h"

#include <algorithm>
#include <array>

namespace tessaly {

namespace {

// A choice is one int that holds either a button id or a trigger kind, so the two sets of numbers
// must not overlap.
struct TriggerChoice {
    int button;
    int triggerKind; // what an edited macro's choice holds instead of the button
    UINT valuePage;
    const char* description;
};

// The hot key must stay first, because the fallback for an unknown choice takes the front entry.
constexpr std::array<TriggerChoice, 3> kTriggerChoices = {{
    {IDC_TRIGGER_HOTKEY, kTriggerHotKey, IDD_HOTKEY_PAGE,
     "For example, 'Ctrl + N' can type your name or launch your favorite program(s)."},
    {IDC_TRIGGER_ALPHA, kTriggerAlpha, IDD_ALPHA_MACRO_PAGE,
     "For example, in your word processor if you type 'jd' you can have a macro that will "
     "replace 'jd' with 'John Doe'.  This is handy when you find yourself typing the same "
     "phrase, sentence, or paragraph in a document again and again."},
    {IDC_TRIGGER_WINDOW, kTriggerWindow, IDD_WAIT_WINDOW_PAGE,
     "For example, you can have macro set up to run when a window such as 'Notepad' displays.  "
     "This is handy when you find yourself doing the same thing over and over again when you "
     "start a certain program or window."},
}};

const TriggerChoice* FindTriggerChoice(int choice) {
    const auto found = std::find_if(
        kTriggerChoices.begin(), kTriggerChoices.end(), [choice](const TriggerChoice& entry) {
            return entry.button == choice || entry.triggerKind == choice;
        });
    return found == kTriggerChoices.end() ? nullptr : &*found;
}

// Empty text counts as white space too, since the search finds no character in it.
bool IsOnlyWhiteSpace(std::string_view text) {
    return text.find_first_not_of(" \t\r\n\v\f") == std::string_view::npos;
}

// The hot key, where a choice is of neither form.
const TriggerChoice& TriggerChoiceOrHotKey(int choice) {
    const TriggerChoice* found = FindTriggerChoice(choice);
    return found ? *found : kTriggerChoices.front();
}

} // namespace

int TriggerKindOfChoice(int choice) {
    return TriggerChoiceOrHotKey(choice).triggerKind;
}

UINT TriggerValuePageOf(int choice) {
    return TriggerChoiceOrHotKey(choice).valuePage;
}

CTriggerPage::CTriggerPage(WizardContext& context)
    : CSkinPropertyPage(IDD_TRIGGER_PAGE), context_(context) {}

// The first text is shorter than the hot key's own: it stands until the user picks a way.
BOOL CTriggerPage::OnInitDialog() {
    choice = IDC_TRIGGER_HOTKEY;
    ::SetDlgItemTextA(Handle(), IDC_TRIGGER_DESCRIPTION,
                      "For example, 'Ctrl + N' can type your name.");
    return TRUE;
}

bool CTriggerPage::OnCommand(int id, int code) {
    const TriggerChoice* clicked = FindTriggerChoice(id);
    // The last test is needed because the lookup also matches trigger kinds: a command with id 2,
    // which is IDCANCEL, would otherwise be taken for the entry of kind 2.
    if (code != BN_CLICKED || !clicked || clicked->button != id) {
        return false;
    }
    choice = id;
    ::SetDlgItemTextA(Handle(), IDC_TRIGGER_DESCRIPTION, clicked->description);
    return true;
}

bool CTriggerPage::OnSetActive() {
    PropSheet_SetWizButtons(Sheet(), PSWIZB_BACK | PSWIZB_NEXT);
    const TriggerChoice* stored = FindTriggerChoice(choice);
    // Entries are compared by address, as `stored` points into this same table. The right button
    // is therefore checked whether `choice` holds a button id or a trigger kind.
    for (const TriggerChoice& entry : kTriggerChoices) {
        ::CheckDlgButton(Handle(), entry.button, stored == &entry ? BST_CHECKED : BST_UNCHECKED);
    }
    return true;
}

LRESULT CTriggerPage::OnWizardNext() {
    const TriggerChoice* stored = FindTriggerChoice(choice);
    return stored ? stored->valuePage : -1;
}

CTriggerValuePage::CTriggerValuePage(UINT templateId, WizardContext& context)
    : CSkinPropertyPage(templateId), context_(context) {}

bool CTriggerValuePage::OnSetActive() {
    PropSheet_SetWizButtons(Sheet(), context_.Mode() == kWizardEditing ? PSWIZB_NEXT
                                                                       : PSWIZB_BACK | PSWIZB_NEXT);
    return true;
}

LRESULT CTriggerValuePage::OnWizardBack() {
    // While a macro is changed, -1 keeps the sheet on this page.
    return context_.Mode() == kWizardEditing ? -1 : IDD_TRIGGER_PAGE;
}

void CTriggerValuePage::Refuse(int controlId, std::string_view message) {
    ProgramMessageBox(Handle(), message, MB_OK | MB_ICONERROR);
    ::SetFocus(Item(controlId));
}

// `value` is overwritten before the check, so it also holds a refused text: three typed spaces
// stay in it while -1 keeps the page open.
LRESULT CTriggerValuePage::NextWithText(int editId, std::string& value, std::string_view refusal) {
    value = ControlText(Item(editId));
    if (IsOnlyWhiteSpace(value)) {
        Refuse(editId, refusal);
        return -1;
    }
    return context_.GoToContentPage();
}

} // namespace tessaly
