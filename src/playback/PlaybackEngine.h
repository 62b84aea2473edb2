// The playback engine: turns "run this macro" into playbacks by the hook library, performs the
// commands the hook hands back, and decides after each run whether to run again. Every decision
// is made here; the main window only carries them out through the roles of `PlaybackServices`.
#pragma once

#include "../language/CommandFields.h"
#include "../language/MacroText.h"
#include "../language/Playback.h"
#include "../store/MacroCollection.h"

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessaly {

// What the progress window shows at a start or resumption: the repeat text, and whether the bar
// goes back to 0 (it keeps its position for a time-limited repeat).
struct ProgressUpdate {
    std::string repeatText;
    bool barToZero = false;

    friend bool operator==(const ProgressUpdate&, const ProgressUpdate&) = default;
};

// The progress refresh for a macro's repeat settings after `playCount` fresh starts, with
// `remainingSeconds` of a time-limited repeat left; nothing when the window keeps what it shows.
std::optional<ProgressUpdate> ProgressUpdateFor(const CMacroEvents& macro, int playCount,
                                                int64_t remainingSeconds);

// The one-line summary of repeat settings beside the recording page's Repeat button.
std::string RepeatSummaryText(int repeatType, int repeatCount, int hours, int minutes, int seconds);

// Which of the macros sharing the hot key of row `index` plays with a window titled
// `foregroundTitle` in front: the first one tied to a program whose title the window's contains,
// else the last any-program macro met on the way. Nothing when none fits (the start is given up).
// An empty title plays the row at `index`.
std::optional<size_t> ChooseMacroForWindow(const MacroCollection& collection, size_t index,
                                           std::string_view foregroundTitle);

// The eight events put at the head of the list at every fresh start: they release the modifier
// keys the user may still hold from the hot key.
EventList ResetEvents(uint32_t time);
inline constexpr size_t kResetEventCount = 8;

// How deep CallMacro commands may nest before a call is skipped; a macro that calls itself,
// directly or through others, is skipped at once.
inline constexpr size_t kMaxCallDepth = 16;

// The window in front as the system judges input sent to it: input is dropped for a program
// that runs with higher rights (a higher mandatory integrity level) than the one sending it.
struct ForegroundRights {
    uint64_t window = 0; // 0: no window in front
    std::string title;
    uint32_t integrityLevel = 0; // 0x2000 medium, 0x3000 high (administrator)...; 0 unknown
};

// The tray message when the system will drop what a playback types into `target` because its
// program runs with higher rights than this one (`ownLevel`); nothing when the input gets through
// or a level is unknown.
std::optional<std::string> RefusedInputMessage(uint32_t ownLevel, const ForegroundRights& target);

// What a playback needs around it, by role. Every call is made on the main window's thread.

// Windows, time, files, programs and the system.
class PlaybackEnvironment {
  public:
    virtual ~PlaybackEnvironment() = default;
    // The title of the foreground window; empty when there is none or it has no title.
    virtual std::string ForegroundTitle() = 0;
    // The foreground window and the rights of its program; this program's own level.
    virtual ForegroundRights ForegroundWindowRights() = 0;
    virtual uint32_t OwnIntegrityLevel() = 0;
    // The clock in seconds (any fixed origin).
    virtual int64_t ClockSeconds() = 0;
    // The local time for Datetime commands.
    virtual std::tm LocalTime() = 0;
    // The bytes of an Include file, or nothing when it cannot be opened.
    virtual std::optional<std::string> ReadIncludeFile(const std::string& fileName) = 0;
    // Calls the engine's WaitOver once this many milliseconds have passed, leaving the main
    // window's thread free meanwhile: the window, the tray and the stop key go on answering.
    virtual void StartWait(int milliseconds) = 0;
    // Activates a window whose title contains `title` and/or launches `program`: 0 nothing done,
    // 1 done, 100 window not found and nothing launched, 101 launch failed.
    virtual int ActivateOrLaunch(const std::string& title, const std::string& program,
                                 const std::string& parameters, const std::string& folder) = 0;
    // Sets the run-after-restart value to the program's own path, a space and `arguments`.
    virtual void WriteRunOnce(const std::string& arguments) = 0;
    // Asks the system (not forced) to log off, restart or shut down.
    virtual void EndSession(RebootMode mode) = 0;
};

// The hook library that plays the events.
class PlaybackHookControl {
  public:
    virtual ~PlaybackHookControl() = default;
    // Plays `macro`'s events from `position` (none: the first), with the progress window if one
    // is shown. False when playback could not be started; no MSG_PLAYBACK_STOPPED follows then.
    virtual bool InstallPlaybackHook(const CMacroEvents& macro, std::optional<size_t> position) = 0;
    virtual void UnhookPlaybackHook() = 0;
    // Posts MSG_PLAYBACK_STOPPED (0, 0) to the main window itself.
    virtual void PostPlaybackStopped() = 0;
};

// The windows a playback shows. Each dialog gives the foreground back to the window that had it
// before returning.
class PlaybackDialogs {
  public:
    virtual ~PlaybackDialogs() = default;
    // A message box owned by the main window: `caption`, the error icon when `error`, else the
    // information icon.
    virtual void ShowMessage(const std::string& text, const std::string& caption, bool error) = 0;
    // The pause window at (x, y) with its message; true for Continue, false for Cancel.
    virtual bool ShowPause(int x, int y, const std::string& message) = 0;
    // The Enter Data dialog with its label; the entered text, or nothing on Cancel.
    virtual std::optional<std::string> AskEnterData(const std::string& label) = 0;
    // A message beside the program's icon in the notification area, which takes no answer.
    virtual void ShowTrayMessage(const std::string& text) = 0;
    // The progress window: created and shown topmost at the configured place, giving the
    // foreground back; updated; closed.
    virtual void CreateProgressWindow() = 0;
    virtual void UpdateProgress(const ProgressUpdate& update) = 0;
    virtual void CloseProgressWindow() = 0;
};

// The mail a macro sends and checks.
class MailService {
  public:
    virtual ~MailService() = default;
    // Connects to the mail server of the settings and, when connected, sends the message.
    virtual void SendEmail(const EmailFields& message) = 0;
    // The "Checking Email..." window, modal.
    virtual void CheckEmail() = 0;
    // The stop key: a message being sent is given up, the mailbox window closes.
    virtual void StopMail() = 0;
};

// The program around a playback: its triggers, its other kinds of macros and its end.
class PlaybackProgram {
  public:
    virtual ~PlaybackProgram() = default;
    virtual void EnterHotKeyMode() = 0;
    virtual void LeaveHotKeyMode() = 0;
    // Closes the main window, which ends the program (run-once).
    virtual void CloseMainWindow() = 0;
    // Runs a Program or Menu macro as its hot key would (its programs opened, its menu shown),
    // without touching hot-key mode while a playback runs.
    virtual void DispatchMacro(size_t index) = 0;
};

struct PlaybackServices {
    PlaybackEnvironment& environment;
    PlaybackHookControl& hook;
    PlaybackDialogs& dialogs;
    MailService& mail;
    PlaybackProgram& program;
};

// The playback state of the main window and the steps that change it.
class CPlaybackEngine final : private PlaybackHost {
  public:
    CPlaybackEngine(MacroCollection& collection, const LanguageServices& services,
                    PlaybackServices host);

    // MSG_START_MACRO: plays the macro of row `index`, or the one sharing its hot key that fits
    // the foreground window.
    void StartMacro(size_t index);
    // A fresh start of the current macro (no position) or its resumption at `position`.
    void PlayMacro(std::optional<size_t> position);
    // The stop hot key: ends the playback without repetition. False when nothing plays (the key
    // may then end a recording).
    bool StopKey();
    // The wait StartWait began is over: the playback goes on, or ends when it was stopped
    // meanwhile.
    void WaitOver();
    // MSG_PLAYBACK_STOPPED: `kind` the command handed back (1040, 1047, 1048, 1049, 1051) at
    // `eventIndex` of the list given to the hook, or 0 when the list ended or was unhooked.
    void OnPlaybackStopped(uint32_t kind, size_t eventIndex);
    // Ends a playback at once, its list as it was before the start, without repetition and
    // without arming the triggers: the macros are about to be saved or the program ends. A
    // command whose dialog is open ends the playback when the dialog closes.
    void EndNow();

    // From a start until the playback has ended, commands performed and waits in between
    // included.
    bool IsPlaying() const { return playing_ || performingCommand_ || waiting_; }

    // The collection as the user made it, for as long as the returned object lives: the playing
    // macro's reset events, expansions and entered data are set aside, and put back when it
    // goes. A save in between writes the macros as the user made them, whatever the playback is
    // doing.
    class UsersMacros {
      public:
        UsersMacros(UsersMacros&&) = delete;
        ~UsersMacros();

      private:
        friend class CPlaybackEngine;
        explicit UsersMacros(CMacroEvents* macro);
        CMacroEvents* macro_;
        EventList played_;
    };
    [[nodiscard]] UsersMacros SetAsideAdditions();
    // The program was started only to play one macro: it closes when the playback ends.
    void SetRunOnce() { runOnce_ = true; }
    bool RunOnce() const { return runOnce_; }

    // The row playing (or last played).
    std::optional<size_t> CurrentIndex() const { return current_; }
    // The row the start request named.
    size_t RequestedIndex() const { return requestedIndex_; }
    // Fresh starts since the start request.
    int PlayCount() const { return playCount_; }

  private:
    // What follows a command handed back: the run finishes, is cancelled, or goes on once a wait
    // is over.
    enum class AfterCommand { Finish, Cancel, Waiting };

    // PlaybackHost: what preparation asks for.
    std::tm Now() const override;
    std::optional<std::string> ReadIncludeFile(const std::string& fileName) override;
    void ShowMessage(const std::string& text, const std::string& caption, bool error) override;
    bool CallMacro(const std::string& trigger, const std::string& description,
                   EventList& inserted) override;

    CMacroEvents* CurrentEvents();
    void RunWithoutPlayback(size_t index);
    // Installs the hook on the current macro, preparing a fresh start (no position) first.
    void InstallHook(std::optional<size_t> position);
    // Waits `milliseconds`, then plays on from `resumeAt` (none: a fresh start).
    void WaitThenPlay(int milliseconds, std::optional<size_t> resumeAt);
    // The run is over: its additions go, and it starts again or the playback ends.
    void FinishRun();
    bool PrepareTargetWindow(const CMacroEvents& macro);
    void WarnOfRefusedInput();
    void PrepareRun(EventList& events);
    void CleanUp();
    void RefreshProgress(const CMacroEvents& macro);
    bool ShouldRepeat(const CMacroEvents& macro);
    void PreventRepetition();
    void EndPlayback();

    AfterCommand PerformCommand(uint32_t kind, size_t eventIndex);
    AfterCommand Pause(size_t eventIndex);
    AfterCommand EnterData(size_t eventIndex);

    MacroCollection& collection_;
    const LanguageServices& services_;
    PlaybackServices host_;

    std::optional<size_t> current_;
    bool playing_ = false;
    int playCount_ = 0;
    int64_t startTime_ = 0;
    int64_t duration_ = 0;
    size_t requestedIndex_ = 0;
    bool runOnce_ = false;

    bool progressShown_ = false;
    // The last window whose program refused the input: its message is shown once.
    uint64_t refusingWindow_ = 0;
    // The reset events and expansions are in the current macro's list.
    bool prepared_ = false;
    // A Pause, Enter Data, Reboot, Email or GetEmail is being performed (its dialog may be open).
    bool performingCommand_ = false;
    // A wait is under way; the playback goes on from `resumeAt_` (none: a fresh start) after it.
    bool waiting_ = false;
    std::optional<size_t> resumeAt_;
    // The stop key was pressed during this playback.
    bool stopRequested_ = false;
    // Given-up starts whose MSG_PLAYBACK_STOPPED has not arrived yet.
    int pendingGiveUps_ = 0;
    // The rows whose events are being expanded, the playing macro first.
    std::vector<size_t> callChain_;
};

} // namespace tessaly
