#include "PlaybackEngine.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <utility>

namespace tessaly {

namespace {

std::string TwoDigits(int64_t value) {
    return (value < 10 ? "0" : "") + std::to_string(value);
}

// Seconds of a time-limited repeat as the progress window shows them; the hours wrap at 24.
std::string RemainingText(int64_t seconds) {
    seconds = std::max<int64_t>(seconds, 0);
    return std::to_string(seconds / 3600 % 24) + ":" + TwoDigits(seconds / 60 % 60) + ":" +
           TwoDigits(seconds % 60) + " remaining";
}

// The program title a row's macro is tied to; empty for any-program, Program and Menu macros.
std::string_view ProgramTitleOf(const MacroRow& row) {
    return row.record.events ? std::string_view(row.record.events->programTitle)
                             : std::string_view();
}

// The first row from `from` on whose trigger is `trigger`; the collection's size when none is.
size_t NextRowWithTrigger(const MacroCollection& collection, size_t from,
                          std::string_view trigger) {
    while (from < collection.Size() && collection.Row(from).record.trigger != trigger) {
        ++from;
    }
    return from;
}

// The commands whose paramL counts the events inserted after them for this playback.
bool CountsInsertedEvents(uint32_t message) {
    return message == kCmdDatetime || message == kCmdInclude || message == kCmdCallMacro ||
           message == kCmdEnterData;
}

// Counts are only meaningful during a playback. An Enter Data count left from an earlier run
// would make the clean-up delete the macro's own events after it, so a run starts from 0; the
// list is left with 0 again so that it ends as it began.
void ClearInsertionCounts(EventList& events, bool enterDataOnly) {
    for (MacroEvent& event : events) {
        const uint32_t message = event.msg.message;
        if (enterDataOnly ? message == kCmdEnterData : CountsInsertedEvents(message)) {
            event.msg.paramL = 0;
        }
    }
}

// Events inserted at `position` also belong to every expansion that contains that position
// (Enter Data inside a called macro or an Include file), so that the clean-up removes them with
// it.
void GrowEnclosingExpansions(EventList& events, size_t position, size_t count) {
    for (size_t i = 0; i < position; ++i) {
        MacroEvent& event = events[i];
        if (CountsInsertedEvents(event.msg.message) &&
            position <= i + static_cast<size_t>(std::max(event.msg.paramL, 0))) {
            event.msg.paramL += static_cast<int32_t>(count);
        }
    }
}

// What a run added to a macro's list: the reset events at its head, the expansions and entered
// data after their commands, and the counts of them.
void TakeOutAdditions(EventList& events) {
    events.erase(events.begin(), events.begin() + static_cast<std::ptrdiff_t>(
                                                      std::min(kResetEventCount, events.size())));
    RemoveExpansions(events);
    ClearInsertionCounts(events, false);
}

std::string CallSkippedText(const std::string& trigger, const std::string& description,
                            bool recursive) {
    return "The macro " + trigger + " - " + description +
           (recursive ? " calls itself."
                      : " is called more than " + std::to_string(kMaxCallDepth) + " deep.") +
           "  It will be skipped.";
}

} // namespace

std::optional<ProgressUpdate> ProgressUpdateFor(const CMacroEvents& macro, int playCount,
                                                int64_t remainingSeconds) {
    switch (macro.repeatType) {
    case kRepeatCount:
        if (macro.repeatCount < playCount) {
            return std::nullopt;
        }
        return ProgressUpdate{
            std::to_string(playCount) + " of " + std::to_string(macro.repeatCount), true};
    case kRepeatForever:
        return ProgressUpdate{std::to_string(playCount) + (playCount == 1 ? " time" : " times"),
                              true};
    case kRepeatForTime:
        return ProgressUpdate{RemainingText(remainingSeconds), false};
    default:
        return std::nullopt;
    }
}

std::string RepeatSummaryText(int repeatType, int repeatCount, int hours, int minutes,
                              int seconds) {
    switch (repeatType) {
    case kRepeatForever:
        return "Forever";
    case kRepeatForTime: {
        const std::string hoursText = std::to_string(hours);
        return "for " + std::string(hoursText.size() < 2 ? 1 : 0, ' ') + hoursText + ":" +
               TwoDigits(minutes) + ":" + TwoDigits(seconds);
    }
    default:
        return std::to_string(repeatCount) + (repeatCount < 2 ? " time" : " times");
    }
}

std::optional<std::string> RefusedInputMessage(uint32_t ownLevel, const ForegroundRights& target) {
    if (target.window == 0 || ownLevel == 0 || target.integrityLevel <= ownLevel) {
        return std::nullopt;
    }
    // A tray message holds 255 characters: a long title is cut, never inside a character.
    constexpr size_t kLongestTitle = 60;
    std::string title = target.title;
    if (title.size() > kLongestTitle) {
        size_t cut = kLongestTitle;
        while (cut > 0 && (static_cast<unsigned char>(title[cut]) & 0xC0) == 0x80) {
            --cut;
        }
        title = title.substr(0, cut) + "...";
    }
    const std::string name = title.empty() ? "the window in front" : "\"" + title + "\"";
    return "Windows keeps the macro's keys and clicks from " + name +
           ": it runs as administrator. To play macros into it, run Tessaly as administrator "
           "too (right-click Tessaly, \"Run as administrator\").";
}

std::optional<size_t> ChooseMacroForWindow(const MacroCollection& collection, size_t index,
                                           std::string_view foregroundTitle) {
    if (foregroundTitle.empty()) {
        return index;
    }
    const std::string& trigger = collection.Row(index).record.trigger;
    std::optional<size_t> fallback;
    size_t candidate = index;
    while (candidate < collection.Size() && collection.Row(candidate).record.trigger == trigger) {
        const std::string_view programTitle = ProgramTitleOf(collection.Row(candidate));
        if (programTitle.empty()) {
            // An any-program macro is kept in case no specific one fits; the very next row is
            // looked at whatever its trigger.
            fallback = candidate;
            ++candidate;
            continue;
        }
        if (foregroundTitle.find(programTitle) != std::string_view::npos) {
            return candidate;
        }
        candidate = NextRowWithTrigger(collection, candidate + 1, trigger);
    }
    return fallback;
}

EventList ResetEvents(uint32_t time) {
    const std::array<EventMsg, kResetEventCount> events{{
        {kKeyDown, 17, 0, time, 0},
        {kSysKeyDown, 18, kAltDownParamH, time, 0},
        {kKeyDown, 16, 0, time, 0},
        {kSysKeyDown, 0, 0, time, 0},
        {kSysKeyUp, 0, 0, time, 0},
        {kKeyUp, 17, 0, time, 0},
        {kSysKeyUp, 18, 0, time, 0},
        {kKeyUp, 16, 0, time, 0},
    }};
    return EventList(events.begin(), events.end());
}

CPlaybackEngine::CPlaybackEngine(MacroCollection& collection, const LanguageServices& services,
                                 PlaybackServices host)
    : collection_(collection), services_(services), host_(host) {}

void CPlaybackEngine::StartMacro(size_t index) {
    if (IsPlaying()) {
        return;
    }
    host_.program.LeaveHotKeyMode();
    if (index >= collection_.Size()) {
        EndPlayback();
        return;
    }
    current_ = index;
    if (!collection_.Row(index).record.events) {
        RunWithoutPlayback(index);
        return;
    }
    playing_ = true;
    playCount_ = 0;
    requestedIndex_ = index;
    stopRequested_ = false;

    const std::optional<size_t> chosen =
        ChooseMacroForWindow(collection_, index, host_.environment.ForegroundTitle());
    if (!chosen) {
        // The end goes through the message queue like any other end of a playback.
        playing_ = false;
        ++pendingGiveUps_;
        host_.hook.PostPlaybackStopped();
        return;
    }
    current_ = *chosen;
    const CMacroEvents* macro = CurrentEvents();
    if (macro == nullptr) {
        playing_ = false;
        RunWithoutPlayback(*chosen);
        return;
    }
    startTime_ = host_.environment.ClockSeconds();
    duration_ = int64_t{macro->repeatHours} * 3600 + int64_t{macro->repeatMinutes} * 60 +
                macro->repeatSeconds;
    PlayMacro(std::nullopt);
}

void CPlaybackEngine::PlayMacro(std::optional<size_t> position) {
    playing_ = true;
    CMacroEvents* macro = CurrentEvents();
    if (macro == nullptr) {
        playing_ = false;
        EndPlayback();
        return;
    }
    if (!position) {
        if (!PrepareTargetWindow(*macro)) {
            playing_ = false;
            EndPlayback();
            return;
        }
        // The target program gets its time to come up before the first key reaches it.
        const int delay = std::clamp(macro->activateDelay, 0, 32767) * 1000;
        if (delay > 0) {
            WaitThenPlay(delay, std::nullopt);
            return;
        }
    }
    InstallHook(position);
}

// The playback goes on: what it sends may reach other windows, and the user sees why the window
// in front stays untouched. Once per window, not at every repetition.
void CPlaybackEngine::WarnOfRefusedInput() {
    const ForegroundRights target = host_.environment.ForegroundWindowRights();
    const std::optional<std::string> message =
        RefusedInputMessage(host_.environment.OwnIntegrityLevel(), target);
    if (!message || target.window == refusingWindow_) {
        return;
    }
    refusingWindow_ = target.window;
    host_.dialogs.ShowTrayMessage(*message);
}

void CPlaybackEngine::InstallHook(std::optional<size_t> position) {
    CMacroEvents* macro = CurrentEvents();
    if (macro == nullptr || macro->events.empty()) {
        playing_ = false;
        EndPlayback();
        return;
    }
    if (!position) {
        PrepareRun(macro->events);
        ++playCount_;
    }
    if (macro->showProgress) {
        if (!progressShown_) {
            host_.dialogs.CreateProgressWindow();
            progressShown_ = true;
        }
        RefreshProgress(*macro);
    }
    if (!host_.hook.InstallPlaybackHook(*macro, position)) {
        // No end message will come: end here, and never repeat, which would only fail again.
        playing_ = false;
        CleanUp();
        EndPlayback();
        return;
    }
    // Asked once the hook plays, so that the question never delays the first key.
    if (!position) {
        WarnOfRefusedInput();
    }
}

void CPlaybackEngine::WaitThenPlay(int milliseconds, std::optional<size_t> resumeAt) {
    waiting_ = true;
    resumeAt_ = resumeAt;
    host_.environment.StartWait(milliseconds);
}

void CPlaybackEngine::WaitOver() {
    if (!waiting_) {
        return; // the playback ended meanwhile
    }
    waiting_ = false;
    if (stopRequested_) {
        playing_ = false;
        CleanUp();
        EndPlayback();
        return;
    }
    if (!resumeAt_) {
        InstallHook(std::nullopt);
        return;
    }
    const CMacroEvents* macro = CurrentEvents();
    if (macro == nullptr || *resumeAt_ >= macro->events.size()) {
        FinishRun();
        return;
    }
    playing_ = true;
    InstallHook(*resumeAt_);
}

bool CPlaybackEngine::StopKey() {
    if (!IsPlaying()) {
        return false;
    }
    stopRequested_ = true;
    if (playing_) {
        host_.hook.UnhookPlaybackHook();
    }
    if (performingCommand_) {
        host_.mail.StopMail();
    }
    PreventRepetition();
    return true;
}

void CPlaybackEngine::OnPlaybackStopped(uint32_t kind, size_t eventIndex) {
    if (kind == 0 && pendingGiveUps_ > 0) {
        // The echo of a given-up start. A start handled since then has its own end to come.
        --pendingGiveUps_;
        if (!IsPlaying()) {
            EndPlayback();
        }
        return;
    }
    if (!playing_) {
        return; // nothing of ours is playing: no hook posts this
    }
    playing_ = false;
    const CMacroEvents* macro = CurrentEvents();
    if (macro == nullptr) {
        EndPlayback();
        return;
    }
    AfterCommand after = AfterCommand::Finish;
    if (!stopRequested_ && IsHandedBackCommand(kind) && eventIndex < macro->events.size() &&
        macro->events[eventIndex].msg.message == kind) {
        after = PerformCommand(kind, eventIndex);
    }
    switch (after) {
    case AfterCommand::Waiting:
        return;
    case AfterCommand::Cancel:
        CleanUp();
        EndPlayback();
        return;
    case AfterCommand::Finish:
        FinishRun();
        return;
    }
}

void CPlaybackEngine::FinishRun() {
    CleanUp();
    const CMacroEvents* macro = CurrentEvents();
    if (macro != nullptr && ShouldRepeat(*macro)) {
        PlayMacro(std::nullopt);
        return;
    }
    EndPlayback();
}

void CPlaybackEngine::EndNow() {
    if (!playing_ && !waiting_) {
        return;
    }
    stopRequested_ = true;
    if (playing_) {
        host_.hook.UnhookPlaybackHook();
    }
    playing_ = false;
    waiting_ = false;
    CleanUp();
    if (progressShown_) {
        host_.dialogs.CloseProgressWindow();
        progressShown_ = false;
    }
}

std::tm CPlaybackEngine::Now() const {
    return host_.environment.LocalTime();
}

std::optional<std::string> CPlaybackEngine::ReadIncludeFile(const std::string& fileName) {
    return host_.environment.ReadIncludeFile(fileName);
}

void CPlaybackEngine::ShowMessage(const std::string& text, const std::string& caption, bool error) {
    host_.dialogs.ShowMessage(text, caption, error);
}

// The called macro's events go in place after the CallMacro event, with its own Datetime,
// Include and CallMacro commands expanded; a Program or Menu macro runs as its hot key would and
// adds nothing. A macro that calls itself would expand without end, so such a call is skipped.
bool CPlaybackEngine::CallMacro(const std::string& trigger, const std::string& description,
                                EventList& inserted) {
    const std::optional<size_t> found =
        collection_.FindByTriggerAndDescription(trigger, description);
    if (!found) {
        return false;
    }
    const CMacroRecord& record = collection_.Row(*found).record;
    if (!record.events) {
        host_.program.DispatchMacro(*found);
        return true;
    }
    const bool recursive =
        std::find(callChain_.begin(), callChain_.end(), *found) != callChain_.end();
    if (recursive || callChain_.size() >= kMaxCallDepth) {
        host_.dialogs.ShowMessage(CallSkippedText(trigger, description, recursive), "Tessaly",
                                  true);
        return true;
    }
    EventList called = record.events->events;
    ClearInsertionCounts(called, true);
    callChain_.push_back(*found);
    PrepareForPlayback(services_, *this, called);
    callChain_.pop_back();
    inserted.insert(inserted.end(), std::make_move_iterator(called.begin()),
                    std::make_move_iterator(called.end()));
    return true;
}

CMacroEvents* CPlaybackEngine::CurrentEvents() {
    if (!current_ || *current_ >= collection_.Size()) {
        return nullptr;
    }
    return collection_.Row(*current_).record.events.get();
}

// A Program or Menu macro that reached a start request (a window trigger starts any macro type):
// it runs as its hot key would, and the triggers are armed again since no playback will do it.
void CPlaybackEngine::RunWithoutPlayback(size_t index) {
    host_.program.DispatchMacro(index);
    if (!runOnce_) {
        host_.program.EnterHotKeyMode();
    }
}

// Brings the macro's window to the front, launching its program if it has one. False when there
// was nothing to play into.
bool CPlaybackEngine::PrepareTargetWindow(const CMacroEvents& macro) {
    if (macro.activateTitle.empty() && macro.activateProgram.empty()) {
        return true;
    }
    const int launched = host_.environment.ActivateOrLaunch(
        macro.activateTitle, macro.activateProgram, macro.activateParameters, macro.activateFolder);
    if (macro.programTitle.empty()) {
        return launched != 0;
    }
    // The specific program's own window is looked for, not launched a second time.
    const int activated = host_.environment.ActivateOrLaunch(macro.programTitle, {}, {}, {});
    return launched != 0 || activated != 0;
}

void CPlaybackEngine::PrepareRun(EventList& events) {
    ClearInsertionCounts(events, true);
    callChain_.assign(1, *current_);
    PrepareForPlayback(services_, *this, events);
    callChain_.clear();
    const EventList reset = ResetEvents(events.empty() ? 0 : events.front().msg.time);
    events.insert(events.begin(), reset.begin(), reset.end());
    prepared_ = true;
}

// Takes the reset events, expansions and Enter Data insertions out again.
void CPlaybackEngine::CleanUp() {
    if (!prepared_) {
        return;
    }
    prepared_ = false;
    if (CMacroEvents* macro = CurrentEvents()) {
        TakeOutAdditions(macro->events);
    }
}

CPlaybackEngine::UsersMacros CPlaybackEngine::SetAsideAdditions() {
    return UsersMacros(prepared_ ? CurrentEvents() : nullptr);
}

CPlaybackEngine::UsersMacros::UsersMacros(CMacroEvents* macro) : macro_(macro) {
    if (macro_ == nullptr) {
        return;
    }
    EventList users = macro_->events;
    TakeOutAdditions(users);
    played_ = std::exchange(macro_->events, std::move(users));
}

CPlaybackEngine::UsersMacros::~UsersMacros() {
    if (macro_ != nullptr) {
        macro_->events = std::move(played_);
    }
}

void CPlaybackEngine::RefreshProgress(const CMacroEvents& macro) {
    const int64_t remaining = duration_ - (host_.environment.ClockSeconds() - startTime_);
    if (const std::optional<ProgressUpdate> update =
            ProgressUpdateFor(macro, playCount_, remaining)) {
        host_.dialogs.UpdateProgress(*update);
    }
}

bool CPlaybackEngine::ShouldRepeat(const CMacroEvents& macro) {
    switch (macro.repeatType) {
    case kRepeatCount:
        return playCount_ < macro.repeatCount;
    case kRepeatForever:
        return playCount_ > 0;
    case kRepeatForTime:
        return host_.environment.ClockSeconds() - startTime_ < duration_;
    default:
        return false;
    }
}

void CPlaybackEngine::PreventRepetition() {
    const CMacroEvents* macro = CurrentEvents();
    if (macro == nullptr) {
        return;
    }
    switch (macro->repeatType) {
    case kRepeatCount:
        playCount_ = macro->repeatCount;
        break;
    case kRepeatForever:
        playCount_ = 0;
        break;
    case kRepeatForTime:
        duration_ = 0;
        break;
    default:
        break;
    }
}

void CPlaybackEngine::EndPlayback() {
    if (progressShown_) {
        host_.dialogs.CloseProgressWindow();
        progressShown_ = false;
    }
    if (runOnce_) {
        host_.program.CloseMainWindow();
    } else {
        host_.program.EnterHotKeyMode();
    }
}

CPlaybackEngine::AfterCommand CPlaybackEngine::PerformCommand(uint32_t kind, size_t eventIndex) {
    performingCommand_ = true;
    AfterCommand after = AfterCommand::Finish;
    switch (kind) {
    case kCmdPause:
        after = Pause(eventIndex);
        break;
    case kCmdEnterData:
        after = EnterData(eventIndex);
        break;
    default: {
        const std::string_view payload = CurrentEvents()->events[eventIndex].Payload();
        if (kind == kCmdReboot) {
            const RebootFields reboot = ReadRebootFields(payload);
            if (!reboot.arguments.empty()) {
                host_.environment.WriteRunOnce(reboot.arguments);
            }
            if (const std::optional<RebootMode> mode = RebootModeOf(reboot.mode)) {
                host_.environment.EndSession(*mode);
            }
        } else if (kind == kCmdEmail) {
            host_.mail.SendEmail(ReadEmailFields(payload));
        } else {
            host_.mail.CheckEmail();
        }
        break;
    }
    }
    performingCommand_ = false;
    return after;
}

CPlaybackEngine::AfterCommand CPlaybackEngine::Pause(size_t eventIndex) {
    const PauseFields pause = ReadPauseFields(CurrentEvents()->events[eventIndex].Payload());
    // A stop key pressed while the window was open also ends the playback.
    if (!host_.dialogs.ShowPause(pause.x, pause.y, pause.message) || stopRequested_) {
        return AfterCommand::Cancel;
    }
    // The window given the foreground back settles before the keys go on.
    WaitThenPlay(250, eventIndex + 1);
    return AfterCommand::Waiting;
}

CPlaybackEngine::AfterCommand CPlaybackEngine::EnterData(size_t eventIndex) {
    const std::optional<std::string> text = host_.dialogs.AskEnterData(
        ReadEnterDataLabel(CurrentEvents()->events[eventIndex].Payload()));
    if (!text || stopRequested_) {
        return AfterCommand::Cancel;
    }
    EventList typed;
    CompileMacroText(services_, *text, typed);
    EventList& events = CurrentEvents()->events;
    events[eventIndex].msg.paramL = static_cast<int32_t>(typed.size());
    GrowEnclosingExpansions(events, eventIndex, typed.size());
    events.insert(events.begin() + static_cast<std::ptrdiff_t>(eventIndex + 1),
                  std::make_move_iterator(typed.begin()), std::make_move_iterator(typed.end()));
    WaitThenPlay(250, eventIndex + 1);
    return AfterCommand::Waiting;
}

} // namespace tessaly
