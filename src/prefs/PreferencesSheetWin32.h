// The "Preferences" sheet: its four pages over one copy of the settings, and the one commit each
// OK runs before the pages are told, so that a refused value keeps the sheet open on its page.
#pragma once

#include "../ui/SkinPropertySheetWin32.h"
#include "ColorPageWin32.h"
#include "MacroTypePageWin32.h"
#include "PreferencesCommit.h"
#include "ProgramPageWin32.h"
#include "RecordingPageWin32.h"

#include <string>

namespace tessaly {

// What the sheet needs of the main window.
class PreferencesHost {
  public:
    virtual ~PreferencesHost() = default;
    virtual const Settings& CurrentSettings() const = 0;
    // What a stop or enable/disable key is checked against.
    virtual HotKeyScope HotKeys() const = 0;
    // The application profile that keeps the show-once switches.
    virtual std::string ProfilePath() const = 0;
    // Takes accepted settings into use at once (OK and Apply); what it has to say about them is
    // shown over `shownOver`.
    virtual void ApplyPreferences(Settings after, HWND shownOver) = 0;
};

class CPreferencesSheet : public CSkinPropertySheet {
  public:
    CPreferencesSheet(PreferencesHost& host, const LanguageServices& services);

    // Shows the sheet on the current settings; every OK or Apply that passes the checks hands
    // the settings after to the host. True when the sheet closed with OK.
    bool Show(HWND owner);

  protected:
    bool OnCommand(int id, int code) override;

  private:
    // Reads every shown page, checks the values once and hands them to the host; false, with the
    // reason shown and the page to correct in front, when they are refused.
    bool Commit();

    PreferencesHost& host_;
    PreferencesPages values_;
    CMacroTypePage typePage_{values_};
    CRecordingPage recordingPage_{values_};
    CProgramPage programPage_;
    CColorPage colorPage_;
};

} // namespace tessaly
