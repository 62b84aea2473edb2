/*
 * Checks how a compiled event list is made ready for playback and restored afterwards.
 * PrepareForPlayback inserts the events of dates, include files and called macros right behind
 * their commands and stores the number inserted in each command's paramL. RemoveExpansions relies
 * on that number to take them out again. FakeHost supplies a fixed clock, files and macros from
 * maps, and records messages and calls for the tests to inspect. Date formatting and the clean-up
 * of include text are tested on their own first.
 */
#include "language/DateTime.h"
#include "language/Playback.h"

#include <gtest/gtest.h>

#include <map>
#include <tuple>
#include <vector>

namespace tessaly {
namespace {

// Tuesday, 5 March 2024, 14:07:09.
std::tm FixedTime(int day = 5) {
    std::tm when{};
    // Years count from 1900 and months from 0, so 124 is 2024 and the 2 below is March.
    when.tm_year = 124;
    when.tm_mon = 2;
    // Only the day of the month follows the parameter. The weekday and day of the year stay those
    // of the 5th, so other days suit only formats that print neither.
    when.tm_mday = day;
    when.tm_hour = 14;
    when.tm_min = 7;
    when.tm_sec = 9;
    when.tm_wday = 2;
    when.tm_yday = 64;
    return when;
}

TEST(DateTime, FormatsTypeTheirPatternsExactly) {
    // A format name is looked up as a whole, not read letter by letter: "mm" is the month in
    // "mm/dd/yy" but the minutes in "hh:mm:ss", and "YYYY" alone types nothing. Names with AM
    // switch to the 12-hour clock, turning hour 14 into "02" and "PM".
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"MM/DD/YY", "03/05/24"},
        {"mm/dd/yy", "03/05/24"},
        {"DD.MM.YYYY", "05.03.2024"},
        {"YYYY-MM-DD", "2024-03-05"},
        {"MMM YYYY", "Mar 2024"},
        {"Mmmmm DD, YYYY", "March 05, 2024"},
        {"DD Mmmmm YY", "05 March 24"},
        {"hh:mm:ss", "14:07:09"},
        {"hh:mm AM", "02:07 PM"},
        {"hhmmss", "140709"},
        {"WDAY", "Tuesday"},
        {"day", "Tue"},
        // Patterns that do not follow their names.
        {"DDMMYYYY", "03052024"},
        {"YYYYMMDD", "240305"},
        {"hh.mm.ss", "14.07:09"},
        {"hh,mm,ss", "14,07:09"},
        {"hh.mm.ss AM", "02.07:09 PM"},
        {"hh,mm,ss AM", "02,07:09 PM"},
        // Only the exact name gets the ordinal suffix; unknown names type nothing.
        {"DDst", "05th"},
        {"ddst", "05"},
        {"YYYY", ""},
        {"", ""},
    };
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(std::string(name));
        EXPECT_EQ(FormatDateTime(name, FixedTime()), text);
    }
    // Fixes the two ends of the list, so adding a format before the first or after the last one
    // shows up here.
    EXPECT_EQ(DateTimeFormats().front().name, "MM/DD/YY");
    EXPECT_EQ(DateTimeFormats().back().name, "day");
}

TEST(DateTime, OrdinalSuffixGoesByTheLastDigit) {
    // The digits 1, 2 and 3 at the end select st, nd and rd. For 30 the last digit is 0, which
    // falls to th.
    const std::pair<int, std::string_view> cases[] = {
        {1, "01st"},  {2, "02nd"},  {3, "03rd"},  {4, "04th"},
        {11, "11st"}, {12, "12nd"}, {22, "22nd"}, {30, "30th"},
    };
    for (const auto& [day, text] : cases) {
        SCOPED_TRACE(day);
        EXPECT_EQ(FormatDateTime("DDst", FixedTime(day)), text);
    }
}

TEST(IncludeText, LineBreaksBecomeCarriageReturnsAndCtrlZEndsTheFile) {
    // "\r\n" and a lone "\n" both become one "\r", while a "\r" already there stays, so "\r\r\n"
    // keeps two breaks. Had the "\n" been left in, compiling would add a press of key 0 after each
    // Enter.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"one\r\ntwo\r\n", "one\rtwo\r"}, {"one\ntwo", "one\rtwo"},
        {"one\rtwo", "one\rtwo"},         {"\r\r\n", "\r\r"},
        {"one\x1Atwo\r\n", "one"},        {"", ""},
    };
    for (const auto& [raw, text] : cases) {
        SCOPED_TRACE(std::string(raw));
        EXPECT_EQ(IncludeTextFromFile(raw), text);
    }
}

struct Message {
    std::string text;
    std::string caption;
    bool error;
    // Lets a test compare the whole list of messages at once, so an extra, absent or misplaced one
    // fails as well as a wrong text.
    friend bool operator==(const Message&, const Message&) = default;
};

