// The Macro Wizard's last page: the macro's description and whether it is secure.
#pragma once

#include "../ui/SkinPropertySheetWin32.h"
#include "WizardContext.h"

#include <string>

namespace tessaly {

class CDescPage : public CSkinPropertyPage {
  public:
    // The context must outlive the page.
    explicit CDescPage(WizardContext& context);

    std::string description;
    // 1 for a secure macro, which the password guards.
    int secure = 0;

  protected:
    BOOL OnInitDialog() override;
    bool OnSetActive() override;
    LRESULT OnWizardBack() override;
    bool OnWizardFinish() override;

  private:
    WizardContext& context_;
};

} // namespace tessaly
