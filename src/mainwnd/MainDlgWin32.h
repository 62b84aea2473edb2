// The main window: the macro list of the current file, the program's menu, and the window that
// hot keys, timers and the hook libraries talk to. Showing it means editing; hiding it arms the
// triggers.
#pragma once

#include "../language/KeyVocabulary.h"
#include "../playback/PlaybackEngine.h"
#include "../store/MacroCollection.h"
#include "../system/CommandLine.h"
#include "../system/HandlesWin32.h"
#include "../system/HookLibrariesWin32.h"
#include "../system/InstanceWin32.h"
#include "../system/KeyNamesWin32.h"
#include "../system/Settings.h"
#include "../system/SettingsRegistryWin32.h"
#include "../triggers/AlphaMatcher.h"
#include "../triggers/WindowTrigger.h"
#include "../ui/ProgressDlgWin32.h"
#include "../ui/SkinDialogWin32.h"
#include "../wizard/MacroWizardWin32.h"
#include "MacroMenuWin32.h"
#include "SchedulerWin32.h"
#include "TrayIconWin32.h"

#include <map>
#include <string>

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
};

// A macro to play: posted by the hot-key dispatch and the window trigger, wparam the row index.
inline constexpr UINT MSG_START_MACRO = 1041;

class CMainDlg : public CSkinDialog, private PlaybackWindow, private WizardHost {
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

