#include "../support/macro_rows.h"

#include "language/Fields.h"
#include "playback/PlaybackEngine.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <tuple>
#include <vector>

namespace tessaly {
namespace {

using test::KeystrokeRow;
using test::ProgramRow;

// NextField returns one field and moves the view past it. It does not match nested brackets: "(Say
// (hi))(x)" ends at the first ")" and leaves ")(x)". That does not begin with "(", so two
// characters are dropped for an empty field, and the same happens to the remaining "x)". Each call
// shortens a text that is not empty, so a malformed payload cannot hold a caller in a loop.
TEST(NextField, TakesBracketedFieldsOneAfterAnother) {
    const struct {
        std::string_view payload;
        std::array<std::string_view, 3> fields;
    } cases[] = {
        {"(100)(200)(Hello there)", {"100", "200", "Hello there"}},
        {"(100)(200)()", {"100", "200", ""}},
        {"()(b)", {"", "b", ""}},
        {"(Say (hi))(x)", {"Say (hi", "", ""}}, // a field ends at the first ")"
        {"(open", {"open", "", ""}},
        {"ab(c)", {"", "c", ""}}, // no "(": an empty field, two characters dropped
        {"x", {"", "", ""}},
        {"", {"", "", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.payload);
        std::string_view rest = c.payload;
        for (const std::string_view expected : c.fields) {
            EXPECT_EQ(NextField(rest), expected);
        }
        // After three calls nothing may be left over, even of a malformed payload.
        EXPECT_TRUE(rest.empty());
    }
}

// The comparison is exact in case and length. An unknown word gives no mode, so that a misspelt
// command does not end the user's session.
TEST(RebootMode, OnlyTheExactModeNamesAskSomething) {
    const std::pair<std::string_view, std::optional<RebootMode>> cases[] = {
        {"Logoff", RebootMode::Logoff},
        {"Restart", RebootMode::Restart},
        {"Shutdown", RebootMode::Shutdown},
        {"restart", std::nullopt},
        {"Restart ", std::nullopt},
        {"Reboot", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [mode, expected] : cases) {
        SCOPED_TRACE(mode);
        EXPECT_EQ(RebootModeOf(mode), expected);
    }
}

// Counted repeats show the number of the run, and once it exceeds the total there is no update.
// Timed repeats show what remains, with a negative rest shown as zero. The hours wrap at a day: 24
// hours, 59 minutes and 58 seconds appear as "0:59:58". The second member of the update is true
// for the counting kinds and false for time.
TEST(ProgressText, RepeatTextAndBarByRepeatType) {
    const struct {
        int repeatType;
        int repeatCount;
        int playCount;
        int64_t remaining;
        std::optional<ProgressUpdate> expected;
    } cases[] = {
        {kRepeatCount, 3, 1, 0, ProgressUpdate{"1 of 3", true}},
        {kRepeatCount, 3, 3, 0, ProgressUpdate{"3 of 3", true}},
        {kRepeatCount, 3, 4, 0, std::nullopt},
        {kRepeatForever, 1, 1, 0, ProgressUpdate{"1 time", true}},
        {kRepeatForever, 1, 2, 0, ProgressUpdate{"2 times", true}},
        {kRepeatForTime, 1, 1, 30, ProgressUpdate{"0:00:30 remaining", false}},
        {kRepeatForTime, 1, 1, 3661, ProgressUpdate{"1:01:01 remaining", false}},
        {kRepeatForTime, 1, 1, 24 * 3600 + 59 * 60 + 58,
         ProgressUpdate{"0:59:58 remaining", false}},
        {kRepeatForTime, 1, 1, -5, ProgressUpdate{"0:00:00 remaining", false}},
        {0, 1, 1, 0, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.repeatType << " " << c.playCount << " " << c.remaining);
        CMacroEvents macro;
        macro.repeatType = c.repeatType;
        macro.repeatCount = c.repeatCount;
        EXPECT_EQ(ProgressUpdateFor(macro, c.playCount, c.remaining), c.expected);
    }
}

// Numbers up to 1 take the singular, so 0 gives "0 time". Hours are padded with a blank to two
// places, which explains the two blanks in "for  0:00:30", and they do not wrap as they do in the
// progress text: 30000 hours stay 30000. Values that do not belong to the repeat type are ignored.
TEST(RepeatSummary, TextByRepeatType) {
    struct Case {
        int type, count, hours, minutes, seconds;
        const char* expected;
    };
    for (const Case& c : std::initializer_list<Case>{
             {kRepeatCount, 0, 0, 0, 0, "0 time"},
             {kRepeatCount, 1, 0, 0, 0, "1 time"},
             {kRepeatCount, 2, 0, 0, 0, "2 times"},
             {kRepeatForever, 5, 1, 2, 3, "Forever"},
             {kRepeatForTime, 1, 0, 0, 30, "for  0:00:30"},
             {kRepeatForTime, 1, 12, 5, 9, "for 12:05:09"},
             {kRepeatForTime, 1, 30000, 59, 59, "for 30000:59:59"},
         }) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(RepeatSummaryText(c.type, c.count, c.hours, c.minutes, c.seconds), c.expected);
    }
}

// The search starts at the row whose hot key was pressed. A row tied to a program is taken if its
// text occurs in the window title; otherwise the search moves on to later rows with the same key,
// stepping over others. A row for any program is kept as a fallback, and from then on just the
// directly following row is considered. In the last case F6 breaks that sequence, so row 0 plays
// although row 2 would fit. An empty window title skips the comparison.
TEST(WindowChoice, PicksAmongMacrosSharingTheHotKey) {
    struct Row {
        std::string trigger;
        std::string programTitle;
    };
    const struct {
        std::string_view name;
        std::vector<Row> rows;
        std::string_view title;
        std::optional<size_t> chosen;
    } cases[] = {
        {"tied first, Notepad in front", {{"F5", "Notepad"}, {"F5", ""}}, "Untitled - Notepad", 0},
        {"tied first, other window", {{"F5", "Notepad"}, {"F5", ""}}, "Calculator", 1},
        {"no title plays the row", {{"F5", "Notepad"}}, "", 0},
        {"no fallback gives up", {{"F5", "Notepad"}}, "Calculator", std::nullopt},
        {"titles compare case-sensitively", {{"F5", "Notepad"}}, "notepad", std::nullopt},
        {"any-program first, tied one fits", {{"F5", ""}, {"F5", "Notepad"}}, "Notepad", 1},
        {"any-program first, none fits", {{"F5", ""}, {"F5", "Notepad"}}, "Calculator", 0},
        {"tied rows skip to the next row of the key",
         {{"F5", "Notepad"}, {"F6", ""}, {"F5", "Word"}, {"F5", ""}},
         "Calculator",
         3},
        {"after a fallback the very next row must share the key",
         {{"F5", ""}, {"F6", ""}, {"F5", "Notepad"}},
         "Notepad",
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MacroCollection collection;
        for (const Row& row : c.rows) {
            collection.Append(KeystrokeRow(row.trigger, "", {}, row.programTitle));
        }
        EXPECT_EQ(ChooseMacroForWindow(collection, 0, c.title), c.chosen);
    }
}

// Everything around the engine in one: answers from the test, and a record of every call.
class FakeWindow : public PlaybackEnvironment,
                   public PlaybackHookControl,
                   public PlaybackDialogs,
                   public MailService,
                   public PlaybackProgram {
  public:
    // One call to start the hook. The events are a copy, so they show the list as it was then,
    // whatever the engine adds or removes later.
    struct Install {
        EventList events;
        // Empty for a start from the beginning, otherwise the index at which a running list is
        // resumed.
        std::optional<size_t> position;
    };

    std::string ForegroundTitle() override { return foreground; }
    ForegroundRights ForegroundWindowRights() override { return rights; }
    uint32_t OwnIntegrityLevel() override { return ownLevel; }
    void ShowTrayMessage(const std::string& text) override { trayMessages.push_back(text); }
    int64_t ClockSeconds() override { return clock; }
    std::tm LocalTime() override {
        // tm counts years from 1900 and months from 0, so 124 and 2 mean March 2024.
        std::tm when{}; // Tuesday, 5 March 2024, 14:07:09
        when.tm_year = 124;
        when.tm_mon = 2;
        when.tm_mday = 5;
        when.tm_hour = 14;
        when.tm_min = 7;
        when.tm_sec = 9;
        when.tm_wday = 2;
        return when;
    }
    std::optional<std::string> ReadIncludeFile(const std::string& fileName) override {
        const auto found = files.find(fileName);
        return found == files.end() ? std::nullopt : std::optional(found->second);
    }
    // A wait is over at once, unless the test ends it itself.
    void StartWait(int milliseconds) override {
        waits.push_back(milliseconds);
        // Calls back from inside StartWait, so WaitOver reaches the engine before StartWait has
        // returned. The engine must therefore have its state in order before it asks for a wait.
        if (!waitsEndByHand && waitOver) {
            waitOver();
        }
    }
    int ActivateOrLaunch(const std::string& title, const std::string& program,
                         const std::string& parameters, const std::string& folder) override {
        activations.push_back({title, program, parameters, folder});
        // Results are used up in order; once they run out the answer is 1, which lets the playback
        // go on.
        const int result = activateResults.empty() ? 1 : activateResults.front();
        if (!activateResults.empty()) {
            activateResults.pop_front();
        }
        return result;
    }
    void ShowMessage(const std::string& text, const std::string& caption, bool error) override {
        messages.push_back({text, caption, error ? "error" : "information"});
    }
    bool InstallPlaybackHook(const CMacroEvents& macro, std::optional<size_t> position) override {
        // Recorded before the answer is given, so a failed attempt counts as an install too.
        installs.push_back({macro.events, position});
        return hookWorks;
    }
    void UnhookPlaybackHook() override { ++unhooks; }
    // Merely counts. Nothing is delivered to the engine, so a test that wants the queued message
    // to arrive must call OnPlaybackStopped itself.
    void PostPlaybackStopped() override { ++postedStops; }
    void EnterHotKeyMode() override {
        hotKeyMode = true;
        ++hotKeyModeEntered;
    }
    void LeaveHotKeyMode() override { hotKeyMode = false; }
    void CloseMainWindow() override { ++mainWindowClosed; }
    void DispatchMacro(size_t index) override { dispatched.push_back(index); }
    void CreateProgressWindow() override { ++progressCreated; }
    void UpdateProgress(const ProgressUpdate& update) override { progress.push_back(update); }
    void CloseProgressWindow() override { ++progressClosed; }
    bool ShowPause(int x, int y, const std::string& message) override {
        pauses.emplace_back(x, y, message);
        // Runs while the dialog counts as open, which lets a test press the stop key or start
        // another macro in the middle of a playback.
        if (onDialog) {
            onDialog();
        }
        return pauseContinues;
    }
    std::optional<std::string> AskEnterData(const std::string& label) override {
        labels.push_back(label);
        return enteredText;
    }
    void WriteRunOnce(const std::string& arguments) override { runOnce.push_back(arguments); }
    void EndSession(RebootMode mode) override { exits.push_back(mode); }
    void SendEmail(const EmailFields& message) override {
        emails.push_back({message.to, message.from, message.subject, message.body});
        if (onDialog) {
            onDialog();
        }
    }
    void CheckEmail() override { ++mailChecks; }
    void StopMail() override { ++mailStops; }

    // Answers.
    std::string foreground = "Untitled - Notepad";
    // The window, its title and its level. The level equals the engine's own, so by default no
    // window refuses the input.
    ForegroundRights rights{7, "Untitled - Notepad", 0x2000};
    uint32_t ownLevel = 0x2000;
    int64_t clock = 1000;
    std::map<std::string, std::string> files;
    std::deque<int> activateResults;
    bool hookWorks = true;
    bool pauseContinues = true;
    std::function<void()> onDialog;
    std::optional<std::string> enteredText = "abc";
    bool waitsEndByHand = false;
    std::function<void()> waitOver;

    // Calls.
    std::vector<int> waits;
    std::vector<std::vector<std::string>> activations;
    std::vector<std::vector<std::string>> messages;
    std::vector<Install> installs;
    int unhooks = 0;
    int postedStops = 0;
    bool hotKeyMode = true;
    int hotKeyModeEntered = 0;
    int mainWindowClosed = 0;
    std::vector<size_t> dispatched;
    int progressCreated = 0;
    std::vector<ProgressUpdate> progress;
    int progressClosed = 0;
    std::vector<std::tuple<int, int, std::string>> pauses;
    std::vector<std::string> labels;
    std::vector<std::string> runOnce;
    std::vector<RebootMode> exits;
    std::vector<std::vector<std::string>> emails;
    int mailChecks = 0;
    int mailStops = 0;
    std::vector<std::string> trayMessages;
};

// Wires a real collection and real language services to an engine whose surroundings are all the
// same fake window.
class PlaybackEngineTest : public ::testing::Test {
  protected:
    KeyVocabulary keys{UsKeyNames()};
    StandardMessageClassifier classifier;
    LanguageServices services{keys, classifier};
    MacroCollection collection;
    FakeWindow window;
    // Declared last because it is built from the members above: they are constructed in this order
    // and destroyed in reverse, so the engine goes first.
    CPlaybackEngine engine{collection, services, {window, window, window, window, window}};

    PlaybackEngineTest() {
        // Closes the circle for waits that end at once: the fake calls the engine back.
        window.waitOver = [this] { engine.WaitOver(); };
    }

    EventList Compile(std::string_view text) {
        EventList events;
        CompileMacroText(services, text, events);
        return events;
    }
    std::string Render(const EventList& events) { return RenderEvents(services, events); }

    // Appends a keystroke macro and returns its settings.
    CMacroEvents& Add(std::string trigger, std::string description, std::string_view text,
                      std::string programTitle = {}) {
        const size_t index = collection.Append(KeystrokeRow(
            std::move(trigger), std::move(description), Compile(text), std::move(programTitle)));
        // Returns the settings the row points to, not a copy. Tests change them after adding and
        // compare them after playing.
        return *collection.Row(index).record.events;
    }
    CMacroEvents& Repeat(CMacroEvents& macro, int type, int count) {
        macro.repeatType = type;
        macro.repeatCount = count;
        return macro;
    }
    // What the hook was given, without the reset events, as macro text.
    std::string Played(size_t install = 0) {
        const EventList& events = window.installs.at(install).events;
        EXPECT_GE(events.size(), kResetEventCount);
        return Render(EventList(events.begin() + kResetEventCount, events.end()));
    }
    // The index in the list given to the hook of the first event of kind `message`.
    size_t IndexOf(uint32_t message, size_t install = 0) {
        const EventList& events = window.installs.at(install).events;
        for (size_t i = 0; i < events.size(); ++i) {
            if (events[i].msg.message == message) {
                return i;
            }
        }
        ADD_FAILURE() << "no event " << message;
        return 0;
    }
    // Lets the hook end every run until the playback is over.
    void PlayToTheEnd() {
        while (engine.IsPlaying()) {
            engine.OnPlaybackStopped(0, 0);
        }
    }
};

TEST_F(PlaybackEngineTest, ChoosesTheMacroForTheWindowInFront) {
    Add("F5", "For Notepad", "n", "Notepad");
    Add("F5", "For any program", "a");
    const std::pair<std::string, std::string> cases[] = {
        {"Untitled - Notepad", "n"},
        {"Calculator", "a"},
    };
    for (const auto& [title, played] : cases) {
        SCOPED_TRACE(title);
        window.installs.clear();
        window.foreground = title;
        // Row 0 is started both times; which text plays is decided by the window in front.
        engine.StartMacro(0);
        ASSERT_EQ(window.installs.size(), 1u);
        EXPECT_EQ(Played(), played);
        // Hot keys stay off from the start until the playback is over, so that the keys being
        // played cannot set off another macro.
        EXPECT_FALSE(window.hotKeyMode);
        PlayToTheEnd();
        EXPECT_TRUE(window.hotKeyMode);
    }
}

// When no macro fits the window, the engine does not return to hot key mode on the spot. It posts
// its own end message, and hot key mode comes back when that is handled. The repeat count of 3
// must not lead to another attempt at that point.
TEST_F(PlaybackEngineTest, GivenUpStartEndsThroughTheQueueAndNeverRepeats) {
    Repeat(Add("F5", "For Notepad", "n", "Notepad"), kRepeatCount, 3);
    window.foreground = "Calculator";
    engine.StartMacro(0);
    EXPECT_EQ(window.postedStops, 1);
    EXPECT_FALSE(engine.IsPlaying());
    EXPECT_FALSE(window.hotKeyMode);

    engine.OnPlaybackStopped(0, 0);
    EXPECT_TRUE(window.installs.empty());
    EXPECT_TRUE(window.hotKeyMode);
}

// The engine has to remember that one end message is still on its way from the start it gave up.
// Both messages look alike, both being zeros, so without that memory the first would end the
// second macro while its hook is still playing.
TEST_F(PlaybackEngineTest, EchoOfAGivenUpStartDoesNotEndALaterPlayback) {
    Add("F5", "For Notepad", "n", "Notepad");
    Add("F6", "Any", "a");
    window.foreground = "Calculator";
    engine.StartMacro(0); // given up: its end message is queued
    engine.StartMacro(1); // a second hot key was already waiting in the queue
    ASSERT_EQ(window.installs.size(), 1u);

    engine.OnPlaybackStopped(0, 0); // the echo of the first
    EXPECT_TRUE(engine.IsPlaying());
    EXPECT_EQ(window.hotKeyModeEntered, 0);

    engine.OnPlaybackStopped(0, 0); // the hook's end of the second
    EXPECT_FALSE(engine.IsPlaying());
    EXPECT_EQ(window.hotKeyModeEntered, 1);
    // Played to its end, the second macro has lost the reset events again.
    EXPECT_EQ(collection.Row(1).record.events->events, Compile("a"));
}

TEST_F(PlaybackEngineTest, ResetEventsLeadEveryFreshStart) {
    CMacroEvents& macro = Add("F5", "", "ab");
    // The reset events must take over this time. With times of their own they would stand apart
    // from the recorded events, and the playback would begin with a gap.
    macro.events[0].msg.time = 1234; // a recorded event's tick count
    const EventList before = macro.events;
    engine.StartMacro(0);
    ASSERT_EQ(window.installs.size(), 1u);
    const EventMsg expected[] = {
        {256, 17, 0, 1234, 0}, {260, 18, 0x41380001, 1234, 0}, {256, 16, 0, 1234, 0},
        {260, 0, 0, 1234, 0},  {261, 0, 0, 1234, 0},           {257, 17, 0, 1234, 0},
        {261, 18, 0, 1234, 0}, {257, 16, 0, 1234, 0},
    };
    const EventList& played = window.installs[0].events;
    // Fatal, because the loop below indexes the list.
    ASSERT_EQ(played.size(), std::size(expected) + before.size());
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(played[i].msg, expected[i]) << i;
    }
    EXPECT_EQ(window.installs[0].position, std::nullopt);
    engine.StartMacro(0); // dropped while playing
    EXPECT_EQ(window.installs.size(), 1u);
    PlayToTheEnd();
    EXPECT_EQ(macro.events, before);
}

// A message needs a window in front, both levels known, and a window level above the engine's own.
// Zero stands for unknown and keeps quiet, since a wrong warning would send the user after a
// problem that does not exist.
TEST(RefusedInputMessage, OnlyAProgramWithHigherRightsRefusesTheInput) {
    struct Case {
        uint32_t own;
        uint64_t window;
        const char* title;
        uint32_t level;
        const char* named; // how the message names the window; null: no message
    };
    // The two bytes of the accented letter are the 60th and 61st. A cut after 60 bytes would leave
    // half a character, so the name is expected to end after the 59th, followed by dots.
    const std::string longTitle = std::string(59, 'x') + "\xC3\xA9 and more";
    const std::string longName = "\"" + std::string(59, 'x') + "...\"";
    // The cases keep pointers into the two strings above, which must therefore live as long as the
    // table.
    const Case cases[] = {
        {0x2000, 1, "Administrator: Command Prompt", 0x3000, "\"Administrator: Command Prompt\""},
        {0x2000, 1, "", 0x4000, "the window in front"},
        {0x2000, 1, longTitle.c_str(), 0x3000, longName.c_str()},
        {0x2000, 1, "Notepad", 0x2000, nullptr},
        {0x3000, 1, "Notepad", 0x2000, nullptr},
        {0x3000, 1, "Setup", 0x3000, nullptr},
        {0, 1, "Setup", 0x3000, nullptr}, // own level unknown
        {0x2000, 1, "Setup", 0, nullptr}, // the window's unknown
        {0x2000, 0, "", 0x3000, nullptr}, // no window in front
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.title) + " " + std::to_string(c.own));
        const std::optional<std::string> message =
            RefusedInputMessage(c.own, ForegroundRights{c.window, c.title, c.level});
        ASSERT_EQ(message.has_value(), c.named != nullptr);
        if (message) {
            EXPECT_NE(message->find("from " + std::string(c.named) + ": it runs as administrator"),
                      std::string::npos)
                << *message;
            // A tray balloon holds 255 characters and a terminator.
            EXPECT_LE(message->size(), 255u);
            EXPECT_NE(message->find("\"Run as administrator\""), std::string::npos);
        }
    }
}

// The user is told once per window why it stays untouched; the macro plays on all the same.
TEST_F(PlaybackEngineTest, AWindowThatRefusesTheInputIsNamedOnceInTheTray) {
    Repeat(Add("F5", "", "ab"), kRepeatCount, 3);
    window.rights = {9, "Administrator: Command Prompt", 0x3000};
    engine.StartMacro(0);
    PlayToTheEnd();
    EXPECT_EQ(window.installs.size(), 3u);
    ASSERT_EQ(window.trayMessages.size(), 1u);
    EXPECT_NE(window.trayMessages[0].find("Administrator: Command Prompt"), std::string::npos);

    engine.StartMacro(0);
    PlayToTheEnd();
    window.rights = {10, "Setup", 0x3000};
    engine.StartMacro(0);
    PlayToTheEnd();
    window.rights = {7, "Untitled - Notepad", 0x2000};
    engine.StartMacro(0);
    PlayToTheEnd();
    ASSERT_EQ(window.trayMessages.size(), 2u);
    EXPECT_NE(window.trayMessages[1].find("\"Setup\""), std::string::npos);
}

// EndNow is for the program's own end: it unhooks, closes the progress window and takes the
// additions out of the macro, but it does not go back to hot key mode, as nobody would be left to
// handle the keys. The Datetime command is there so that the list really has grown by the time it
// is called.
TEST_F(PlaybackEngineTest, EndingAtOnceLeavesTheListAsItWasAndArmsNothing) {
    CMacroEvents& macro = Repeat(Add("F5", "", "<Datetime:hh>ab"), kRepeatCount, 3);
    macro.showProgress = 1;
    const EventList before = macro.events;
    engine.StartMacro(0);
    // Fails if nothing was inserted, in which case the comparison after EndNow would prove
    // nothing.
    ASSERT_NE(macro.events, before);
    engine.EndNow();
    EXPECT_FALSE(engine.IsPlaying());
    EXPECT_EQ(macro.events, before);
    EXPECT_EQ(window.unhooks, 1);
    EXPECT_EQ(window.progressClosed, 1);
    EXPECT_EQ(window.hotKeyModeEntered, 0);
    // The hook's own end message comes later and changes nothing.
    engine.OnPlaybackStopped(0, 0);
    EXPECT_EQ(window.installs.size(), 1u);
    EXPECT_EQ(macro.events, before);
}

// The additions are taken out and made again for each run. If they were left in place, the second
// list would hold the reset events twice, which the size check would catch.
TEST_F(PlaybackEngineTest, RepeatThreeTimesMakesThreeFreshStarts) {
    CMacroEvents& macro = Repeat(Add("F5", "", "ab"), kRepeatCount, 3);
    macro.showProgress = 1;
    const EventList before = macro.events;
    engine.StartMacro(0);
    PlayToTheEnd();
    ASSERT_EQ(window.installs.size(), 3u);
    for (const FakeWindow::Install& install : window.installs) {
        EXPECT_EQ(install.events.size(), kResetEventCount + before.size());
    }
    const std::vector<ProgressUpdate> progress{
        {"1 of 3", true}, {"2 of 3", true}, {"3 of 3", true}};
    EXPECT_EQ(window.progress, progress);
    EXPECT_EQ(window.progressCreated, 1);
    // One progress window serves all three runs.
    EXPECT_EQ(window.progressClosed, 1);
    EXPECT_EQ(window.hotKeyModeEntered, 1);
    EXPECT_EQ(macro.events, before);
}

// Two plays take four installs: start, resume, start, resume. A resumption begins one event after
// the pause, waits 250 milliseconds for the window to settle, and does not count as a play. If it
// did, the count of 2 would be used up within the first run.
TEST_F(PlaybackEngineTest, ResumingAfterAPauseIsNotAStart) {
    CMacroEvents& macro = Repeat(Add("F5", "", "a<Pause:(100)(200)(Go on)>b"), kRepeatCount, 2);
    const EventList before = macro.events;
    engine.StartMacro(0);
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        // Looked up in the latest install, the list the engine is working with at that moment.
        const size_t pause = IndexOf(kCmdPause, window.installs.size() - 1);
        engine.OnPlaybackStopped(kCmdPause, pause);
        ASSERT_EQ(window.installs.back().position, pause + 1);
        EXPECT_EQ(window.waits.back(), 250);
        engine.OnPlaybackStopped(0, 0);
    }
    EXPECT_FALSE(engine.IsPlaying());
    EXPECT_EQ(engine.PlayCount(), 2);
    ASSERT_EQ(window.installs.size(), 4u);
    EXPECT_EQ(window.installs[2].position, std::nullopt);
    const std::vector<std::tuple<int, int, std::string>> pauses{{100, 200, "Go on"},
                                                                {100, 200, "Go on"}};
    EXPECT_EQ(window.pauses, pauses);
    EXPECT_EQ(macro.events, before);
}

