#include "PlaybackEngine.h"

#include "../language/Decimal.h"
#include "../language/Fields.h"

#include <algorithm>
#include <array>
#include <iterator>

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

std::string CallSkippedText(const std::string& trigger, const std::string& description,
                            bool recursive) {
    return "The macro " + trigger + " - " + description +
           (recursive ? " calls itself."
                      : " is called more than " + std::to_string(kMaxCallDepth) + " deep.") +
           "  It will be skipped.";
}

} // namespace

std::optional<RebootMode> RebootModeOf(std::string_view mode) {
    if (mode == "Logoff") {
        return RebootMode::Logoff;
    }
    if (mode == "Restart") {
        return RebootMode::Restart;
    }
    if (mode == "Shutdown") {
        return RebootMode::Shutdown;
    }
    return std::nullopt;
}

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
                                 PlaybackWindow& window)
    : collection_(collection), services_(services), window_(window) {}

void CPlaybackEngine::StartMacro(size_t index) {
    if (IsPlaying()) {
        return;
    }
    window_.LeaveHotKeyMode();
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
        ChooseMacroForWindow(collection_, index, window_.ForegroundTitle());
    if (!chosen) {
        // The end goes through the message queue like any other end of a playback.
        playing_ = false;
        ++pendingGiveUps_;
        window_.PostPlaybackStopped();
        return;
    }
    current_ = *chosen;
    const CMacroEvents* macro = CurrentEvents();
    if (macro == nullptr) {
        playing_ = false;
        RunWithoutPlayback(*chosen);
        return;
    }
    startTime_ = window_.ClockSeconds();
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
        window_.Wait(std::clamp(macro->activateDelay, 0, 32767) * 1000);
    }
    if (macro->events.empty()) {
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
            window_.CreateProgressWindow();
            progressShown_ = true;
        }
        RefreshProgress(*macro);
    }
    if (!window_.InstallPlaybackHook(*macro, position)) {
        // No end message will come: end here, and never repeat, which would only fail again.
        playing_ = false;
        CleanUp();
        EndPlayback();
    }
}