  protected:
    BOOL OnInitDialog() override;
    bool OnCommand(int id, int code) override;
    bool OnTimer(UINT_PTR id) override;
    bool OnNotify(const NMHDR& header, LRESULT& result) override;
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) override;

  private:
    // Initialisation, in the order the steps rely on each other.
    void AddAboutToSystemMenu();
    void SetIcons();
    void SetUpMacroList();
    void KeepWindowRectangle();
    void ReadSettings();
    void RegisterAlwaysOnHotKeys();
    void DisableCommandsStillToCome();

    // The list and the collection.
    void ShowRows(size_t first);
    std::string CellText(size_t index, int column) const;
    void AnswerCellQuery(const NMHDR& header);
    void WidenColumns(size_t first);
    void FillRows();
    std::optional<size_t> SelectedRow() const;
    void UpdateButtons();
    void LoadButtonPictures();
    void ShowPicture(int button, int pictureId);
    void OnBlinkTimer();
    void ClearRows();
    // Appends the macros of the current file; a file that cannot be read leaves "Untitled".
    void LoadMacroFile();
    // Drops every macro: the file becomes "Untitled".
    void New();
    void UpdateTitle();
    void UpdateStatus();
    void Layout(int width, int height);

    // Saving.
    bool SaveMacroFile();
    bool SaveAs();
    void WriteSettings();

    // Hot-key mode: the triggers armed while the window is hidden.
    void EnterHotKeyMode() override;
    void LeaveHotKeyMode() override;
    void EnableDisableAll();
    bool AnyMacroEnabled() const;
    std::string WindowTitle() const;
    void ShowTrayMenu();
    void OnTrayNotify(UINT mouseMessage);
    void OnHotKey(int id);
    // The typed key sequences and the windows in front, watched in hot-key mode.
    void OnKeyReport(WPARAM key, LPARAM flags);
    void OnWindowTriggerTimer();
    // A macro's trigger fired: a Program macro opens its programs, a Menu macro shows its menu,
    // a keystroke macro is posted to the playback engine.
    void RunAsItsHotKeyWould(size_t index);
    void ShowMenuMacro(size_t index);
    // Shows row `index`'s menu; the row of the entry chosen, nothing when none was chosen or no row
    // has the entry's trigger and description.
    std::optional<size_t> AskMenuChoice(size_t index);
    void RunSelected();
    void ExportSelected();
    // The rows must not change under a playback, which works on them in place.
    bool RefusedWhilePlaying() const;
    // Run mode plays one macro and ends; it saves nothing.
    bool RunMode() const { return start_.request.runTrigger.has_value(); }

    // Commands on the macros and the file.
    void DeleteMacro();
    void EnableDisableSelected();
    void CreateDesktopShortcut();
    bool HasFileName(const char* question);
    std::string CurrentFileFullName() const;
    bool IsSecureRow(size_t index) const;
    void ToggleSecureView();
    bool AskSecurePassword();
    void CopyMacro();
    void ImportFromDialog();
    void ScheduleMacro();
    void OpenFromDialog();
    void Save();
    void SortByColumn(int column);
    void ShowRowMenu();

    // Commands of the application.
    void ToggleAutoStart();
    void LiveUpdate();
    void ShowAbout();
    void OnHandOffTimer();
    void OnRunModeTimer();
    void OnSampleOfferTimer();

    // The playback engine's side of the window.
    std::string ForegroundTitle() override;
    int64_t ClockSeconds() override;
    std::tm LocalTime() override;
    std::optional<std::string> ReadIncludeFile(const std::string& fileName) override;
    void Wait(int milliseconds) override;
    int ActivateOrLaunch(const std::string& title, const std::string& program,
                         const std::string& parameters, const std::string& folder) override;
    void ShowMessage(const std::string& text, const std::string& caption, bool error) override;
    bool InstallPlaybackHook(const CMacroEvents& macro, std::optional<size_t> position) override;
    void UnhookPlaybackHook() override;
    void PostPlaybackStopped() override;
    void CloseMainWindow() override;
    void DispatchMacro(size_t index) override;
    void CreateProgressWindow() override;
    void UpdateProgress(const ProgressUpdate& update) override;
    void CloseProgressWindow() override;
    bool ShowPause(int x, int y, const std::string& message) override;
    std::optional<std::string> AskEnterData(const std::string& label) override;
    void WriteRunOnce(const std::string& arguments) override;
    void EndSession(RebootMode mode) override;
    void SendEmail(const EmailFields& message) override;
    void CheckEmail() override;
    bool OnPlaybackMessage(UINT message, WPARAM wParam, LPARAM lParam);

    // The Macro Wizard and recording.
    void AddMacro();
    void EditMacro();
    // The edited macro's scheduler entry follows its new description, or is forgotten when the
    // scheduler no longer has it.
    void UpdateScheduleEntry(CMacroRecord& record, const std::string& description);
    bool SecureHidden() const override { return !secureView_; }
    void TestMenu(const CMacroMenu& menu) override;
    bool StartRecording(RecordingTarget& target, EventList& events, bool keyboard,
                        bool mouse) override;
    std::string StopHotKeyText() const override { return settings_.macroStopHotKey; }
    std::string ProfilePath() const override;
    enum class RecordingEnd { StopKey, Interrupted };
    void EndRecording(RecordingEnd how);
    // The input was taken away from the hooks (Ctrl+Alt+Del): a recording ends with a message,
    // a playback ends.
    void OnCancelJournal();
    void ShowForRecording(HWND window, int show);

    // The end.
    void OnCloseRequest();
    // Saves the macros and the settings as a normal end does (nothing in run mode).
    void SaveForTheEnd();
    // Disarms everything and frees the macros.
    void Clean();

    MainWindowStart start_;
    RegistrySettingsBackend settingsBackend_;
    DpapiSecretProtector protector_;
    Settings settings_;
    Win32KeyNames keyNames_;
    KeyVocabulary vocabulary_;
    HookLibraries hooks_;
    UpdaterLibrary updater_;
    MacroCollection collection_;
    StandardMessageClassifier classifier_;
    LanguageServices services_{vocabulary_, classifier_};
    CPlaybackEngine engine_{collection_, services_, *this};
    CProgressDlg progress_;
    CMacroMenuPopup menuPopup_;
    AlphaMacroMatcher alphaMatcher_{services_};
    WindowTriggerWatch windowWatch_;
    std::string currentFileName_;
    bool hotKeyMode_ = false;
    bool secureView_ = false;
    bool closing_ = false;
    // A recording is under way: the tray ignores clicks.
    bool busy_ = false;
    // The window whose recording runs, or none.
    RecordingTarget* recording_ = nullptr;
    // The recording's events: the hook library appends to them until the recording ends.
    EventList* recordedEvents_ = nullptr;
    CTrayIcon tray_;
    std::map<int, UniqueBitmap> pictures_;
    // Nothing when the scheduler is not installed.
    std::unique_ptr<CScheduler> scheduler_;
    UniqueIcon largeIcon_;
    UniqueIcon smallIcon_;
    CMacroWizard wizard_{*this, collection_, settings_, vocabulary_};
};

} // namespace tessaly