// Cancelling means ending the playback as a whole, so the two repetitions still due are dropped as
// well. The list is restored although the run stopped half way.
TEST_F(PlaybackEngineTest, CancelledDialogEndsWithoutRepetition) {
    const std::pair<std::string_view, uint32_t> cases[] = {
        {"a<Pause:(1)(2)()>b", kCmdPause},
        {"a<EnterData:(Name)>b", kCmdEnterData},
    };
    window.pauseContinues = false;
    window.enteredText = std::nullopt;
    for (const auto& [text, kind] : cases) {
        SCOPED_TRACE(text);
        collection.Clear();
        window.installs.clear();
        CMacroEvents& macro = Repeat(Add("F5", "", text), kRepeatCount, 3);
        const EventList before = macro.events;
        engine.StartMacro(0);
        engine.OnPlaybackStopped(kind, IndexOf(kind));
        EXPECT_FALSE(engine.IsPlaying());
        EXPECT_EQ(window.installs.size(), 1u);
        EXPECT_TRUE(window.hotKeyMode);
        EXPECT_EQ(macro.events, before);
    }
}

// StopKey returns whether a playback took the key. It removes the hook but does not finish the
// playback itself: that happens when the hook's end message arrives, and the engine must then know
// not to start a fourth run.
TEST_F(PlaybackEngineTest, RepeatUntilStoppedCountsRunsUntilTheStopKey) {
    EXPECT_FALSE(engine.StopKey()); // nothing plays: the key is left to a recording
    CMacroEvents& macro = Repeat(Add("F5", "", "ab"), kRepeatForever, 1);
    macro.showProgress = 1;
    engine.StartMacro(0);
    engine.OnPlaybackStopped(0, 0);
    engine.OnPlaybackStopped(0, 0);
    EXPECT_TRUE(engine.StopKey());
    EXPECT_EQ(window.unhooks, 1);
    engine.OnPlaybackStopped(0, 0); // the hook's end after the unhook
    EXPECT_FALSE(engine.IsPlaying());
    EXPECT_EQ(window.installs.size(), 3u);
    const std::vector<ProgressUpdate> progress{
        {"1 time", true}, {"2 times", true}, {"3 times", true}};
    EXPECT_EQ(window.progress, progress);
    EXPECT_EQ(window.progressClosed, 1);
    EXPECT_EQ(macro.events, Compile("ab"));
}

