/*
 * Runs the checks behind the dialogs' OK buttons over tables of typed values and compares the
 * refusal, or the values handed back. Most checks change the values they are given, so a test
 * works on a copy of its row and reads the copy afterwards. A refusal carries a message and the
 * field to return to; once a row is refused, most tests skip its remaining values. The sound
 * checks ask a fake file system, which also records the questions, so both the answer and the
 * number of places looked at can be tested.
 */
#include "editor/DialogChecks.h"
#include "resources/resource.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tessaly {
namespace {

// An accepted row gives an empty text, so one column of a table serves for both outcomes.
std::string MessageOf(const std::optional<Refusal>& refusal) {
    return refusal ? refusal->message : std::string();
}

// The value 0 stands for no field, to match the rows that are accepted.
int FieldOf(const std::optional<Refusal>& refusal) {
    return refusal ? refusal->field : 0;
}

constexpr char kNoTitle[] = "Please enter a window title to look for when the macro executes.";
constexpr char kNoProgram[] = "Please enter a program to launch.";

// Each mode needs its texts; launching completes the folder and the delay, and every text loses
// its trailing white space but keeps its leading one.
TEST(ActivateWindowCheck, RefusesWhatTheModeLacksAndCompletesTheRest) {
    const struct {
        ActivateWindowValues typed;
        std::string refusal;
        int field;
        ActivateWindowValues handedBack;
    } cases[] = {
        {{IDC_MODE_ACTIVATE, " \t", "", "", "", "0"}, kNoTitle, IDC_ACTIVATE_TITLE, {}},
        {{IDC_MODE_LAUNCH_ACTIVATE, "", "run.exe", "", "", ""}, kNoTitle, IDC_ACTIVATE_TITLE, {}},
        {{IDC_MODE_LAUNCH_ACTIVATE, "Editor", "  ", "", "", ""}, kNoProgram, IDC_PROGRAM, {}},
        {{IDC_MODE_LAUNCH, "", "", "-q", "C:\\", "3"}, kNoProgram, IDC_PROGRAM, {}},
        {{IDC_MODE_ACTIVATE, " Mail - Inbox \r\n", "", "", "", ""},
         "",
         0,
         {IDC_MODE_ACTIVATE, " Mail - Inbox", "", "", "", ""}},
        {{IDC_MODE_LAUNCH, "kept", "C:\\Tools\\ed.exe ", " -n ", "", ""},
         "",
         0,
         {IDC_MODE_LAUNCH, "kept", "C:\\Tools\\ed.exe", " -n", "C:\\Tools\\", "0"}},
        {{IDC_MODE_LAUNCH_ACTIVATE, "Ed", "ed.exe", "", " ", "12 "},
         "",
         0,
         {IDC_MODE_LAUNCH_ACTIVATE, "Ed", "ed.exe", "", "", "12"}},
        {{IDC_MODE_LAUNCH, "", "D:\\x.exe", "", "E:\\work\\", "5"},
         "",
         0,
         {IDC_MODE_LAUNCH, "", "D:\\x.exe", "", "E:\\work\\", "5"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.windowTitle + "|" + c.typed.program);
        // The check trims and completes the values in place, and the table is constant.
        ActivateWindowValues values = c.typed;
        const auto refusal = CheckActivateWindow(values);
        EXPECT_EQ(MessageOf(refusal), c.refusal);
        EXPECT_EQ(FieldOf(refusal), c.field);
        if (refusal) {
            continue;
        }
        EXPECT_EQ(values.mode, c.handedBack.mode);
        // A title that the mode does not use is kept and not cleared: the launch row still holds
        // "kept".
        EXPECT_EQ(values.windowTitle, c.handedBack.windowTitle);
        EXPECT_EQ(values.program, c.handedBack.program);
        EXPECT_EQ(values.parameters, c.handedBack.parameters);
        // An empty folder is taken from the program's path, up to and including the last
        // backslash: C:\Tools\ed.exe gives C:\Tools\. The bare name ed.exe has no folder to give,
        // so the field stays empty, and a folder that was typed, such as E:\work\, is left alone.
        EXPECT_EQ(values.folder, c.handedBack.folder);
        // The delay stays text. When launching, an empty one becomes "0"; when only activating, it
        // stays empty.
        EXPECT_EQ(values.delay, c.handedBack.delay);
    }
}

// A small file system: the files that exist, the folders of the search path in their order,
// and the media folder. It notes every question it is asked.
class FakeFiles : public FileLookup {
  public:
    FakeFiles(std::set<std::string> files, std::vector<std::string> searchPath, std::string media)
        : files_(std::move(files)), searchPath_(std::move(searchPath)), media_(std::move(media)) {}

    bool Exists(const std::string& name) const override {
        asked.push_back("exists " + name);
        // Names are compared exactly, including case, unlike on a Windows disk, so the tables must
        // spell a path just as the lookup builds it.
        return files_.contains(name);
    }
    std::optional<std::string> FindOnSearchPath(const std::string& name) const override {
        asked.push_back("search " + name);
        // The first folder that has the file wins, which is why the order of the list matters.
        for (const std::string& folder : searchPath_) {
            if (files_.contains(folder + "\\" + name)) {
                return folder + "\\" + name;
            }
        }
        return std::nullopt;
    }
    // Asking for the folder leaves no entry in the list of questions; only looking for a file
    // does.
    std::string MediaFolder() const override { return media_; }

    // The lookup's methods are const, so the list they write to has to be mutable.
    mutable std::vector<std::string> asked;

  private:
    std::set<std::string> files_;
    std::vector<std::string> searchPath_;
    std::string media_;
};

// The name as typed, then the search path, then the media folder; a name without extension is
// looked for as a ".wav" file, and a name with a drive or root only where it points.
TEST(SoundFileLookup, LooksInEachPlaceInTurn) {
    // The files are chosen to compete. The bell sound exists with and without an extension, to
    // show that the typed name is tried before ".wav" is added. The chime lies in both search
    // folders and in the media folder, to show which place wins.
    const FakeFiles files(
        {"ding.wav", "C:\\Sounds\\bell", "C:\\Sounds\\bell.wav", "C:\\App\\chime.wav",
         "C:\\Sys\\chime.wav", "C:\\Windows\\Media\\chime.wav", "C:\\Windows\\Media\\tada.wav",
         "C:\\Windows\\Media\\notify.snd", "C:\\Windows\\Media\\Jungle\\Jungle Close.wav"},
        {"C:\\App", "C:\\Sys"}, "C:\\Windows\\Media");
    const struct {
        std::string typed;
        std::optional<std::string> located;
    } cases[] = {
        {"ding.wav", "ding.wav"},
        {"C:\\Sounds\\bell", "C:\\Sounds\\bell"},
        {"chime", "C:\\App\\chime.wav"},
        {"chime.wav", "C:\\App\\chime.wav"},
        {"tada", "C:\\Windows\\Media\\tada.wav"},
        {"notify.snd", "C:\\Windows\\Media\\notify.snd"},
        {"Jungle\\Jungle Close", "C:\\Windows\\Media\\Jungle\\Jungle Close.wav"},
        {"ding.exe", std::nullopt},
        {"C:\\Elsewhere\\tada", std::nullopt},
        {"\\tada.wav", std::nullopt},
        {"", std::nullopt},
    };
    // A name that has an extension keeps it, so "ding.exe" does not find "ding.wav".
    // C:\Elsewhere\tada and \tada.wav stay unfound although the media folder has tada.wav, because
    // a full or rooted path is not looked for elsewhere.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(LocateSoundFile(c.typed, files), c.located);
    }
}

TEST(SoundFileLookup, StopsAtTheFirstPlaceThatHasIt) {
    const FakeFiles files({"C:\\App\\chime.wav", "C:\\Windows\\Media\\chime.wav"}, {"C:\\App"},
                          "C:\\Windows\\Media");
    EXPECT_EQ(LocateSoundFile("chime", files), "C:\\App\\chime.wav");
    // The first question uses the name as typed, the second adds the extension. The search path
    // answers, so the copy in the media folder is never asked for.
    EXPECT_EQ(files.asked, (std::vector<std::string>{"exists chime", "search chime.wav"}));

    // An empty media folder ends the lookup after the search path. Otherwise "\chime.wav" would be
    // looked for, a file in the root of the drive.
    const FakeFiles noMedia({"chime.wav"}, {}, "");
    EXPECT_EQ(LocateSoundFile("chime", noMedia), std::nullopt);
    EXPECT_EQ(noMedia.asked, (std::vector<std::string>{"exists chime", "search chime.wav"}));
}

// A beep hands back the file name untouched without looking for it; a file is handed back as
// located, or refused when it is nowhere.
TEST(SoundCheck, LocatesTheFileOnlyWhenOneIsPlayed) {
    const FakeFiles files({"C:\\Windows\\Media\\tada.wav"}, {}, "C:\\Windows\\Media");
    const struct {
        bool beep;
        std::string typed;
        bool wait;
        std::string refusal;
        std::string fileName;
        bool asks;
    } cases[] = {
        {true, "no such file", true, "", "no such file", false},
        {false, "tada", true, "", "C:\\Windows\\Media\\tada.wav", true},
        {false, "missing", false, "The .wav file is not found on the disk.  Please choose again.",
         "missing", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // All rows share one fake, so the questions of the row before must be forgotten first.
        files.asked.clear();
        SoundValues values{c.beep, c.typed, c.wait};
        const auto refusal = CheckSound(values, files);
        EXPECT_EQ(MessageOf(refusal), c.refusal);
        if (refusal) {
            EXPECT_EQ(refusal->field, IDC_WAV_FILE);
        }
        EXPECT_EQ(values.beep, c.beep);
        // A file that is nowhere leaves the typed name unchanged, so the user can correct it.
        EXPECT_EQ(values.fileName, c.fileName);
        EXPECT_EQ(values.wait, c.wait);
        // A beep must not touch the disk at all, even when the name beside it points to no file.
        EXPECT_EQ(!files.asked.empty(), c.asks);
    }
}

// White space at the end is cut before the test for emptiness, so blanks alone are refused.
// Leading blanks stay when a name follows them.
TEST(IncludeCheck, NeedsAFileName) {
    const struct {
        std::string typed;
        std::string refusal;
        std::string handedBack;
    } cases[] = {
        {"", "Please enter a filename.", ""},
        {" \t ", "Please enter a filename.", ""},
        {" C:\\Macros\\login.txt \r\n", "", " C:\\Macros\\login.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        std::string fileName = c.typed;
        const auto refusal = CheckInclude(fileName);
        EXPECT_EQ(MessageOf(refusal), c.refusal);
        if (refusal) {
            EXPECT_EQ(refusal->field, IDC_FILE_NAME);
            continue;
        }
        EXPECT_EQ(fileName, c.handedBack);
    }
}

// Seconds count a thousand milliseconds; a delay below 1 or past the longest a delay command
// holds (2147483647 ms) is refused rather than wrapped to a negative delay.
TEST(TimeDelayCheck, GivesMillisecondsOrRefuses) {
    // Text that is no number, text with letters after the digits and numbers out of range all get
    // the same message.
    constexpr char kInvalid[] = "This is an invalid time delay.";
    // The limit applies after the conversion: 2147483 seconds make 2147483000 ms and fit, while
    // 2147484 make 2147484000, which is 353 too many. In 32 bits 9999999 seconds would wrap to
    // 1410064408, a positive number, so looking for a negative result would not catch it. The
    // longest text does not fit 64 bits either and is refused, not cut down to the limit.
    const struct {
        std::string text;
        DelayUnit unit;
        int32_t milliseconds;
        std::string refusal;
    } cases[] = {
        {"2", DelayUnit::Seconds, 2000, ""},
        {"1", DelayUnit::Milliseconds, 1, ""},
        {"0", DelayUnit::Seconds, 0, kInvalid},
        {"0", DelayUnit::Milliseconds, 0, kInvalid},
        {"", DelayUnit::Seconds, 0, kInvalid},
        {"-3", DelayUnit::Milliseconds, 0, kInvalid},
        {"12x", DelayUnit::Milliseconds, 0, kInvalid},
        {"2147483", DelayUnit::Seconds, 2147483000, ""},
        {"2147484", DelayUnit::Seconds, 0, kInvalid},
        {"9999999", DelayUnit::Seconds, 0, kInvalid},
        {"9999999", DelayUnit::Milliseconds, 9999999, ""},
        {"2147483647", DelayUnit::Milliseconds, 2147483647, ""},
        {"2147483648", DelayUnit::Milliseconds, 0, kInvalid},
        {"99999999999999999999999", DelayUnit::Milliseconds, 0, kInvalid},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text + (c.unit == DelayUnit::Seconds ? " s" : " ms"));
        const TimeDelayAnswer answer = CheckTimeDelay(c.text, c.unit);
        EXPECT_EQ(MessageOf(answer.refusal), c.refusal);
        if (answer.refusal) {
            EXPECT_EQ(answer.refusal->field, IDC_DELAY_VALUE);
            // A refused delay has no milliseconds worth comparing; the 0 in its row only fills the
            // column.
            continue;
        }
        EXPECT_EQ(answer.milliseconds, c.milliseconds);
    }
}

// Both ends of the range are allowed. An empty or non-numeric text gets the same message as a
// number out of range, so the field is what tells the user which coordinate to correct.
TEST(PauseCheck, TakesCoordinatesFromZeroTo999) {
    constexpr char kRange[] = "Please enter an integer between 0 and 999.";
    const struct {
        std::string x;
        std::string y;
        std::string refusal;
        int field;
        int handedX;
        int handedY;
    } cases[] = {
        {"0", "0", "", 0, 0, 0},
        {"999", "12", "", 0, 999, 12},
        {"1000", "0", kRange, IDC_PAUSE_X, 0, 0},
        {"5", "1000", kRange, IDC_PAUSE_Y, 0, 0},
        {"5", "-1", kRange, IDC_PAUSE_Y, 0, 0},
        {"", "3", kRange, IDC_PAUSE_X, 0, 0},
        {"4", "three", kRange, IDC_PAUSE_Y, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x + "," + c.y);
        const PauseAnswer answer = CheckPause(c.x, c.y);
        EXPECT_EQ(MessageOf(answer.refusal), c.refusal);
        EXPECT_EQ(FieldOf(answer.refusal), c.field);
        // The coordinates count only when there is no refusal: for "5" and "1000" the valid 5 is
        // not compared.
        if (answer.refusal) {
            continue;
        }
        EXPECT_EQ(answer.x, c.handedX);
        EXPECT_EQ(answer.y, c.handedY);
    }
}

} // namespace
} // namespace tessaly
