// The commands that ask through an event dialog, and the tag each builds from its answers.
#include "../language/Decimal.h"
#include "../resources/resource.h"
#include "ActivateWindowDlgWin32.h"
#include "CallDllDlgWin32.h"
#include "DateTimeDlgWin32.h"
#include "EditorCommandsWin32.h"
#include "EmailEventDlgWin32.h"
#include "FileOpDlgWin32.h"
#include "IncludeDlgWin32.h"
#include "MouseClickDlgWin32.h"
#include "PauseDlgWin32.h"
#include "PickMacroDlgWin32.h"
#include "RebootDlgWin32.h"
#include "SoundDlgWin32.h"
#include "TimeDelayDlgWin32.h"

#include <optional>

namespace tessaly {
namespace {

// The rows Call Macro and Reboot pick from, as the main list shows them.
std::vector<PickMacroRow> PickRows(const EditorContext& context) {
    // A hidden secure macro keeps its row and description and loses just its trigger, so the rows
    // stay in step with the collection's. The secure mark is one bit of the image value, hence the
    // mask rather than a comparison.
    std::vector<PickMacroRow> rows;
    for (const MacroRow& row : context.macros.Rows()) {
        const bool hidden = context.secureHidden && (row.image & kImageSecure) != 0;
        rows.push_back({hidden ? std::string() : row.TriggerText(), row.description});
    }
    return rows;
}

// The result has three outcomes: nullopt when the user cancels, which inserts nothing and says
// nothing; a tag that is ok; and a tag with a refusal, which the caller passes to InsertBuilt to
// be shown. The other Ask functions follow the same pattern.
std::optional<CommandTag> AskActivate(HWND editor, const CommandTagBuilder& tags) {
    CActivateWindowDlg dialog;
    if (dialog.DoModal(editor) != IDOK) {
        return std::nullopt;
    }
    // The delay arrives as typed text and is converted for both launching modes; plain activation
    // ignores it.
    const int32_t delay = ReadDecimal(dialog.delay);
    switch (dialog.mode) {
    case IDC_MODE_ACTIVATE:
        return tags.ActivateWindow(dialog.windowTitle);
    case IDC_MODE_LAUNCH_ACTIVATE:
        return tags.LaunchAndActivate(dialog.windowTitle, dialog.program, dialog.parameters,
                                      dialog.folder, delay);
    // Any mode other than the two above builds a launch tag without a window title.
    default:
        return tags.Launch(dialog.program, dialog.parameters, dialog.folder, delay);
    }
}

std::optional<CommandTag> AskSound(HWND editor, const CommandTagBuilder& tags) {
    CSoundDlg dialog;
    if (dialog.DoModal(editor) != IDOK) {
        return std::nullopt;
    }
    // A beep takes precedence: the file name and the wait choice are then ignored.
    return dialog.beep ? tags.Beep() : tags.SoundFile(dialog.fileName, dialog.wait);
}

std::optional<CommandTag> AskFileOperation(HWND editor, const CommandTagBuilder& tags) {
    CFileOpDlg dialog;
    if (dialog.DoModal(editor) != IDOK) {
        return std::nullopt;
    }
    // Copying and renaming need both names, while deleting passes the source alone, whatever the
    // target holds.
    switch (dialog.action) {
    case IDC_FILE_COPY:
        return tags.FileCopy(dialog.source, dialog.target);
    case IDC_FILE_RENAME:
        return tags.FileRename(dialog.source, dialog.target);
    case IDC_FILE_DELETE:
        return tags.FileDelete(dialog.source);
    default:
        // No action chosen: nothing to insert.
        return std::nullopt;
    }
}

std::optional<CommandTag> AskReboot(HWND editor, const CommandTagBuilder& tags,
                                    const EditorContext& context) {
    CRebootDlg dialog;
    // The rows and the file name are the dialog's input, so they are set before DoModal.
    dialog.rows = PickRows(context);
    dialog.macroFileName = context.macroFileName;
    if (dialog.DoModal(editor) != IDOK) {
        return std::nullopt;
    }
    // Restart is the fallback: any action other than logging off or shutting down gives it. The
    // restart command is handed to the builder in all three modes.
    const RebootMode mode = dialog.action == IDC_LOGOFF     ? RebootMode::Logoff
                            : dialog.action == IDC_SHUTDOWN ? RebootMode::Shutdown
                                                            : RebootMode::Restart;
    return tags.Reboot(mode, dialog.restartCommand);
}

std::optional<CommandTag> AskEmail(HWND editor, const CommandTagBuilder& tags,
                                   const Settings& settings) {
    CEmailEventDlg dialog;
    // Set before DoModal because the dialog's OK handler uses it to decide whether to point out a
    // missing server.
    dialog.emailServer = settings.emailServer;
    if (dialog.DoModal(editor) != IDOK) {
        return std::nullopt;
    }
    // Opening the mail program takes the recipient alone; the sender, subject and body go into the
    // tag just for a message the macro sends itself.
    if (dialog.mode == IDC_EMAIL_START_PROGRAM) {
        return tags.StartEmailProgram(dialog.to);
    }
    return tags.Email({dialog.to, dialog.from, dialog.subject, dialog.body});
}

} // namespace

// Each case shows its dialog, leaves its tag in the shared optional and may change the placement;
// the insertion itself happens once, after the switch. A new command therefore needs no insertion
// code of its own, just a tag and, if the selection should survive, AfterSelection.
bool CEditorCommands::RunEventDialog(HWND editor, int command) {
    const CommandTagBuilder& tags = tags_;
    // Stays empty when the user cancels, which is how the end of the function knows there is
    // nothing to insert.
    std::optional<CommandTag> tag;
    // The commands that keep the selection put their tag after it.
    Placement placement = Placement::ReplaceSelection;
    switch (command) {
    case ID_ACTIVATE_WINDOW:
        tag = AskActivate(editor, tags);
        placement = Placement::AfterSelection;
        break;
    case ID_INSERT_SOUND:
        tag = AskSound(editor, tags);
        placement = Placement::AfterSelection;
        break;
    case ID_INCLUDE_FILE: {
        CIncludeDlg dialog;
        if (dialog.DoModal(editor) == IDOK) {
            tag = tags.Include(dialog.fileName);
        }
        placement = Placement::AfterSelection;
        break;
    }
    case ID_INSERT_DELAY: {
        CTimeDelayDlg dialog;
        // The starting value has to be in place before the dialog opens. The answer is read from
        // milliseconds, not from this field.
        dialog.value = "1";
        if (dialog.DoModal(editor) == IDOK) {
            tag = tags.Delay(dialog.milliseconds);
        }
        break;
    }
    case ID_INSERT_DATETIME: {
        CDateTimeDlg dialog;
        if (dialog.DoModal(editor) == IDOK) {
            tag = tags.Datetime(dialog.format);
        }
        placement = Placement::AfterSelection;
        break;
    }
    case ID_INSERT_PAUSE: {
        CPauseDlg dialog;
        if (dialog.DoModal(editor) == IDOK) {
            tag = tags.Pause(dialog.x, dialog.y, dialog.message);
        }
        placement = Placement::AfterSelection;
        break;
    }
    case ID_CALL_MACRO: {
        CPickMacroDlg dialog;
        // Call Macro is given the same rows as Reboot, so a hidden trigger is blank in both
        // dialogs.
        dialog.rows = PickRows(context_);
        if (dialog.DoModal(editor) == IDOK) {
            tag = tags.CallMacro(dialog.trigger, dialog.description);
        }
        break;
    }
    case ID_CALL_DLL: {
        CCallDllDlg dialog;
        if (dialog.DoModal(editor) == IDOK) {
            tag = tags.CallDll(dialog.dllFile, dialog.functionName);
        }
        break;
    }
    case ID_REBOOT:
        tag = AskReboot(editor, tags, context_);
        break;
    case ID_FILE_OPERATION:
        tag = AskFileOperation(editor, tags);
        break;
    case ID_SEND_EMAIL:
        tag = AskEmail(editor, tags, settings_);
        break;
    case ID_MOUSE_CLICKS: {
        CMouseClickDlg dialog;
        if (dialog.DoModal(editor) == IDOK) {
            tag = tags.MouseClick(dialog.click);
        }
        break;
    }
    default:
        // Returns before the insertion step: an unknown number shows no dialog and changes
        // nothing.
        return false;
    }
    // A cancelled dialog still ends in true, because the number was recognised; false is kept for
    // numbers that are no command here.
    if (tag) {
        InsertBuilt(editor, *tag, placement);
    }
    return true;
}

} // namespace tessaly