class FakeHost : public PlaybackHost {
  public:
    explicit FakeHost(const LanguageServices& services) : services_(services) {}

    std::tm Now() const override { return FixedTime(); }
    std::optional<std::string> ReadIncludeFile(const std::string& fileName) override {
        const auto found = files.find(fileName);
        // No value means that the file does not exist, which gets reported. An existing empty file
        // returns an empty string instead and types nothing without a message.
        return found == files.end() ? std::nullopt : std::optional(found->second);
    }
    void ShowMessage(const std::string& text, const std::string& caption, bool error) override {
        messages.push_back({text, caption, error});
    }
    bool CallMacro(const std::string& trigger, const std::string& description,
                   EventList& inserted) override {
        // Recorded before the lookup, so calls to unknown macros are seen too. The payload test
        // depends on this, as it defines no macros at all.
        calls.emplace_back(trigger, description);
        const auto found = macros.find({trigger, description});
        if (found == macros.end()) {
            return false;
        }
        EventList events;
        // Compiles into a list of its own because compiling replaces the contents of the list it
        // gets. Appending afterwards keeps whatever the caller already had in inserted.
        CompileMacroText(services_, found->second, events);
        inserted.insert(inserted.end(), events.begin(), events.end());
        return true;
    }

    std::map<std::string, std::string> files;
    // Keyed by trigger and description together; a macro is found only when both match exactly.
    std::map<std::pair<std::string, std::string>, std::string> macros;
    std::vector<Message> messages;
    std::vector<std::pair<std::string, std::string>> calls;

  private:
    // Held by reference, so the services must outlive the host.
    const LanguageServices& services_;
};

class Preparation : public ::testing::Test {
  protected:
    KeyVocabulary keys{UsKeyNames()};
    StandardMessageClassifier classifier;
    LanguageServices services{keys, classifier};
    // Has to stay below services, which it refers to from construction on.
    FakeHost host{services};

    EventList Compile(std::string_view text) {
        EventList events;
        CompileMacroText(services, text, events);
        return events;
    }
    std::string Render(const EventList& events) { return RenderEvents(services, events); }
    // Prepares, checks the rendered result, removes, and checks the list is as it was.
    void ExpectRoundTrip(std::string_view macro, std::string_view prepared) {
        EventList events = Compile(macro);
        const std::string before = Render(events);
        // The count is checked beside the rendered text, so that a leftover event is noticed even
        // if it added nothing to that text.
        const size_t size = events.size();
        PrepareForPlayback(services, host, events);
        EXPECT_EQ(Render(events), prepared);
        RemoveExpansions(events);
        EXPECT_EQ(events.size(), size);
        EXPECT_EQ(Render(events), before);
    }
};