// The limit is looked at between runs. Starting at 1000 with 30 seconds, the run that ends at 1010
// leaves 20, the one that ends at 1029 leaves 1, which is enough for a further start, and that one
// may last until 1045. Nothing is unhooked, so the run over the limit is played out.
TEST_F(PlaybackEngineTest, TimeLimitStartsRunsButNeverCutsOne) {
    CMacroEvents& macro = Repeat(Add("F5", "", "ab"), kRepeatForTime, 1);
    macro.repeatSeconds = 30;
    macro.showProgress = 1;
    window.clock = 1000;
    engine.StartMacro(0);
    for (const int64_t end : {1010, 1029, 1045}) {
        window.clock = end;
        engine.OnPlaybackStopped(0, 0);
    }
    EXPECT_FALSE(engine.IsPlaying());
    EXPECT_EQ(window.installs.size(), 3u);
    EXPECT_EQ(window.unhooks, 0);
    const std::vector<ProgressUpdate> progress{
        {"0:00:30 remaining", false}, {"0:00:20 remaining", false}, {"0:00:01 remaining", false}};
    EXPECT_EQ(window.progress, progress);
}

// Datetime and Include are expanded before the hook starts, while the text for Enter Data can be
// inserted only once the user has typed it. All three kinds of additions must be taken out, even
// though the playback is stopped half way and four repetitions are due.
TEST_F(PlaybackEngineTest, DatetimeIncludeAndEnterDataAreGoneAfterAStop) {
    window.files["inc.txt"] = "hi\r\n";
    CMacroEvents& macro = Repeat(
        Add("F5", "", "x<Datetime:hh:mm><Include:inc.txt><EnterData:(Name)>y"), kRepeatCount, 5);
    const EventList before = macro.events;
    engine.StartMacro(0);
    // The inserted text follows its command, which stays in the list. The line end of the included
    // file, two characters, becomes a single \r.
    EXPECT_EQ(Played(),
              Render(Compile("x<Datetime:hh:mm>14:07<Include:inc.txt>hi\r<EnterData:(Name)>y")));

    engine.OnPlaybackStopped(kCmdEnterData, IndexOf(kCmdEnterData));
    EXPECT_EQ(window.labels, std::vector<std::string>{"Name"});
    ASSERT_EQ(window.installs.size(), 2u);
    EXPECT_EQ(window.installs[1].position, IndexOf(kCmdEnterData) + 1);
    EXPECT_EQ(Played(1),
              Render(Compile("x<Datetime:hh:mm>14:07<Include:inc.txt>hi\r<EnterData:(Name)>abcy")));
    // The command notes how many events were inserted after it. That number is what the removal
    // goes by later.
    EXPECT_EQ(window.installs[1].events[IndexOf(kCmdEnterData, 1)].msg.paramL,
              static_cast<int32_t>(Compile("abc").size()));

    EXPECT_TRUE(engine.StopKey());
    engine.OnPlaybackStopped(0, 0);
    EXPECT_FALSE(engine.IsPlaying());
    EXPECT_EQ(window.installs.size(), 2u);
    EXPECT_EQ(macro.events, before);
}

