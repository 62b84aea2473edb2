// The Macro Wizard's trigger choice page, and the base of the three pages that take the chosen
// trigger's value (hot key, Alpha-Macro, window title).
#pragma once

#include "../resources/resource.h"
#include "../ui/SkinPropertySheetWin32.h"
#include "WizardContext.h"

#include <string>
#include <string_view>

namespace tessaly {

// The trigger kind (1, 2 or 3) a trigger choice stands for, and the dialog id of the page that
// takes that trigger's value; a choice of neither form counts as the hot key.
int TriggerKindOfChoice(int choice);
UINT TriggerValuePageOf(int choice);

class CTriggerPage : public CSkinPropertyPage {
  public:
    // The context must outlive the page.
    explicit CTriggerPage(WizardContext& context);

    // IDC_TRIGGER_HOTKEY, IDC_TRIGGER_ALPHA or IDC_TRIGGER_WINDOW; while a macro is changed the
    // wizard puts its trigger kind (1, 2 or 3) here instead.
    int choice = IDC_TRIGGER_HOTKEY;

  protected:
    BOOL OnInitDialog() override;
    bool OnCommand(int id, int code) override;
    bool OnSetActive() override;
    LRESULT OnWizardNext() override;

  private:
    WizardContext& context_;
};

// A trigger value page: reached from the trigger choice page while a macro is created, the first
// page while one is changed (whose trigger kind stays as it is, so there is no way back).
class CTriggerValuePage : public CSkinPropertyPage {
  public:
    // The context must outlive the page.
    CTriggerValuePage(UINT templateId, WizardContext& context);

  protected:
    bool OnSetActive() override;
    LRESULT OnWizardBack() override;

    WizardContext& Context() const { return context_; }
    // Shows `message` in a program box with the error icon and puts the focus on `controlId`.
    void Refuse(int controlId, std::string_view message);
    // Reads the edit `editId` into `value`, kept as typed; text of nothing but white space is
    // refused with `refusal`. The answer to Next.
    LRESULT NextWithText(int editId, std::string& value, std::string_view refusal);

  private:
    WizardContext& context_;
};

} // namespace tessaly