TEST_F(Preparation, TwoDatetimesInARowAreBothExpandedAndRemoved) {
    // The first expansion pushes the second command back in the list, and the pass still has to
    // find it. The colon of "14:07" needs Shift, hence the Shift tags around ";" in the rendered
    // result.
    ExpectRoundTrip("x<Datetime:hh:mm><Datetime:MM/DD/YY>y",
                    "x<Datetime:hh:mm>14<Shift Down>;<Shift Up>07"
                    "<Datetime:MM/DD/YY>03/05/24y");
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(Preparation, CommandCountsTheEventsInsertedAfterIt) {
    EventList events = Compile("<Datetime:hh:mm><Datetime:day>");
    PrepareForPlayback(services, host, events);
    // The expected counts come from compiling the same texts. "14:07" gives 12 events, two for
    // each digit and four for the shifted colon, and "Tue" gives 8. The second command thus moves
    // from index 1 to 13, and the list grows to 22.
    const size_t first = Compile("14:07").size();
    const size_t second = Compile("Tue").size();
    ASSERT_EQ(events.size(), 2 + first + second);
    EXPECT_EQ(events[0].msg.paramL, static_cast<int32_t>(first));
    EXPECT_EQ(events[1 + first].msg.message, kCmdDatetime);
    EXPECT_EQ(events[1 + first].msg.paramL, static_cast<int32_t>(second));
}

TEST_F(Preparation, IncludeTypesOneEnterPerLineBreak) {
    struct Case {
        std::string content;
        int enters;
    };
    const Case cases[] = {
        {"one\r\ntwo\r\nthree\r\n", 3},
        {"one\r\ntwo\r\nthree", 2},
        {"one\ntwo\nthree\n", 3},
        {"", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        host.files["lines.txt"] = c.content;
        EventList events = Compile("<Include:lines.txt>");
        PrepareForPlayback(services, host, events);
        int enters = 0;
        for (const MacroEvent& event : events) {
            // The comparison adds 1 for each press of Enter; releases are left out so that a line
            // break counts once.
            enters += event.msg.message == kKeyDown && event.msg.paramL == 13;
        }
        EXPECT_EQ(enters, c.enters);
        // The command counts everything behind it and not itself, so an empty file leaves 0 here
        // and a list of one event.
        EXPECT_EQ(events[0].msg.paramL, static_cast<int32_t>(events.size() - 1));
        RemoveExpansions(events);
        EXPECT_EQ(events.size(), 1u);
    }
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(Preparation, InsertedCommandsAreNotExpandedInTheSamePass) {
    // The inserted date command stays a command, because the pass steps over what it has just
    // inserted. A file that includes itself is therefore inserted once and cannot keep the pass
    // running. Removal still takes the date command away, as the count of the include covers it.
    host.files["stamp.txt"] = "<Datetime:day>!";
    ExpectRoundTrip("<Include:stamp.txt>", "<Include:stamp.txt><Datetime:day><Shift Down>1"
                                           "<Shift Up>");
}

TEST_F(Preparation, MissingIncludeFileIsReportedAndTypesNothing) {
    // With nothing inserted, the prepared list reads the same as the macro, and the text on both
    // sides of the command still plays.
    ExpectRoundTrip("a<Include:missing.txt>b", "a<Include:missing.txt>b");
    const std::vector<Message> expected{
        {"Tessaly was not able to open missing.txt for reading.", "Include Error", true}};
    EXPECT_EQ(host.messages, expected);
}

TEST_F(Preparation, CalledMacroIsInsertedInPlace) {
    host.macros[{"Ctrl + F1", "Greeting"}] = "hi";
    ExpectRoundTrip("<CallMacro:(Ctrl + F1)(Greeting)>!",
                    "<CallMacro:(Ctrl + F1)(Greeting)>hi<Shift Down>1<Shift Up>");
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(Preparation, CallMacroNotFoundIsReportedAndSkipped) {
    // One macro is defined under another key, so the lookup fails because the names differ and not
    // because there are no macros.
    host.macros[{"Ctrl + F1", "Greeting"}] = "hi";
    ExpectRoundTrip("<CallMacro:(Ctrl + F9)(Nobody)>x", "<CallMacro:(Ctrl + F9)(Nobody)>x");
    const std::vector<Message> expected{
        {"The macro Ctrl + F9 - Nobody could not be found.  It will be skipped.", "Tessaly",
         false}};
    EXPECT_EQ(host.messages, expected);
}

TEST_F(Preparation, CallMacroPayloadSplitsIntoTriggerAndDescription) {
    // The description runs to the last parenthesis, which lets it contain parentheses of its own.
    // An unclosed trigger is still taken, and a payload without any parentheses gives two empty
    // parts, yet the host is asked all the same.
    const std::tuple<std::string_view, std::string_view, std::string_view> cases[] = {
        {"(F1)(Hello)", "F1", "Hello"},
        {"(F1)(Say (hi))", "F1", "Say (hi)"},
        {"(F1)()", "F1", ""},
        {"(F1)", "F1", ""},
        {"(F1", "F1", ""},
        {"junk", "", ""},
    };
    for (const auto& [payload, trigger, description] : cases) {
        SCOPED_TRACE(std::string(payload));
        host.calls.clear();
        // The event is made by hand, so payloads can be tried without first passing the rules for
        // tags.
        EventList events{MacroEvent(EventMsg{kCmdCallMacro, 0, 0, 0, 0}, payload)};
        PrepareForPlayback(services, host, events);
        ASSERT_EQ(host.calls.size(), 1u);
        EXPECT_EQ(host.calls[0].first, trigger);
        EXPECT_EQ(host.calls[0].second, description);
    }
}

TEST_F(Preparation, RemovalAlsoTakesWhatEnterDataInsertedAndStaysInTheList) {
    EventList events = Compile("<EnterData:(Name)>abc<Datetime:day>");
    // The list holds the Enter Data command at 0, two events for each of the three letters, and
    // the date command at 7.
    ASSERT_EQ(events.size(), 8u);
    // Four events are the press and release of "a" and "b", so removal must stop before "c".
    events[0].msg.paramL = 4;  // Enter Data typed "ab"
    // Nothing follows the last command, so the removal has to end with the list whatever the count
    // says.
    events[7].msg.paramL = 50; // more than the list holds
    RemoveExpansions(events);
    EXPECT_EQ(Render(events), "<EnterData:(Name)>c<Datetime:day>");
}

TEST_F(Preparation, RepeatedPreparationGivesTheSameList) {
    host.files["a.txt"] = "abc\r\n";
    EventList events = Compile("<Include:a.txt><Datetime:hhmm>");
    PrepareForPlayback(services, host, events);
    // A copy, because removal and the second preparation change events in place. Events left
    // behind by the removal would make the second list longer than this one.
    const EventList first = events;
    RemoveExpansions(events);
    PrepareForPlayback(services, host, events);
    EXPECT_EQ(events, first);
}

} // namespace
} // namespace tessaly