bool CPlaybackEngine::StopKey() {
    if (!IsPlaying()) {
        return false;
    }
    stopRequested_ = true;
    if (playing_) {
        window_.UnhookPlaybackHook();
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
    if (after == AfterCommand::Resumed) {
        return;
    }
    CleanUp();
    macro = CurrentEvents();
    if (after == AfterCommand::Finish && macro != nullptr && ShouldRepeat(*macro)) {
        PlayMacro(std::nullopt);
        return;
    }
    EndPlayback();
}

void CPlaybackEngine::EndNow() {
    if (!playing_) {
        return;
    }
    stopRequested_ = true;
    window_.UnhookPlaybackHook();
    playing_ = false;
    CleanUp();
    if (progressShown_) {
        window_.CloseProgressWindow();
        progressShown_ = false;
    }
}

std::tm CPlaybackEngine::Now() const {
    return window_.LocalTime();
}

std::optional<std::string> CPlaybackEngine::ReadIncludeFile(const std::string& fileName) {
    return window_.ReadIncludeFile(fileName);
}

void CPlaybackEngine::ShowMessage(const std::string& text, const std::string& caption, bool error) {
    window_.ShowMessage(text, caption, error);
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
        window_.DispatchMacro(*found);
        return true;
    }
    const bool recursive =
        std::find(callChain_.begin(), callChain_.end(), *found) != callChain_.end();
    if (recursive || callChain_.size() >= kMaxCallDepth) {
        window_.ShowMessage(CallSkippedText(trigger, description, recursive), "Tessaly", true);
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
    window_.DispatchMacro(index);
    if (!runOnce_) {
        window_.EnterHotKeyMode();
    }
}

// Brings the macro's window to the front, launching its program if it has one. False when there
// was nothing to play into.
bool CPlaybackEngine::PrepareTargetWindow(const CMacroEvents& macro) {
    if (macro.activateTitle.empty() && macro.activateProgram.empty()) {
        return true;
    }
    const int launched = window_.ActivateOrLaunch(macro.activateTitle, macro.activateProgram,
                                                  macro.activateParameters, macro.activateFolder);
    if (macro.programTitle.empty()) {
        return launched != 0;
    }
    // The specific program's own window is looked for, not launched a second time.
    const int activated = window_.ActivateOrLaunch(macro.programTitle, {}, {}, {});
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
    CMacroEvents* macro = CurrentEvents();
    if (macro == nullptr) {
        return;
    }
    EventList& events = macro->events;
    events.erase(events.begin(), events.begin() + static_cast<std::ptrdiff_t>(
                                                      std::min(kResetEventCount, events.size())));
    RemoveExpansions(events);
    ClearInsertionCounts(events, false);
}

void CPlaybackEngine::RefreshProgress(const CMacroEvents& macro) {
    const int64_t remaining = duration_ - (window_.ClockSeconds() - startTime_);
    if (const std::optional<ProgressUpdate> update =
            ProgressUpdateFor(macro, playCount_, remaining)) {
        window_.UpdateProgress(*update);
    }
}

bool CPlaybackEngine::ShouldRepeat(const CMacroEvents& macro) {
    switch (macro.repeatType) {
    case kRepeatCount:
        return playCount_ < macro.repeatCount;
    case kRepeatForever:
        return playCount_ > 0;
    case kRepeatForTime:
        return window_.ClockSeconds() - startTime_ < duration_;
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
        window_.CloseProgressWindow();
        progressShown_ = false;
    }
    if (runOnce_) {
        window_.CloseMainWindow();
    } else {
        window_.EnterHotKeyMode();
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
        const std::string payload(CurrentEvents()->events[eventIndex].Payload());
        std::string_view rest = payload;
        if (kind == kCmdReboot) {
            const std::string_view mode = NextField(rest);
            const std::string_view arguments = NextField(rest);
            if (!arguments.empty()) {
                window_.WriteRunOnce(std::string(arguments));
            }
            if (const std::optional<RebootMode> reboot = RebootModeOf(mode)) {
                window_.EndSession(*reboot);
            }
        } else if (kind == kCmdEmail) {
            EmailFields message;
            message.to = NextField(rest);
            message.from = NextField(rest);
            message.subject = NextField(rest);
            message.body = NextField(rest);
            window_.SendEmail(message);
        } else {
            window_.CheckEmail();
        }
        break;
    }
    }
    performingCommand_ = false;
    return after;
}

CPlaybackEngine::AfterCommand CPlaybackEngine::Pause(size_t eventIndex) {
    const std::string payload(CurrentEvents()->events[eventIndex].Payload());
    std::string_view rest = payload;
    const int x = ReadDecimal(NextField(rest));
    const int y = ReadDecimal(NextField(rest));
    const std::string message(NextField(rest));
    // A stop key pressed while the window was open also ends the playback.
    if (!window_.ShowPause(x, y, message) || stopRequested_) {
        return AfterCommand::Cancel;
    }
    window_.Wait(250);
    return ResumeAfter(eventIndex);
}

CPlaybackEngine::AfterCommand CPlaybackEngine::EnterData(size_t eventIndex) {
    const std::string payload(CurrentEvents()->events[eventIndex].Payload());
    std::string_view rest = payload;
    const std::optional<std::string> text = window_.AskEnterData(std::string(NextField(rest)));
    if (!text || stopRequested_) {
        return AfterCommand::Cancel;
    }
    window_.Wait(250);
    EventList typed;
    CompileMacroText(services_, *text, typed);
    EventList& events = CurrentEvents()->events;
    events[eventIndex].msg.paramL = static_cast<int32_t>(typed.size());
    GrowEnclosingExpansions(events, eventIndex, typed.size());
    events.insert(events.begin() + static_cast<std::ptrdiff_t>(eventIndex + 1),
                  std::make_move_iterator(typed.begin()), std::make_move_iterator(typed.end()));
    return ResumeAfter(eventIndex);
}

CPlaybackEngine::AfterCommand CPlaybackEngine::ResumeAfter(size_t eventIndex) {
    if (eventIndex + 1 >= CurrentEvents()->events.size()) {
        return AfterCommand::Finish;
    }
    performingCommand_ = false;
    PlayMacro(eventIndex + 1);
    return AfterCommand::Resumed;
}

} // namespace tessaly
