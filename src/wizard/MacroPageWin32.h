// "Record a macro": the wizard's page that records a keystroke macro's events and sets how it
// plays back (speed, progress window, repeats).
#pragma once

#include "../store/MacroRecord.h"
#include "../system/HandlesWin32.h"
#include "../system/Settings.h"
#include "../ui/RecordingWin32.h"
#include "../ui/SkinPropertySheetWin32.h"
#include "WizardContext.h"

#include <string>

namespace tessaly {

class CMacroPage : public CSkinPropertyPage, public RecordingTarget {
  public:
    // `settings` gives a new macro's recording options.
    CMacroPage(WizardContext& wizard, RecordingHost& host, const Settings& settings);

    EventList events;
    std::string macroText;
    int recordKeyboard = 1;
    int recordMouse = 1;
    PlaybackOptions playback;

    HWND RecordingWindow() const override;
    void RecordingEnded() override;

  protected:
    BOOL OnInitDialog() override;
    bool OnCommand(int id, int code) override;
    bool OnSetActive() override;
    LRESULT OnWizardNext() override;
    LRESULT OnWizardBack() override;

  private:
    void ShowMembers();
    void ReadControls();
    void ShowRepeatSummary();
    void UpdateWizardButtons();
    void Record();
    void Clear();
    void EditText();
    void EditRepeat();

    WizardContext& wizard_;
    RecordingHost& host_;
    const Settings& settings_;
    UniqueFont labelFont_;
    UniqueFont recordFont_;
    UniqueFont editFont_;
};

} // namespace tessaly
