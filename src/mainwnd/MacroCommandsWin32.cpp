/*
 * Runs the list's macro commands. Those that act on one macro take the selected row number, use it
 * directly as the index into the collection, and stop when nothing is selected or the user
 * declines a question. Commands that add, replace, remove or reorder macros first leave hot-key
 * mode, then change the collection, then have the site show it again. Schedules are reached
 * through Scheduler(), which finds its backend once and keeps it; the id of a macro's schedule is
 * stored in its own record, where zero means none.
 */
#include "MacroCommandsWin32.h"

#include "../playback/ExportedExecutable.h"
#include "../resources/resource.h"
#include "../system/CommandLine.h"
#include "../system/ExportWin32.h"
#include "../system/MessageBoxWin32.h"
#include "../system/ProgramPathsWin32.h"
#include "../system/ShellOpenWin32.h"
#include "../system/WideTextWin32.h"
#include "../ui/FileDialogsWin32.h"
#include "../wizard/NewHotKeyDlgWin32.h"
#include "../wizard/ScheduleDlgWin32.h"
#include "../wizard/ScheduleTriggerDlgWin32.h"
#include "SchedulerWin32.h"
#include "ShellIntegrationWin32.h"
#include "TaskSchedulerWin32.h"

namespace tessaly {
namespace {

// "Schedule a Macro": what happens to the schedule of a macro that has one.
ScheduleChoice AskScheduleChoice(HWND owner) {
    // The dialog ends with the id of the button pressed, so any other result, such as Cancel,
    // falls to the default and leaves the schedule alone.
    switch (CScheduleDlg().DoModal(owner)) {
    case IDC_SCHEDULE_NEW:
        return ScheduleChoice::Replace;
    case IDC_SCHEDULE_EDIT:
        return ScheduleChoice::Edit;
    case IDC_SCHEDULE_DELETE:
        return ScheduleChoice::Delete;
    default:
        return ScheduleChoice::Close;
    }
}

} // namespace

CMacroCommands::CMacroCommands(CommandSite& site, CMacroDocument& document, CMacroListView& list,
                               CFileCommands& files, CSecureView& secureView, CMacroWizard& wizard,
                               const KeyVocabulary& vocabulary, std::string programFolder,
                               std::wstring taskFolder)
    : site_(site), document_(document), list_(list), files_(files), secureView_(secureView),
      wizard_(wizard), vocabulary_(vocabulary), programFolder_(std::move(programFolder)),
      taskFolder_(std::move(taskFolder)) {}

std::optional<size_t> CMacroCommands::SelectedMacro(std::string_view complaint) const {
    const std::optional<size_t> row = list_.Selected();
    if (!row) {
        ErrorBox(site_.Owner(), complaint);
    }
    return row;
}

// Playback is checked before the wizard opens, so the user does not fill in a macro that would
// then be refused. Append returns the new macro's index, which is passed on so the list can show
// that row.
void CMacroCommands::Add() {
    if (site_.RefusedWhilePlaying()) {
        return;
    }
    std::optional<MacroRow> row = wizard_.AddMacro(site_.Owner(), TodayDateText());
    if (row) {
        site_.LeaveHotKeyMode();
        const size_t index = document_.Macros().Append(std::move(*row));
        site_.ShowMacros(index);
        files_.SaveMacroFile();
    }
}

void CMacroCommands::Edit() {
    const std::optional<size_t> selected = SelectedMacro("Please select a macro to edit.");
    // The order of these tests matters: the selection must be known before the row is read, and
    // the secure check needs that row.
    if (!selected || !secureView_.MayChange(site_.Owner(), document_.Macros().Row(*selected)) ||
        site_.RefusedWhilePlaying()) {
        return;
    }
    // The wizard works on a copy, so cancelling it leaves the collection as it was.
    MacroRow edited = document_.Macros().Row(*selected);
    if (wizard_.EditMacro(site_.Owner(), edited, TodayDateText())) {
        site_.LeaveHotKeyMode();
        // This has to come before Replace: it may give the record another schedule id, and the
        // copy is moved into the collection right after.
        UpdateScheduleEntry(edited.record, edited.description);
        document_.Macros().Replace(*selected, std::move(edited));
        site_.ShowMacros(*selected);
        files_.SaveMacroFile();
    }
}

void CMacroCommands::Delete() {
    const std::optional<size_t> row = SelectedMacro("Please select a macro to delete");
    if (!row) {
        // Size() is one past the last row, so it names no macro: with 3 macros it passes 3, while
        // the rows are 0 to 2.
        site_.ShowMacros(document_.Macros().Size());
        return;
    }
    // A secure macro cannot be deleted while secure macros are hidden. Toggle reports nothing
    // here, so Hidden() is read again to learn whether the view was really opened.
    if ((document_.Macros().Row(*row).image & kImageSecure) != 0 && secureView_.Hidden()) {
        secureView_.Toggle(site_.Owner());
        if (secureView_.Hidden()) {
            return;
        }
    }
    // Playback is checked after the question, because messages are still handled while the box is
    // open and a macro may have started meanwhile.
    if (::MessageBoxA(site_.Owner(), "Are you sure you want to delete this macro?", "Question",
                      MB_YESNO | MB_ICONQUESTION) == IDYES &&
        !site_.RefusedWhilePlaying()) {
        site_.LeaveHotKeyMode();
        // The id is read before the row goes, since it is lost with the record. Testing it against
        // zero first also avoids looking for a scheduler when the macro has no schedule.
        const long scheduleId = document_.Macros().Row(*row).record.scheduleId;
        if (scheduleId != 0 && Scheduler() != nullptr) {
            DeleteMacroSchedule(*Scheduler(), scheduleId);
        }
        // The collection and the list each drop the same row, which keeps list rows usable as
        // collection indexes.
        document_.Macros().Delete(*row);
        list_.RemoveRow(*row);
    }
    site_.ShowMacros(document_.Macros().Size());
}

void CMacroCommands::EnableDisable() {
    const std::optional<size_t> row = SelectedMacro("Please select a macro to enable/disable.");
    if (!row) {
        return;
    }
    document_.ToggleEnabled(*row);
    site_.ShowMacros(document_.Macros().Size());
}

void CMacroCommands::Copy() {
    const std::optional<size_t> row = SelectedMacro("Please select a macro to copy.");
    if (!row) {
        return;
    }
    // The dialog is given the collection and whether secure macros are hidden. Its hotKeyText is
    // read only after OK, and CopyMacro's result goes straight to ShowMacros.
    CNewHotKeyDlg newHotKey(document_.Macros(), secureView_.Hidden(), vocabulary_);
    if (newHotKey.DoModal(site_.Owner()) != IDOK) {
        return;
    }
    site_.LeaveHotKeyMode();
    site_.ShowMacros(document_.Macros().CopyMacro(*row, newHotKey.hotKeyText, TodayDateText()));
}

void CMacroCommands::Schedule() {
    if (Scheduler() == nullptr) {
        if (ProgramMessageBox(site_.Owner(),
                              "In order to schedule a macro, you will need Pellowin from Ondrevo.  "
                              "Pellowin is a FREE program from Ondrevo.  You can download it from "
                              "our web site.  Would you like to go to the Ondrevo web site now?",
                              MB_YESNOCANCEL | MB_ICONQUESTION) == IDYES) {
            OpenWebSite(site_.Owner());
        }
        return;
    }
    const std::optional<size_t> row = list_.Selected();
    if (!row) {
        ProgramMessageBox(site_.Owner(), "Please select a macro to schedule");
        return;
    }
    // The scheduled command names the macro file, so a document without a file name cannot be
    // scheduled.
    if (!files_.HasFileName("Before you schedule a macro, you must first save your macro.  Would "
                            "you like to save it now?") ||
        !secureView_.MayChange(site_.Owner(), document_.Macros().Row(*row))) {
        return;
    }
    MacroRow& macro = document_.Macros().Row(*row);
    // This is a reference, so the id that ScheduleMacro returns is written into the collection's
    // own row. The question about an existing schedule is passed as a callback, which leaves it to
    // ScheduleMacro whether to ask.
    auto& scheduleId = macro.record.scheduleId;
    scheduleId =
        ScheduleMacro(*Scheduler(), scheduleId, EntryFor(macro.TriggerText(), macro.description),
                      [this] { return AskScheduleChoice(site_.Owner()); });
}

void CMacroCommands::CreateDesktopShortcut() {
    const WaitCursor waiting;
    const std::optional<size_t> row =
        SelectedMacro("Please select a macro to create a shortcut for.");
    if (!row || !files_.HasFileName("Before you create a Desktop Shortcut, you must first save "
                                    "your macro.  Would you like to save it now?")) {
        return;
    }
    const MacroRow& macro = document_.Macros().Row(*row);
    // The macro's texts are ANSI while the file name is UTF-8, so the texts are converted to give
    // the shortcut one encoding.
    CreateMacroShortcut(site_.Owner(), {Utf8FromAnsi(macro.description),
                                        Utf8FromAnsi(macro.TriggerText()), files_.FullFileName()});
}

void CMacroCommands::Export() {
    const std::optional<size_t> row = SelectedMacro("Please select a macro to export to an EXE");
    if (!row) {
        return;
    }
    const std::optional<std::string> target = AskExportFileName(site_.Owner());
    if (!target) {
        return;
    }
    // The wait cursor starts only after the file dialog has closed, so it covers just the writing
    // of the executable.
    const WaitCursor waiting;
    ExportMacroExecutable(ProgramPath(), programFolder_, *target,
                          ExportedMacroData(document_.Macros().Row(*row)));
}

void CMacroCommands::SortByColumn(int column) {
    if (site_.RefusedWhilePlaying()) {
        return;
    }
    site_.LeaveHotKeyMode();
    document_.Macros().SortByColumn(column);
    site_.ShowMacros(0);
}

// The trigger is the macro's text (ANSI); the tail is built in UTF-8, as the file's name.
std::string CMacroCommands::RunTail(const std::string& trigger) const {
    return RunCommandTail(Utf8FromAnsi(trigger), files_.FullFileName());
}

ScheduleEntry CMacroCommands::EntryFor(const std::string& trigger,
                                       const std::string& description) const {
    return {ProgramPath(), RunTail(trigger), description};
}

ScheduleBackend* CMacroCommands::Scheduler() {
    // The optional has three states: empty means not looked for yet, holding null means looked for
    // and not found, and holding a pointer means found. A failed search is therefore not repeated
    // by later commands.
    if (!scheduler_) {
        // Lets the backend ask for a trigger without knowing the dialog or its owner window;
        // nothing is returned when the user cancels.
        const auto chooseTrigger = [this](const ScheduleTrigger& shown) {
            CScheduleTriggerDlg dialog(shown);
            return dialog.DoModal(site_.Owner()) == IDOK ? std::optional(dialog.trigger)
                                                         : std::nullopt;
        };
        scheduler_ = FirstAvailableBackend({
            [] { return std::unique_ptr<ScheduleBackend>(CScheduler::Create()); },
            [&]() -> std::unique_ptr<ScheduleBackend> {
                if (taskFolder_.empty()) {
                    return nullptr;
                }
                return CTaskScheduler::Connect(chooseTrigger, taskFolder_);
            },
        });
    }
    return scheduler_->get();
}

void CMacroCommands::UpdateScheduleEntry(CMacroRecord& record, const std::string& description) {
    if (record.scheduleId == 0 || Scheduler() == nullptr) {
        return;
    }
    // The entry is built from the edited trigger as well as the description, because the trigger
    // is part of the command the schedule runs. The returned id replaces the old one.
    record.scheduleId =
        FollowEditedMacro(*Scheduler(), record.scheduleId, EntryFor(record.trigger, description));
}

} // namespace tessaly
