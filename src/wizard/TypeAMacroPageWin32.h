// The Macro Wizard's Alpha-Macro page: the keys whose typing starts the macro.
#pragma once

#include "TriggerPageWin32.h"

#include <string>

namespace tessaly {

class CTypeAMacroPage : public CTriggerValuePage {
  public:
    // The context must outlive the page.
    explicit CTypeAMacroPage(WizardContext& context);

    std::string keySequence;

  protected:
    BOOL OnInitDialog() override;
    LRESULT OnWizardNext() override;
};

} // namespace tessaly
