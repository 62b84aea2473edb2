// The Macro Wizard's window title page: the (partial) title of the window whose appearance starts
// the macro.
#pragma once

#include "TriggerPageWin32.h"

#include <string>

namespace tessaly {

class CWait4WindowPage : public CTriggerValuePage {
  public:
    // The context must outlive the page.
    explicit CWait4WindowPage(WizardContext& context);

    std::string windowTitle;

  protected:
    BOOL OnInitDialog() override;
    LRESULT OnWizardNext() override;
};

} // namespace tessaly
