/*
 * Lets the user choose the hot key and limit it to one program's window. Opening the page shows
 * the stored key or offers a free one, and the two radio buttons switch the title controls on and
 * off through the Choose methods. Next reads the title and the key, checks the key within the
 * chosen scope and goes on to the content page only if it may be used.
 */
#include "HotKeyPageWin32.h"

#include "../ui/DialogWin32.h"
#include "HotKeyCheckWin32.h"

namespace tessaly {

CHotKeyPage::CHotKeyPage(WizardContext& context) : CTriggerValuePage(IDD_HOTKEY_PAGE, context) {}

BOOL CHotKeyPage::OnInitDialog() {
    const WizardContext& context = Context();
    if (!hotKeyText.empty()) {
        WriteHotKeyControl(HotKeyControl(), context.Vocabulary().ParseHotKeyText(hotKeyText));
    } else {
        hotKeyText = OfferFreeHotKey(HotKeyControl(), context.HotKeys());
    }
    if (context.Mode() == kWizardCreating) {
        programTitle.clear();
    } else {
        // The title is remembered before the user can edit it, so KeepsOwnKey can compare the two
        // on Next.
        startingProgramTitle = programTitle;
    }
    ::SetDlgItemTextA(Handle(), IDC_WINDOW_TITLE, programTitle.c_str());
    if (programTitle.empty()) {
        ::CheckRadioButton(Handle(), IDC_ANY_PROGRAM, IDC_SPECIFIC_PROGRAM, IDC_ANY_PROGRAM);
        // CheckRadioButton sends no click notification, so the matching method is called directly
        // to set the flag and the controls.
        ChooseAnyProgram();
    } else {
        ::CheckRadioButton(Handle(), IDC_ANY_PROGRAM, IDC_SPECIFIC_PROGRAM, IDC_SPECIFIC_PROGRAM);
        ChooseSpecificProgram();
    }
    // A Program macro launches its programs whatever window is in front.
    if (ContentKindOfTypeText(context.TypeText()) == ContentKind::Programs) {
        // This must come after the choice above, since ChooseSpecificProgram enables the title
        // controls again.
        for (const int id :
             {IDC_ANY_PROGRAM, IDC_SPECIFIC_PROGRAM, IDC_WINDOW_TITLE, IDC_WINDOW_TITLE_LABEL}) {
            ::EnableWindow(Item(id), FALSE);
        }
    }
    return TRUE;
}

bool CHotKeyPage::OnCommand(int id, int code) {
    if (code != BN_CLICKED) {
        return false;
    }
    if (id == IDC_ANY_PROGRAM) {
        ChooseAnyProgram();
        return true;
    }
    if (id == IDC_SPECIFIC_PROGRAM) {
        ChooseSpecificProgram();
        return true;
    }
    return false;
}

void CHotKeyPage::ChooseAnyProgram() {
    // The typed title is discarded, so switching back to a specific program starts with an empty
    // field.
    programTitle.clear();
    ::SetDlgItemTextA(Handle(), IDC_WINDOW_TITLE, "");
    ::EnableWindow(Item(IDC_WINDOW_TITLE_LABEL), FALSE);
    ::EnableWindow(Item(IDC_WINDOW_TITLE), FALSE);
    anyProgram = 1;
    ::InvalidateRect(Item(IDC_WINDOW_TITLE), nullptr, TRUE);
}

void CHotKeyPage::ChooseSpecificProgram() {
    ::EnableWindow(Item(IDC_WINDOW_TITLE_LABEL), TRUE);
    ::EnableWindow(Item(IDC_WINDOW_TITLE), TRUE);
    anyProgram = 0;
    ::InvalidateRect(Item(IDC_WINDOW_TITLE), nullptr, TRUE);
}

// A changed macro that keeps both its key and its program title keeps its key, although the
// check would find the key taken by the macro itself.
bool CHotKeyPage::KeepsOwnKey() const {
    // An empty key never counts as kept and goes through the normal check.
    return Context().Mode() == kWizardEditing && !hotKeyText.empty() &&
           hotKeyText == startingHotKeyText && programTitle == startingProgramTitle;
}

LRESULT CHotKeyPage::OnWizardNext() {
    programTitle = ControlText(Item(IDC_WINDOW_TITLE));
    if (anyProgram == 0 && programTitle.empty()) {
        Refuse(IDC_WINDOW_TITLE,
               "Please specify the title of the program you want this macro to work with.");
        return -1;
    }
    const HotKeyVerdict verdict =
        CheckHotKey(ReadHotKeyControl(HotKeyControl()), anyProgram != 0, Context().HotKeys());
    // The new text is stored before KeepsOwnKey compares it with the starting one. If both key and
    // title are unchanged, AcceptHotKey is not called and no refusal appears.
    hotKeyText = verdict.text;
    if (!KeepsOwnKey() && !AcceptHotKey(Handle(), verdict)) {
        return -1;
    }
    return Context().GoToContentPage();
}

} // namespace tessaly
