// The Macro Wizard's first page: what kind of macro the user creates.
#pragma once

#include "../resources/resource.h"
#include "../system/HandlesWin32.h"
#include "../ui/SkinPropertySheetWin32.h"
#include "WizardContext.h"

namespace tessaly {

class CCreateMacroPage : public CSkinPropertyPage {
  public:
    // The context must outlive the page.
    explicit CCreateMacroPage(WizardContext& context);

    // The id of the checked type button: IDC_TYPE_PROGRAM, IDC_TYPE_RECORD, IDC_TYPE_ACTIVATE
    // or IDC_TYPE_MENU.
    int choice = IDC_TYPE_PROGRAM;
    // The user's preferred type, checked when a new macro's wizard opens.
    int defaultMacroType = IDC_TYPE_PROGRAM;

  protected:
    BOOL OnInitDialog() override;
    bool OnCommand(int id, int code) override;
    bool OnSetActive() override;
    LRESULT OnWizardNext() override;

  private:
    void MakeTypeButtonsBold();

    WizardContext& context_;
    UniqueFont boldFont_;
};

} // namespace tessaly
