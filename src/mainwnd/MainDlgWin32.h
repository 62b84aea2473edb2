// The main window: the macro list of the current file, the program's menu, and the window that
// hot keys, timers and the hook libraries talk to. Showing it means editing; hiding it arms the
// triggers. It routes commands, menus, the tray and the program's lifetime to the parts that do
// the work: the document, the list, the trigger arming, the playback and the recording.
#pragma once

#include "../language/KeyVocabulary.h"
#include "../playback/PlaybackEngine.h"
#include "../prefs/PreferencesSheetWin32.h"
#include "../skins/SkinEngineWin32.h"
#include "../system/CommandLine.h"
#include "../system/HookLibrariesWin32.h"
#include "../system/InstanceWin32.h"
#include "../system/KeyNamesWin32.h"
#include "../system/Settings.h"
#include "../system/SettingsRegistryWin32.h"
#include "../triggers/HotKeys.h"
#include "../ui/MacroListViewWin32.h"
#include "../ui/PopupMenuWin32.h"
#include "../ui/SkinDialogWin32.h"
#include "../wizard/MacroWizardWin32.h"
#include "CommandSiteWin32.h"
#include "FileCommandsWin32.h"
#include "MacroCommandsWin32.h"
#include "MacroDocument.h"
#include "PlaybackHostWin32.h"
#include "RecordingSessionWin32.h"
#include "RowButtonsWin32.h"
#include "ScheduledTask.h"
#include "SecureViewWin32.h"
#include "TrayIconWin32.h"
#include "TriggerArmingWin32.h"
#include "TriggerDispatchWin32.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace tessaly {

// What the application gives its main window: the start's command line and the objects that
// make it the running instance.
struct MainWindowStart {
    StartRequest request;
    RunningInstance* instance = nullptr;
    std::string programFolder; // ends in a separator
    std::string helpFolder;
    // Under HKEY_CURRENT_USER; tests use a key of their own.
    std::string settingsKeyPath = std::string(kSettingsKeyPath);
    // The Task Scheduler's folder of the macros' tasks, used when the sibling scheduler is not
    // installed; tests use a folder of their own. Empty: the Task Scheduler is not used.
    std::wstring taskFolder = kTaskFolder;
};

class CMainDlg final : public CSkinDialog,
                       private CommandSite,
                       private PlaybackProgram,
                       private WizardHost,
                       private PreferencesHost {
  public:
    explicit CMainDlg(MainWindowStart start);
    ~CMainDlg() override;

    // Opens a macro file in place of the current one (the hand-off, Open, dropped files). Only
    // names with the extension ".tsy" are opened; the current macros are dropped unsaved.
    void OpenMacroFile(const std::string& fileName);
    // Hides the program's windows and arms the triggers.
    void ActivateHotKeysAndHide();
    // Shows the window normally and brings it to the front.
    void Restore();
    // What the tray icon shows (IDI_TRAY_SHOWN, IDI_TRAY_ARMED or IDI_TRAY_ALL_DISABLED); 0 while
    // the program has no icon.
    int TrayPicture() const { return tray_.Present() ? tray_.Picture() : 0; }
    // The last message the tray icon showed; empty for none.
    const std::string& TrayMessage() const { return tray_.Message(); }

  protected:
    BOOL OnInitDialog() override;
    bool OnCommand(int id, int code) override;
    bool OnTimer(UINT_PTR id) override;
    bool OnNotify(const NMHDR& header, LRESULT& result) override;
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) override;

  private:
    // Start-up, in the order the steps rely on each other.
    void AddAboutToSystemMenu();
    void SetIcons();
    void ReadSettings();
    void KeepWindowRectangle();
    void RouteCommands();

    // What the window shows of the document.
    void ShowMacros(size_t first) override;
    void UpdateButtons();
    void Layout(int width, int height);

    // Hot-key mode: the triggers armed while the window is hidden.
    HWND Owner() const override { return Handle(); }
    void EnterHotKeyMode() override;
    void LeaveHotKeyMode() override;
    bool RefusedWhilePlaying() const override;
    void EnableDisableAll();
    void OnTrayNotify(UINT mouseMessage);
    void OnHotKey(int id);
    void TellKeysGivenUp(const std::vector<std::string>& keys);

    void RunSelected();
    void ShowRowMenu();
    // Run mode plays one macro and ends; it saves nothing.
    bool RunMode() const { return start_.request.runTrigger.has_value(); }

    // What a playback needs of the program around it.
    void CloseMainWindow() override;
    void DispatchMacro(size_t index) override;

    // What the Macro Wizard needs of the main window.
    bool SecureHidden() const override { return secureView_.Hidden(); }
    void TestMenu(const CMacroMenu& menu) override;
    std::string MacroFileName() const override;
    bool StartRecording(RecordingTarget& target, EventList& events, bool keyboard,
                        bool mouse) override;
    std::string StopHotKeyText() const override { return settings_.macroStopHotKey; }
    std::string ProfilePath() const override;
    const Settings& CurrentSettings() const override { return settings_; }
    HotKeyScope HotKeys() const override;
    void ApplyPreferences(Settings after, HWND shownOver) override;

    // Commands of the application.
    void ToggleAutoStart();
    void ChangeSkin();
    void LiveUpdate();
    void ShowAbout();
    void OnHandOffTimer();
    void OnRunModeTimer();
    void OnSampleOfferTimer();

    // The end.
    void OnCloseRequest();
    // Saves the macros and the settings as a normal end does (nothing in run mode).
    void SaveForTheEnd();
    // Disarms everything and frees the macros.
    void Clean();

    MainWindowStart start_;
    // First of the members: every window of the program, this one included, is drawn through it.
    CSkinEngine skin_{start_.programFolder};
    RegistrySettingsBackend settingsBackend_;
    DpapiSecretProtector protector_;
    Settings settings_;
    Win32KeyNames keyNames_;
    KeyVocabulary vocabulary_;
    StandardMessageClassifier classifier_;
    LanguageServices services_{vocabulary_, classifier_};
    CHookLibraries hooks_;
    CMacroDocument document_;
    CMacroListView list_{document_.Macros()};
    CTrayIcon tray_;
    CPopupMenuOwner popupOwner_;
    CTriggerArming arming_{*this, hooks_, services_};
    // Asks whether the program holds a hot key (kHoldsHotKeyMessageName).
    const UINT holdsHotKeyMessage_ = ::RegisterWindowMessageA(kHoldsHotKeyMessageName);
    CPlaybackHost playbackHost_{*this, hooks_, tray_, settings_};
    CPlaybackEngine engine_{document_.Macros(),
                            services_,
                            {playbackHost_, playbackHost_, playbackHost_, playbackHost_, *this}};
    CRecordingSession recording_{*this, hooks_, tray_, settings_, vocabulary_};
    CSecureView secureView_{settings_, list_};
    CTriggerDispatch dispatch_{*this, document_, engine_, secureView_, popupOwner_, *this};
    CMacroWizard wizard_{*this, document_.Macros(), settings_, vocabulary_};
    CFileCommands files_{*this, document_, engine_, secureView_, vocabulary_, RunMode()};
    CMacroCommands macros_{*this,
                           document_,
                           list_,
                           files_,
                           secureView_,
                           wizard_,
                           vocabulary_,
                           start_.programFolder,
                           start_.taskFolder};
    CRowButtons buttons_{*this};
    std::map<int, std::function<void()>> commands_;
    UniqueIcon largeIcon_;
    UniqueIcon smallIcon_;
    bool closing_ = false;
};

} // namespace tessaly
