// The wizard page "Activate a program": what a keystroke macro brings up before it plays, a
// window to activate, a program to launch, or both.
#pragma once

#include "../ui/SkinPropertySheetWin32.h"
#include "WizardContext.h"

#include <string>

namespace tessaly {

class CActivatePage : public CSkinPropertyPage {
  public:
    explicit CActivatePage(WizardContext& context);

    // The checked radio button: 1156 activate a window, 1157 launch a program and activate it,
    // 1158 launch a program.
    int mode = 1156;
    std::string windowTitle;
    std::string program;
    std::string parameters;
    std::string folder;
    // Seconds to wait after activating or launching, 0 to 32767.
    int delay = 0;

  protected:
    BOOL OnInitDialog() override;
    bool OnCommand(int id, int code) override;
    bool OnSetActive() override;
    LRESULT OnWizardNext() override;
    LRESULT OnWizardBack() override;

  private:
    void ApplyMode(int chosen);
    void ReadTexts();
    bool ReadDelay();
    void ShowValues();
    bool CheckForMode();
    bool TestLaunch();

    WizardContext& context_;
};

} // namespace tessaly