// The count kept in the command may be stale, for example from a stored macro. Taken at its word,
// a 4 would delete the first events of "xyz", which the user typed. The start has to clear it, and
// since this run ends before any text is entered, the macro must come out unharmed.
TEST_F(PlaybackEngineTest, EnterDataLeftCountNeverDeletesTheMacrosOwnEvents) {
    CMacroEvents& macro = Add("F5", "", "<EnterData:(Name)>xyz");
    macro.events[0].msg.paramL = 4; // left by an earlier run
    engine.StartMacro(0);
    engine.StopKey();
    engine.OnPlaybackStopped(0, 0); // stopped before the Enter Data was reached
    EXPECT_EQ(macro.events, Compile("<EnterData:(Name)>xyz"));
}

// A called keystroke macro is copied in after the call and its own commands are expanded there.
// The called macro's rows stand in the order F5, F2, F3, F6, which gives the indices 1 to 3 used
// below. A called Program macro has no keys to insert; it is dispatched by its index.
TEST_F(PlaybackEngineTest, CalledMacroRunsInPlaceWithItsOwnExpansions) {
    CMacroEvents& caller = Add("F5", "Caller", "a<CallMacro:(F2)(Called)>b");
    Add("F2", "Called", "x<Datetime:day>");
    collection.Append(ProgramRow("F3", "Editor"));
    CMacroEvents& other = Add("F6", "Other", "c<CallMacro:(F3)(Editor)>d");
    const EventList before = caller.events;
    engine.StartMacro(0);
    EXPECT_EQ(Played(), "a<CallMacro:(F2)(Called)>x<Datetime:day><Shift Down>t<Shift Up>ueb");
    const size_t call = IndexOf(kCmdCallMacro);
    // x, the Datetime command and what it typed.
    EXPECT_EQ(window.installs[0].events[call].msg.paramL,
              static_cast<int32_t>(Compile("x<Datetime:day>Tue").size()));
    PlayToTheEnd();
    EXPECT_EQ(caller.events, before);
    EXPECT_TRUE(window.dispatched.empty());

    engine.StartMacro(3); // a Program macro runs as its hot key would and adds nothing
    EXPECT_EQ(window.dispatched, std::vector<size_t>{2});
    EXPECT_EQ(Played(1), "c<CallMacro:(F3)(Editor)>d");
    PlayToTheEnd();
    EXPECT_EQ(other.events, Compile("c<CallMacro:(F3)(Editor)>d"));
    EXPECT_TRUE(window.messages.empty());
}

