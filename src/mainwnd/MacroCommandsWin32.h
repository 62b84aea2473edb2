// The commands on the macros of the list: Add and Edit through the Macro Wizard, Delete,
// Enable/Disable, Copy, Schedule, the desktop shortcut, Export and sorting.
#pragma once

#include "../language/KeyVocabulary.h"
#include "../ui/MacroListViewWin32.h"
#include "../wizard/MacroWizardWin32.h"
#include "CommandSiteWin32.h"
#include "FileCommandsWin32.h"
#include "MacroDocument.h"
#include "ScheduleBackend.h"
#include "SecureViewWin32.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tessaly {

class CMacroCommands {
  public:
    // `programFolder` holds the libraries an exported macro carries; `taskFolder` is the Task
    // Scheduler's folder of the macros' tasks, empty to leave the Task Scheduler out.
    CMacroCommands(CommandSite& site, CMacroDocument& document, CMacroListView& list,
                   CFileCommands& files, CSecureView& secureView, CMacroWizard& wizard,
                   const KeyVocabulary& vocabulary, std::string programFolder,
                   std::wstring taskFolder);

    // The selected row; without one the user is told `complaint` in the error box.
    std::optional<size_t> SelectedMacro(std::string_view complaint) const;

    void Add();
    void Edit();
    void Delete();
    void EnableDisable();
    void Copy();
    void Schedule();
    void CreateDesktopShortcut();
    void Export();
    // The new order is the collection's order from now on, and the file is saved in it.
    void SortByColumn(int column);

  private:
    // The keeper of the schedules, looked for the first time a command needs it: the sibling
    // scheduler when it is installed, else the Task Scheduler; nothing when neither answers.
    ScheduleBackend* Scheduler();
    // The edited macro's schedule entry follows its new description, or is forgotten when the
    // scheduler no longer has it.
    void UpdateScheduleEntry(CMacroRecord& record, const std::string& description);
    // What a schedule entry of the macro of `trigger` runs.
    ScheduleEntry EntryFor(const std::string& trigger, const std::string& description) const;
    // The run-mode tail that plays the macro of `trigger` from the saved file.
    std::string RunTail(const std::string& trigger) const;

    CommandSite& site_;
    CMacroDocument& document_;
    CMacroListView& list_;
    CFileCommands& files_;
    CSecureView& secureView_;
    CMacroWizard& wizard_;
    const KeyVocabulary& vocabulary_;
    std::string programFolder_;
    std::wstring taskFolder_;
    std::optional<std::unique_ptr<ScheduleBackend>> scheduler_;
};

} // namespace tessaly
