/*
 * Carries out the editor's insert commands, each ending in at most one tag handed to the text. Run
 * answers the short commands itself and passes other numbers to RunEventDialog, whose result tells
 * the caller whether the number was known. Fixed tags go straight to the MacroTextInsertion given
 * at construction, while tags built from values pass through InsertBuilt, where the builder's
 * refusal is shown in place of an insertion.
 */
#include "EditorCommandsWin32.h"

#include "../resources/resource.h"
#include "../system/MessageBoxWin32.h"
#include "../ui/InputDlgWin32.h"

namespace tessaly {

// The class declaration repeats the size 19, so a new row changes both places. A new insert
// command also needs a case in Run or RunEventDialog, or Run returns false for it.
const CEditorCommands::Entry CEditorCommands::kEntries[19] = {
    {"Insert Recording", ID_INSERT_RECORDING},
    {"Append Recording", ID_APPEND_RECORDING},
    {"Insert Comment", ID_INSERT_COMMENT},
    {"Activate Window", ID_ACTIVATE_WINDOW},
    {"Insert Sound", ID_INSERT_SOUND},
    {"Include File", ID_INCLUDE_FILE},
    {"Insert Delay", ID_INSERT_DELAY},
    {"Insert Date/Time", ID_INSERT_DATETIME},
    {"Insert Pause", ID_INSERT_PAUSE},
    {"Insert Clipboard", ID_INSERT_CLIPBOARD},
    {"Close Window", ID_CLOSE_WINDOW},
    {"Call Macro", ID_CALL_MACRO},
    {"Call DLL", ID_CALL_DLL},
    {"Reboot", ID_REBOOT},
    {"Copy/Ren/Del File", ID_FILE_OPERATION},
    {"Send Email", ID_SEND_EMAIL},
    {"Get Email", ID_GET_EMAIL},
    {"Enter Data", ID_ENTER_DATA},
    {"Mouse Clicks", ID_MOUSE_CLICKS},
};

// Settings, context and text are kept as references, so they must outlive this object. The class
// declares shortPaths_ before tags_, so it is already constructed when the builder receives it;
// keep that order.
CEditorCommands::CEditorCommands(const LanguageServices& services, const Settings& settings,
                                 const EditorContext& context, MacroTextInsertion& text)
    : settings_(settings), context_(context), text_(text), tags_(services, shortPaths_) {}

bool CEditorCommands::Run(HWND editor, int command) {
    switch (command) {
    case ID_INSERT_COMMENT:
        InsertBuilt(editor, tags_.Comment({}), Placement::ReplaceSelection);
        return true;
    case ID_INSERT_CLIPBOARD:
        // Shift+Insert pastes in every program.
        text_.Insert("<Shift Down><Insert><Shift Up>", Placement::ReplaceSelection);
        return true;
    case ID_CLOSE_WINDOW:
        text_.Insert("<Alt Down><F4><Alt Up>", Placement::ReplaceSelection);
        return true;
    case ID_GET_EMAIL:
        GetEmail(editor);
        return true;
    case ID_ENTER_DATA:
        EnterData(editor);
        return true;
    default:
        return RunEventDialog(editor, command);
    }
}

// The mailbox is checked with the settings of the moment it plays, so missing ones are only
// pointed out.
void CEditorCommands::GetEmail(HWND editor) {
    // Neither note stops the command: the tag goes in after them. With both the server and the
    // user id empty, two boxes appear in turn.
    if (settings_.emailServer.empty()) {
        ProgramMessageBox(editor,
                          "Please note that you have not specified an email server yet.  Click on "
                          "File..Preferences..Program to do this.  Your emails will not be sent "
                          "until you do this.",
                          MB_OK | MB_ICONINFORMATION);
    }
    if (settings_.emailUserId.empty() || settings_.emailPwd.empty()) {
        ProgramMessageBox(editor,
                          "Please note that you have not specified an email user id or password.  "
                          "Click on File..Preferences..Program to do this.  Your emails will not "
                          "be sent until you do this.",
                          MB_OK | MB_ICONINFORMATION);
    }
    text_.Insert("<GetEmail>", Placement::ReplaceSelection);
}

void CEditorCommands::EnterData(HWND editor) {
    CInputDlg dialog;
    dialog.caption = "What kind of data will be typed at this point in the macro?";
    dialog.prompt = "Enter a label that reminds you of what will be typed at this point";
    // Cancelling leaves the text untouched. The label is not checked here; the builder judges it
    // and InsertBuilt shows a refusal.
    if (dialog.DoModal(editor) != IDOK) {
        return;
    }
    InsertBuilt(editor, tags_.EnterData(dialog.result), Placement::ReplaceSelection);
}

void CEditorCommands::InsertBuilt(HWND editor, const CommandTag& tag, Placement placement) {
    // A refused tag leaves the text and its selection as they were.
    if (!tag.ok()) {
        ProgramMessageBox(editor, tag.refusal, MB_OK | MB_ICONERROR);
        return;
    }
    text_.Insert(tag.text, placement);
}

} // namespace tessaly