// The answer is inserted inside the part that belongs to the call, so the call's count must grow
// along with that of the Enter Data command. Otherwise the removal would fall short by the events
// of "abc" and leave some in the caller.
TEST_F(PlaybackEngineTest, EnterDataInsideACalledMacroIsRemovedWithIt) {
    CMacroEvents& caller = Add("F5", "Caller", "<CallMacro:(F2)(Ask)>z");
    Add("F2", "Ask", "<EnterData:(Name)>q");
    const EventList before = caller.events;
    engine.StartMacro(0);
    engine.OnPlaybackStopped(kCmdEnterData, IndexOf(kCmdEnterData));
    EXPECT_EQ(Played(1), "<CallMacro:(F2)(Ask)><EnterData:(Name)>abcqz");
    PlayToTheEnd();
    EXPECT_EQ(caller.events, before);
}

// A call to a macro that is already being expanded is left in the list as a command and nothing is
// inserted after it. In the second case F1 calls F2, which calls F1 again; the message names F1,
// the macro that would come round. The rest of the playback goes on.
TEST_F(PlaybackEngineTest, RecursiveCallsAreSkippedWithAMessage) {
    struct Macro {
        std::string trigger;
        std::string text;
    };
    const struct {
        std::string_view name;
        std::vector<Macro> macros;
        std::string played;
        std::string message;
    } cases[] = {
        {"calls itself",
         {{"F1", "a<CallMacro:(F1)(M)>"}},
         "a<CallMacro:(F1)(M)>",
         "The macro F1 - M calls itself.  It will be skipped."},
        {"calls itself through another",
         {{"F1", "a<CallMacro:(F2)(M)>"}, {"F2", "b<CallMacro:(F1)(M)>"}},
         "a<CallMacro:(F2)(M)>b<CallMacro:(F1)(M)>",
         "The macro F1 - M calls itself.  It will be skipped."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        collection.Clear();
        window.installs.clear();
        window.messages.clear();
        for (const Macro& macro : c.macros) {
            Add(macro.trigger, "M", macro.text);
        }
        engine.StartMacro(0);
        EXPECT_EQ(Played(), c.played);
        const std::vector<std::vector<std::string>> messages{{c.message, "Tessaly", "error"}};
        EXPECT_EQ(window.messages, messages);
        PlayToTheEnd();
        EXPECT_EQ(collection.Row(0).record.events->events, Compile(c.macros[0].text));
    }
}

// No macro repeats in this chain, so the check for recursion does not stop it and the depth limit
// has to. With a limit of 16 the macros F0 to F15 each type one x, and the call to F16 is skipped
// with a message. Two macros more than the limit make sure that the chain does not simply run out.
TEST_F(PlaybackEngineTest, CallChainStopsAtItsDepthLimit) {
    const size_t chain = kMaxCallDepth + 2;
    for (size_t i = 0; i < chain; ++i) {
        Add("F" + std::to_string(i), "M", "x<CallMacro:(F" + std::to_string(i + 1) + ")(M)>");
    }
    engine.StartMacro(0);
    size_t typed = 0;
    for (const MacroEvent& event : window.installs.at(0).events) {
        // Adds one for each press of the X key; releases are another message and do not count. The
        // key code of a letter is its capital.
        typed += event.msg.message == kKeyDown && event.msg.paramL == 'X';
    }
    EXPECT_EQ(typed, kMaxCallDepth);
    const std::vector<std::vector<std::string>> messages{
        {"The macro F16 - M is called more than 16 deep.  It will be skipped.", "Tessaly",
         "error"}};
    EXPECT_EQ(window.messages, messages);
    PlayToTheEnd();
    EXPECT_EQ(collection.Row(0).record.events->events, Compile("x<CallMacro:(F1)(M)>"));
}

// An empty macro that repeats for ever would otherwise restart without end. The second round comes
// after the first because run-once mode stays set for the engine.
TEST_F(PlaybackEngineTest, NothingToPlayEndsTheProgramInRunOnceMode) {
    for (const bool runOnce : {false, true}) {
        SCOPED_TRACE(runOnce);
        collection.Clear();
        Repeat(Add("F5", "", ""), kRepeatForever, 1);
        if (runOnce) {
            engine.SetRunOnce();
        }
        engine.StartMacro(0);
        EXPECT_FALSE(engine.IsPlaying());
        EXPECT_TRUE(window.installs.empty());
        EXPECT_EQ(window.mainWindowClosed, runOnce ? 1 : 0);
        // The counter is not reset between the rounds. It reaches 1 in the first and must stay
        // there in the second, where the main window closes instead of returning to hot keys.
        EXPECT_EQ(window.hotKeyModeEntered, 1);
    }
}

// A result of 0 means that nothing was done. The macro is given up when all the calls made return
// 0, while the codes 100 and 101 still let it play into whatever window is in front. A macro tied
// to a window title makes a second call for that title. The delay of 2 seconds is asked for as
// 2000 milliseconds, once, and not at all if nothing plays.
TEST_F(PlaybackEngineTest, TargetProgramIsActivatedBeforeAFreshStart) {
    const struct {
        std::string_view name;
        std::string programTitle;
        std::deque<int> results;
        size_t calls;
        bool plays;
    } cases[] = {
        {"launched", "", {1}, 1, true},
        {"window not found still plays", "", {100}, 1, true},
        {"launch failed still plays", "", {101}, 1, true},
        {"nothing done", "", {0}, 1, false},
        {"specific window looked for after the launch", "Notepad", {1, 100}, 2, true},
        {"neither call did anything", "Notepad", {0, 0}, 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        collection.Clear();
        window.installs.clear();
        window.activations.clear();
        window.waits.clear();
        // With no title in front the row is taken as it is, so the tied cases get past the choice
        // by window.
        window.foreground.clear();
        CMacroEvents& macro = Add("F5", "", "a", c.programTitle);
        macro.activateTitle = "Calc";
        macro.activateProgram = "calc.exe";
        macro.activateParameters = "/x";
        macro.activateFolder = "C:\\";
        macro.activateDelay = 2;
        window.activateResults = c.results;
        engine.StartMacro(0);
        ASSERT_EQ(window.activations.size(), c.calls);
        const std::vector<std::string> first{"Calc", "calc.exe", "/x", "C:\\"};
        EXPECT_EQ(window.activations[0], first);
        if (c.calls == 2) {
            // The program is not launched a second time.
            const std::vector<std::string> second{"Notepad", "", "", ""};
            EXPECT_EQ(window.activations[1], second);
        }
        EXPECT_EQ(window.installs.size(), c.plays ? 1u : 0u);
        EXPECT_EQ(window.waits, c.plays ? std::vector<int>{2000} : std::vector<int>{});
        PlayToTheEnd();
        EXPECT_TRUE(window.hotKeyMode);
    }
}

// The second field is written for the next start even if the mode is unknown, as "restart" in
// lower case shows; ending the session needs the exact name. Either way the playback is over: the
// b after the command is not played.
TEST_F(PlaybackEngineTest, RebootWritesTheRunAfterRestartAndAsksOnlyForKnownModes) {
    const struct {
        std::string_view payload;
        std::vector<std::string> runOnce;
        std::vector<RebootMode> exits;
    } cases[] = {
        {"(Restart)()", {}, {RebootMode::Restart}},
        {"(Logoff)()", {}, {RebootMode::Logoff}},
        {"(Shutdown)(-r\"F5\" \"C:\\m.tsy\")", {"-r\"F5\" \"C:\\m.tsy\""}, {RebootMode::Shutdown}},
        {"(restart)(-r\"F5\" \"C:\\m.tsy\")", {"-r\"F5\" \"C:\\m.tsy\""}, {}},
        {"(Reboot)()", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.payload);
        collection.Clear();
        window.installs.clear();
        window.runOnce.clear();
        window.exits.clear();
        CMacroEvents& macro = Add("F5", "", "a<Reboot:" + std::string(c.payload) + ">b");
        const EventList before = macro.events;
        engine.StartMacro(0);
        engine.OnPlaybackStopped(kCmdReboot, IndexOf(kCmdReboot));
        EXPECT_EQ(window.runOnce, c.runOnce);
        EXPECT_EQ(window.exits, c.exits);
        EXPECT_FALSE(engine.IsPlaying()); // the rest of the list is not played
        EXPECT_EQ(window.installs.size(), 1u);
        EXPECT_EQ(macro.events, before);
    }
}

// A mail command ends the run it stands in, so the b and the GetEmail after it are not reached in
// the first run. Unlike Reboot it lets the repetition go on. The second run is told to end at the
// GetEmail, and with the count of 2 used up there is no third.
TEST_F(PlaybackEngineTest, MailCommandsEndTheRunAndTheRepeatGoesOn) {
    Repeat(Add("F5", "", "<Email:(to@x.org)(me@y.org)(Hello)(See you)>b<GetEmail>"), kRepeatCount,
           2);
    engine.StartMacro(0);
    engine.OnPlaybackStopped(kCmdEmail, IndexOf(kCmdEmail));
    const std::vector<std::vector<std::string>> emails{
        {"to@x.org", "me@y.org", "Hello", "See you"}};
    EXPECT_EQ(window.emails, emails);
    // Fatal, because the lookup of GetEmail below needs the second install.
    ASSERT_EQ(window.installs.size(), 2u);
    EXPECT_EQ(window.installs[1].position, std::nullopt);
    engine.OnPlaybackStopped(kCmdGetEmail, IndexOf(kCmdGetEmail, 1));
    EXPECT_EQ(window.mailChecks, 1);
    EXPECT_FALSE(engine.IsPlaying());
}

// The stop key arrives while SendEmail has not returned yet. The engine has to pass it on to the
// mail service and remember it, so that the repetition does not start once the call comes back.
TEST_F(PlaybackEngineTest, StopKeyWhileMailIsSentGivesItUpAndEndsThePlayback) {
    Repeat(Add("F5", "", "a<Email:(to@x.org)(me@y.org)(Hello)(Hi)>b"), kRepeatCount, 3);
    window.onDialog = [this] { EXPECT_TRUE(engine.StopKey()); };
    engine.StartMacro(0);
    engine.OnPlaybackStopped(kCmdEmail, IndexOf(kCmdEmail));
    EXPECT_EQ(window.mailStops, 1);
    EXPECT_FALSE(engine.IsPlaying());
    EXPECT_EQ(window.installs.size(), 1u); // not repeated
}

// While the pause window is open no hook is installed, yet the playback counts as running: a new
// start is dropped and the stop key is taken. As there is nothing to unhook, the engine must
// remember the stop and ignore the dialog's answer, which is to continue.
TEST_F(PlaybackEngineTest, StopKeyDuringAPauseEndsThePlayback) {
    Repeat(Add("F5", "", "a<Pause:(0)(0)(Wait)>b"), kRepeatCount, 3);
    window.onDialog = [this] {
        EXPECT_TRUE(engine.IsPlaying());
        engine.StartMacro(0); // dropped: the playback is not over
        EXPECT_TRUE(engine.StopKey());
    };
    engine.StartMacro(0);
    engine.OnPlaybackStopped(kCmdPause, IndexOf(kCmdPause));
    EXPECT_FALSE(engine.IsPlaying());
    EXPECT_EQ(window.installs.size(), 1u);
    EXPECT_EQ(window.unhooks, 0);
    EXPECT_TRUE(window.hotKeyMode);
}

// The window stays free while a playback waits (the activate delay, the settling after a
// dialog): what arrives meanwhile is handled, and a stop or an end meanwhile ends the playback
// before any key is played.
TEST_F(PlaybackEngineTest, AWaitEndsByItselfOrByAStopInBetween) {
    const struct {
        std::string_view name;
        std::string_view text;
        int activateDelay;
        bool endNow; // the program ends during the wait, instead of the stop key
    } cases[] = {
        {"activate delay, stop key", "ab", 3, false},
        {"activate delay, the program ends", "ab", 3, true},
        {"settling after a pause, stop key", "a<Pause:(0)(0)(Wait)>b", 0, false},
        {"settling after a pause, the program ends", "a<Pause:(0)(0)(Wait)>b", 0, true},
    };
    // From here on the fake no longer ends waits by itself, so the engine stays in the middle of
    // one until WaitOver is called.
    window.waitsEndByHand = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        collection.Clear();
        window.installs.clear();
        window.hotKeyModeEntered = 0;
        CMacroEvents& macro = Repeat(Add("F5", "", c.text), kRepeatCount, 3);
        macro.activateTitle = "Target";
        macro.activateDelay = c.activateDelay;
        const EventList before = macro.events;
        engine.StartMacro(0);
        // Without a delay the macro starts at once, and the wait to be interrupted is the one
        // after the pause. With a delay the engine is already waiting and nothing has been
        // installed.
        if (c.activateDelay == 0) {
            ASSERT_EQ(window.installs.size(), 1u);
            engine.OnPlaybackStopped(kCmdPause, IndexOf(kCmdPause));
        }
        // Taken during the wait. Any further install would mean that keys were played after the
        // stop.
        const size_t installed = window.installs.size();
        EXPECT_TRUE(engine.IsPlaying());
        engine.StartMacro(0); // dropped: the playback is not over
        if (c.endNow) {
            engine.EndNow();
        } else {
            EXPECT_TRUE(engine.StopKey());
        }
        // The timer may still fire after the stop. The playback must be over after this call and
        // must not go on to install the hook.
        engine.WaitOver();
        EXPECT_FALSE(engine.IsPlaying());
        EXPECT_EQ(window.installs.size(), installed);
        // The stop key leads back to hot keys; the end of the program does not.
        EXPECT_EQ(window.hotKeyModeEntered, c.endNow ? 0 : 1);
        EXPECT_EQ(macro.events, before);
        engine.WaitOver(); // late: changes nothing
        EXPECT_EQ(window.installs.size(), installed);
    }
}

// A save while a dialog of the playback is open (the main window restored from the tray meanwhile,
// or the session ending) stores the macro as the user made it; the playback then goes on with
// what it had added.
TEST_F(PlaybackEngineTest, SetAsideAdditionsShowTheMacroAsTheUserMadeIt) {
    window.files["inc.txt"] = "hi";
    CMacroEvents& macro =
        Add("F5", "", "x<Datetime:hh:mm><Include:inc.txt><EnterData:(Name)><Pause:(0)(0)(Wait)>y");
    const EventList users = macro.events;
    std::vector<EventList> saved;
    const auto save = [&] {
        // The result has to be kept in a variable: the additions stay out of the macro for as long
        // as it lives and return when it is destroyed. The copy on the next line must therefore be
        // taken in the same scope.
        const auto asMade = engine.SetAsideAdditions();
        saved.push_back(macro.events);
    };
    window.onDialog = save; // the pause window
    engine.StartMacro(0);
    save(); // while the hook plays
    engine.OnPlaybackStopped(kCmdEnterData, IndexOf(kCmdEnterData));
    // By now the answer "abc" is in the list. This is the state the playback must find again after
    // the save made from the pause window.
    const EventList played = macro.events;
    // The inserted answer has moved the pause command, so its index comes from the second install.
    engine.OnPlaybackStopped(kCmdPause, IndexOf(kCmdPause, 1));
    ASSERT_EQ(window.installs.size(), 3u);
    // The playback went on with everything it had added.
    EXPECT_EQ(window.installs[2].events, played);
    EXPECT_EQ(Played(2),
              Render(Compile("x<Datetime:hh:mm>14:07<Include:inc.txt>hi<EnterData:(Name)>"
                             "abc<Pause:(0)(0)(Wait)>y")));
    // One save while the hook plays and one from the pause window; neither holds any of the
    // inserted text.
    EXPECT_EQ(saved, (std::vector<EventList>{users, users}));
    PlayToTheEnd();
    EXPECT_EQ(macro.events, users);
    {
        const auto idle = engine.SetAsideAdditions(); // nothing to set aside
        EXPECT_EQ(macro.events, users);
    }
    EXPECT_EQ(macro.events, users);
}

// Nobody will send an end message for a hook that was not installed, so the engine has to finish
// on its own. It tries once, although the macro repeats for ever, and it takes out the day that it
// had already inserted.
TEST_F(PlaybackEngineTest, HookThatCannotStartEndsThePlayback) {
    CMacroEvents& macro = Repeat(Add("F5", "", "a<Datetime:day>"), kRepeatForever, 1);
    const EventList before = macro.events;
    window.hookWorks = false;
    engine.StartMacro(0);
    EXPECT_FALSE(engine.IsPlaying());
    EXPECT_EQ(window.installs.size(), 1u);
    EXPECT_TRUE(window.hotKeyMode);
    EXPECT_EQ(macro.events, before);
}

// A Program macro has no events for the hook. The engine hands its index over to be dispatched,
// and hot keys are on again right afterwards without waiting for an end message.
TEST_F(PlaybackEngineTest, ProgramMacroStartedByItsWindowRunsAsItsHotKeyWould) {
    collection.Append(ProgramRow("Notepad", "Launch"));
    engine.StartMacro(0);
    EXPECT_EQ(window.dispatched, std::vector<size_t>{0});
    EXPECT_TRUE(window.installs.empty());
    EXPECT_TRUE(window.hotKeyMode);
}

} // namespace
} // namespace tessaly
