// The commands on the macros of the list: Add and Edit through the Macro Wizard, Delete,
// Enable/Disable, Copy, Schedule, the desktop shortcut, Export and sorting.
#pragma once

#include "../language/KeyVocabulary.h"
#include "../ui/MacroListViewWin32.h"
#include "../wizard/MacroWizardWin32.h"
#include "CommandSiteWin32.h"
#include "FileCommandsWin32.h"
#include "MacroDocument.h"
#include "SchedulerWin32.h"
#include "SecureViewWin32.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tessaly {

class CMacroCommands {
  public:
    // `programFolder` holds the libraries an exported macro carries.
    CMacroCommands(CommandSite& site, CMacroDocument& document, CMacroListView& list,
                   CFileCommands& files, CSecureView& secureView, CMacroWizard& wizard,
                   const KeyVocabulary& vocabulary, std::string programFolder);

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
    // The sibling scheduler, looked for the first time a command needs it; nothing when it is
    // not installed.
    CScheduler* Scheduler();
    // The edited macro's scheduler entry follows its new description, or is forgotten when the
    // scheduler no longer has it.
    void UpdateScheduleEntry(CMacroRecord& record, const std::string& description);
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
    std::optional<std::unique_ptr<CScheduler>> scheduler_;
};

} // namespace tessaly
