// The "Macro Wizard": every macro is created and changed through it. Its ten pages live as long
// as the main window, so they keep their values from one run to the next except where a run
// resets them.
#pragma once

#include "../store/MacroCollection.h"
#include "../system/Settings.h"
#include "../ui/RecordingWin32.h"
#include "ActivatePageWin32.h"
#include "CmdListPageWin32.h"
#include "CreateMacroPageWin32.h"
#include "CreateMenuPageWin32.h"
#include "DescPageWin32.h"
#include "HotKeyPageWin32.h"
#include "MacroPageWin32.h"
#include "TriggerPageWin32.h"
#include "TypeAMacroPageWin32.h"
#include "Wait4WindowPageWin32.h"
#include "WizardContext.h"

#include <optional>
#include <string>

namespace tessaly {

// What the wizard needs of the main window beyond its macros.
class WizardHost : public RecordingHost {
  public:
    virtual bool SecureHidden() const = 0;
    virtual void TestMenu(const CMacroMenu& menu) = 0;
    // The macro file's full name; empty while the macros were never saved.
    virtual std::string MacroFileName() const = 0;
};

class CMacroWizard final : public WizardContext {
  public:
    CMacroWizard(WizardHost& host, const MacroCollection& macros, const Settings& settings,
                 const KeyVocabulary& vocabulary);

    // Runs the wizard for a new macro: the new row on Finish (not yet in the list), nothing on
    // Cancel. `today` is the date column's text.
    std::optional<MacroRow> AddMacro(HWND owner, const std::string& today);
    // Runs the wizard on `row` (its type and trigger kind stay); true when it was finished and
    // `row` rewritten from the pages.
    bool EditMacro(HWND owner, MacroRow& row, const std::string& today);

    int Mode() const override { return mode_; }
    const std::string& TypeText() const override { return typeText_; }
    void SetTypeText(std::string text) override { typeText_ = std::move(text); }
    LRESULT GoToContentPage() override;
    LRESULT GoBackToTriggerValuePage() override;
    bool HasActivation() const override;
    const MacroCollection& Macros() const override { return macros_; }
    bool SecureHidden() const override { return host_.SecureHidden(); }
    const KeyVocabulary& Vocabulary() const override { return vocabulary_; }
    void TestMenu(const CMacroMenu& menu) override { host_.TestMenu(menu); }
    std::string MacroFileName() const override { return host_.MacroFileName(); }

  private:
    void ResetForNewMacro();
    void LoadForEdit(const MacroRow& row);
    void AddContentPagesForEdit(CPropertySheet& sheet, const CMacroRecord& record);
    std::string TriggerOfChoice() const;
    // The content of a keystroke macro from the activate and recording pages.
    CMacroEvents EventsFromPages() const;
    // Gives `row` the content, type text, description and secure flag the pages hold.
    void WriteContent(MacroRow& row);

    WizardHost& host_;
    const MacroCollection& macros_;
    const Settings& settings_;
    const KeyVocabulary& vocabulary_;
    int mode_ = kWizardCreating;
    std::string typeText_;

    CCreateMacroPage createPage_{*this};
    CTriggerPage triggerPage_{*this};
    CHotKeyPage hotKeyPage_{*this};
    CTypeAMacroPage alphaPage_{*this};
    CWait4WindowPage windowPage_{*this};
    CCmdListPage programsPage_{*this};
    CActivatePage activatePage_{*this};
    CCreateMenuPage menuPage_{*this};
    CMacroPage macroPage_;
    CDescPage descPage_{*this};
};

} // namespace tessaly
