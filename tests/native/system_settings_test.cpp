// The settings rules over the in-memory backend: first start, values missing at a later start,
// the text buffer, the sample file name, an unusable key and the protected passwords.
#include "../support/macro_rows.h"
#include "system/Settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

namespace tessaly {
namespace {

using namespace std::string_view_literals;

// The folder ends in a backslash because the stored "Path" value is this text followed directly by
// vandrisko.exe.
constexpr std::string_view kFolder = "C:\\Programs\\Tessaly\\";
constexpr std::string_view kTag = "PROT";

// Only the characters are copied; no terminating zero is added.
std::vector<std::uint8_t> Bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

// Protects by tagging and reversing, so stored bytes never equal the plain text, and refuses
// bytes without its tag as a foreign user's would be refused.
class FakeProtector final : public SecretProtector {
  public:
    // "abc" becomes the bytes PROTcba. The tag is what Unprotect later checks for.
    std::optional<std::vector<std::uint8_t>> Protect(std::string_view plain) const override {
        if (failing) {
            return std::nullopt;
        }
        std::vector<std::uint8_t> bytes = Bytes(kTag);
        bytes.insert(bytes.end(), plain.rbegin(), plain.rend());
        return bytes;
    }
    std::optional<std::string> Unprotect(std::span<const std::uint8_t> bytes) const override {
        // The length is tested first because first() must not be asked for more bytes than there
        // are.
        if (bytes.size() < kTag.size() || !std::ranges::equal(bytes.first(kTag.size()), kTag)) {
            return std::nullopt;
        }
        // Reading backwards and stopping four bytes short of the front leaves out the tag: PROTcba
        // gives "abc" again.
        return std::string(bytes.rbegin(), bytes.rend() - kTag.size());
    }

    // A test sets this to make Protect fail. Unprotect does not look at it, so values stored
    // earlier can still be read.
    bool failing = false;
};

using StoredValue = InMemorySettingsBackend::StoredValue;

// The four bytes are stored in the machine's own order. The tests that read text as a number, and
// the reverse, expect the lowest byte first.
StoredValue NumberValue(std::int32_t number) {
    std::vector<std::uint8_t> bytes(sizeof number);
    std::memcpy(bytes.data(), &number, sizeof number);
    return {SettingsValueKind::Number, bytes};
}

// The text is stored without a terminating zero; a test that wants one includes it in the text.
StoredValue TextValue(std::string_view text) {
    return {SettingsValueKind::Text, Bytes(text)};
}

// A set in which every member differs from its starting value and from every other member, so
// a value stored under the wrong name shows.
Settings DistinctSettings() {
    Settings s;
    s.playbackSpeed = 7;
    s.recordMouse = 11;
    s.recordKeyboard = 12;
    s.repeatCount = 13;
    s.defaultMacroType = 1176;
    s.showProgress = 14;
    s.progressX = 15;
    s.progressY = 16;
    s.lastFileName = "C:\\Macros\\Work.tsy";
    s.securePassword = "open sesame";
    s.activationHotKey = "Ctrl + Alt + T";
    s.macroStopHotKey = "Ctrl + F12";
    s.enableDisableHotKey = "Alt + F11";
    s.windowLeft = 17;
    s.windowTop = 18;
    s.windowRight = 19;
    s.windowBottom = 20;
    s.repeatType = 1207;
    s.repeatHours = 21;
    s.repeatMinutes = 22;
    s.repeatSeconds = 23;
    s.emailServer = "mail.example.org";
    s.emailUserId = "tess";
    s.emailPwd = "letter box";
    // The colours use a different number in every byte, so bytes that change places would show
    // too.
    s.commentColor = 0x010203;
    s.eventColor = 0x040506;
    s.textColor = 0x070809;
    s.backColor = 0x0A0B0C;
    s.specialKeyColor = 0x0D0E0F;
    s.commentBold = 24;
    s.eventBold = 25;
    s.specialBold = 26;
    s.textBold = 27;
    s.skinName = "Slate";
    return s;
}

// Each test gets a new fixture, and with it an empty backend and a protector that works. A test
// that needs stored values has to write them first.
class SettingsStore : public ::testing::Test {
  protected:
    // The result tells whether the settings key could be used; the settings passed in are filled
    // or left according to the rules tested below.
    bool ReadAll(Settings& settings) {
        return ReadAllSettings(backend, protector, kFolder, settings);
    }
    // This reads into newly made settings, so a value found there was stored or is a default, and
    // none is left over from an earlier step.
    Settings ReadAllFresh() {
        Settings settings;
        ReadAll(settings);
        return settings;
    }
    void WriteAll(const Settings& settings) {
        WriteAllSettings(backend, protector, kFolder, settings);
    }
    // A missing name gives nullopt, which keeps it apart from a value that is stored but empty.
    std::optional<StoredValue> Stored(std::string_view name) const {
        const auto found = backend.Values().find(name);
        return found == backend.Values().end() ? std::nullopt : std::optional(found->second);
    }
    // Gives the plain password only for a value stored as binary, so one left as text fails the
    // comparison. Empty bytes mean an empty password and skip the protector, which would refuse
    // them for lack of a tag.
    std::optional<std::string> StoredSecret(std::string_view name) const {
        const auto value = Stored(name);
        if (!value || value->kind != SettingsValueKind::Binary) {
            return std::nullopt;
        }
        return value->bytes.empty() ? std::string() : protector.Unprotect(value->bytes);
    }

    InMemorySettingsBackend backend;
    FakeProtector protector;
};

struct NamedNumber {
    std::string_view name;
    std::int32_t value;
};
struct NamedText {
    std::string_view name;
    std::string_view value;
};

// Nothing is stored yet, so the read has to create the whole set. The caller fills in the window
// rectangle beforehand, and the read must store it and not replace it with zeros.
TEST_F(SettingsStore, FirstStartStoresTheStartingValuesAndTheWindowRectangle) {
    Settings settings;
    settings.windowLeft = 10;
    settings.windowTop = 20;
    settings.windowRight = 410;
    settings.windowBottom = 320;
    EXPECT_TRUE(ReadAll(settings));

    // Names and values are written out here and not taken from Settings, so a changed name or
    // starting value fails the test.
    const NamedNumber numbers[] = {
        {"Playback Speed", 5},
        {"Record Mouse", 1},
        {"Record Keyboard", 1},
        {"Repeat Count", 1},
        {"Default Macro Type", 1006},
        {"ShowProgress", 0},
        {"ProgressX", 0},
        {"ProgressY", 0},
        {"Left", 10},
        {"Top", 20},
        {"Right", 410},
        {"Bottom", 320},
        {"RepeatType", 1205},
        {"RepeatHours", 0},
        {"RepeatMinutes", 0},
        {"RepeatSeconds", 0},
        {"CommentColor", 0x286000},
        {"EventColor", 0x800080},
        {"TextColor", 0},
        {"BackColor", 0xFFFFFF},
        {"SpecialKeyColor", 0xFF0000},
        {"CommentBold", 0},
        {"EventBold", 0},
        {"SpecialBold", 0},
        {"TextBold", 0},
    };
    for (const auto& [name, value] : numbers) {
        SCOPED_TRACE(std::string(name));
        EXPECT_EQ(Stored(name), NumberValue(value));
    }
    const NamedText texts[] = {
        {"Last File Name", ""},     {"Activation Hot Key", ""},
        {"Macro Stop Hot Key", ""}, {"EnableDisableHotKey", ""},
        {"EmailServer", ""},        {"EmailUserId", ""},
        {"SkinName", ""},           {"Path", "C:\\Programs\\Tessaly\\vandrisko.exe"},
    };
    for (const auto& [name, value] : texts) {
        SCOPED_TRACE(std::string(name));
        EXPECT_EQ(Stored(name), TextValue(value));
    }
    // An empty password is stored as binary with no bytes at all, not even the protector's tag.
    const StoredValue emptySecret{SettingsValueKind::Binary, {}};
    EXPECT_EQ(Stored("Secure Password"), emptySecret);
    EXPECT_EQ(Stored("EmailPwd"), emptySecret);
    // The count catches values that nobody listed: 25 numbers, 8 texts and the two passwords make
    // 35.
    EXPECT_EQ(backend.Values().size(), std::size(numbers) + std::size(texts) + 2);

    Settings expected;
    expected.windowLeft = 10;
    expected.windowTop = 20;
    expected.windowRight = 410;
    expected.windowBottom = 320;
    // For these two members the value read differs from the one stored. The store holds empty
    // texts, as checked above, while the settings receive the sample's name and the Pause key.
    expected.lastFileName = "Sample Macros.tsy";
    expected.macroStopHotKey = "Pause";
    EXPECT_EQ(settings, expected);
}

// Storing and reading are checked separately. A round trip alone would still pass if two names
// were swapped in both directions.
TEST_F(SettingsStore, EveryMemberIsStoredUnderItsNameAndReadBack) {
    const Settings written = DistinctSettings();
    WriteAll(written);

    const NamedNumber numbers[] = {
        {"Playback Speed", 7},
        {"Record Mouse", 11},
        {"Record Keyboard", 12},
        {"Repeat Count", 13},
        {"Default Macro Type", 1176},
        {"ShowProgress", 14},
        {"ProgressX", 15},
        {"ProgressY", 16},
        {"Left", 17},
        {"Top", 18},
        {"Right", 19},
        {"Bottom", 20},
        {"RepeatType", 1207},
        {"RepeatHours", 21},
        {"RepeatMinutes", 22},
        {"RepeatSeconds", 23},
        {"CommentColor", 0x010203},
        {"EventColor", 0x040506},
        {"TextColor", 0x070809},
        {"BackColor", 0x0A0B0C},
        {"SpecialKeyColor", 0x0D0E0F},
        {"CommentBold", 24},
        {"EventBold", 25},
        {"SpecialBold", 26},
        {"TextBold", 27},
    };
    for (const auto& [name, value] : numbers) {
        SCOPED_TRACE(std::string(name));
        EXPECT_EQ(Stored(name), NumberValue(value));
    }
    const NamedText texts[] = {
        {"Last File Name", "C:\\Macros\\Work.tsy"},
        {"Activation Hot Key", "Ctrl + Alt + T"},
        {"Macro Stop Hot Key", "Ctrl + F12"},
        {"EnableDisableHotKey", "Alt + F11"},
        {"EmailServer", "mail.example.org"},
        {"EmailUserId", "tess"},
        {"SkinName", "Slate"},
        {"Path", "C:\\Programs\\Tessaly\\vandrisko.exe"},
    };
    for (const auto& [name, value] : texts) {
        SCOPED_TRACE(std::string(name));
        EXPECT_EQ(Stored(name), TextValue(value));
    }
    // Protected: binary, not the plain text, and the protector gives the password back.
    const NamedText secrets[] = {{"Secure Password", "open sesame"}, {"EmailPwd", "letter box"}};
    for (const auto& [name, value] : secrets) {
        SCOPED_TRACE(std::string(name));
        // The value must be there before the next line looks inside it, so a missing one ends the
        // test.
        ASSERT_TRUE(Stored(name));
        EXPECT_NE(Stored(name)->bytes, Bytes(value));
        EXPECT_EQ(StoredSecret(name), value);
    }

    Settings read;
    EXPECT_TRUE(ReadAll(read));
    // The whole sets are compared, so a member that is stored but not read back fails here.
    EXPECT_EQ(read, written);
}

TEST_F(SettingsStore, AMissingValueIsCreatedWithItsDefaultAndTheRestIsKept) {
    WriteAll(DistinctSettings());
    // Erasing after a full save leaves exactly one value missing, with the marker for a first
    // start still in place.
    backend.Erase("Repeat Count");

    Settings expected = DistinctSettings();
    expected.repeatCount = 1;
    EXPECT_EQ(ReadAllFresh(), expected);
    // The default is also written to the store, so the next read finds the value there.
    EXPECT_EQ(Stored("Repeat Count"), NumberValue(1));
}

// A missing playback speed is taken as the sign of a first start. The read then replaces every
// value, the passwords included, although the others were still stored.
TEST_F(SettingsStore, AMissingPlaybackSpeedRewritesTheWholeSet) {
    WriteAll(DistinctSettings());
    backend.Erase("Playback Speed");

    // Nothing of the distinct set remains: these are plain starting settings with the two values
    // that a read fills in.
    Settings expected;
    expected.lastFileName = "Sample Macros.tsy";
    expected.macroStopHotKey = "Pause";
    EXPECT_EQ(ReadAllFresh(), expected);
    EXPECT_EQ(Stored("Playback Speed"), NumberValue(5));
    EXPECT_EQ(Stored("SkinName"), TextValue(""));
    EXPECT_EQ(StoredSecret("EmailPwd"), "");
}

// Each case saves one member, checks what was stored and then reads it back, since the two may
// differ.
TEST_F(SettingsStore, SampleFileAndStopHotKeyRules) {
    struct Case {
        std::string_view member;
        std::string_view stored;
        std::string_view readBack;
    };
    // The bare sample name is stored as an empty text, and an empty text reads as the sample. A
    // full path that ends in the same name is kept in full.
    const Case fileNames[] = {
        {"Sample Macros.tsy", "", "Sample Macros.tsy"},
        {"", "", "Sample Macros.tsy"},
        {"C:\\Macros\\Sample Macros.tsy", "C:\\Macros\\Sample Macros.tsy",
         "C:\\Macros\\Sample Macros.tsy"},
        {"Untitled", "Untitled", "Untitled"},
    };
    for (const auto& [member, stored, readBack] : fileNames) {
        SCOPED_TRACE(std::string(member));
        Settings settings;
        settings.lastFileName = member;
        WriteAll(settings);
        EXPECT_EQ(Stored("Last File Name"), TextValue(stored));
        EXPECT_EQ(ReadAllFresh().lastFileName, readBack);
    }
    // An empty stop key cannot be kept: it is stored as empty but comes back as Pause.
    const Case stopKeys[] = {{"", "", "Pause"}, {"Ctrl + F12", "Ctrl + F12", "Ctrl + F12"}};
    for (const auto& [member, stored, readBack] : stopKeys) {
        SCOPED_TRACE(std::string(member));
        Settings settings;
        settings.macroStopHotKey = member;
        WriteAll(settings);
        EXPECT_EQ(Stored("Macro Stop Hot Key"), TextValue(stored));
        EXPECT_EQ(ReadAllFresh().macroStopHotKey, readBack);
    }
}

TEST_F(SettingsStore, ValuesThatDoNotFitTheirBufferCountAsMissing) {
    // The buffer has 512 places, one of them for the terminating zero, so 511 characters are the
    // longest text that fits.
    const std::string fits(511, 's');
    const std::string tooLong(512, 's');
    struct Case {
        StoredValue stored;
        std::string_view readBack;
        StoredValue storedAfter;
    };
    // A text that is too long is not cut: the read gives the default and stores it over the old
    // value. One that fits is left as it was, with or without a zero of its own. The number
    // 0x00636261 lies in memory as 61 62 63 00, which is "abc" and its end.
    const Case texts[] = {
        {TextValue(fits), fits, TextValue(fits)},
        {TextValue(tooLong), "default", TextValue("default")},
        {TextValue(std::string(600, 's')), "default", TextValue("default")},
        // Values stored with their terminating zero, as the registry stores texts.
        {TextValue("ab\0"sv), "ab", TextValue("ab\0"sv)},
        {TextValue(fits + '\0'), fits, TextValue(fits + '\0')},
        {TextValue(tooLong + '\0'), "default", TextValue("default")},
        // The kind is not checked: a number's four bytes read as text.
        {NumberValue(0x00636261), "abc", NumberValue(0x00636261)},
    };
    for (const auto& [stored, readBack, storedAfter] : texts) {
        SCOPED_TRACE(stored.bytes.size());
        backend.Put("SkinName", stored.kind, stored.bytes);
        EXPECT_EQ(ReadText(backend, "SkinName", "default"), readBack);
        EXPECT_EQ(Stored("SkinName"), storedAfter);
    }
    struct NumberCase {
        StoredValue stored;
        std::int32_t readBack;
    };
    // What counts is the size of four bytes, not the kind. "abcd" reads as 0x64636261, whereas two
    // or eight bytes count as missing even when the kind is Number.
    const NumberCase numbers[] = {
        {NumberValue(-7), -7},
        {TextValue("abcd"), 0x64636261},
        {StoredValue{SettingsValueKind::Number, Bytes("\1\0"sv)}, 1205},
        {StoredValue{SettingsValueKind::Other, Bytes("\1\0\0\0\0\0\0\0"sv)}, 1205},
    };
    for (const auto& [stored, readBack] : numbers) {
        SCOPED_TRACE(stored.bytes.size());
        backend.Put("RepeatType", stored.kind, stored.bytes);
        EXPECT_EQ(ReadNumber(backend, "RepeatType", 1205), readBack);
        // The second read asks with another default. Getting 1205 again for the values that did
        // not fit shows that the first read stored it.
        EXPECT_EQ(ReadNumber(backend, "RepeatType", 0), readBack);
    }

    // Through a whole read.
    WriteAll(Settings{});
    // These are put after a full save. Without the stored playback speed the read would take this
    // for a first start and overwrite both.
    backend.PutText("EmailServer", fits);
    backend.PutText("SkinName", tooLong);
    const Settings read = ReadAllFresh();
    EXPECT_EQ(read.emailServer, fits);
    EXPECT_EQ(read.skinName, "");
    EXPECT_EQ(Stored("SkinName"), TextValue(""));
}

// The registry keeps a file name as wide text: its buffer counts UTF-16 units, not the name's
// UTF-8 bytes, and a character beyond the basic plane takes two of them.
TEST_F(SettingsStore, AFileNameFitsItsBufferByCharacters) {
    // The "C:\" at the front takes three units of the buffer in every case built here.
    const auto repeated = [](std::u8string_view piece, int count) {
        return test::Repeated("C:\\", piece, count);
    };
    // The limit is 511 units. 508 characters of one unit and 254 of two units both reach 3 + 508 =
    // 511 and fit; one more of either gives 512 or 513, and the sample's name is read in its
    // place.
    const struct {
        std::string name;
        std::string readBack;
    } cases[] = {
        {test::Utf8(u8"C:\\Macros\\日本 é.tsy"), test::Utf8(u8"C:\\Macros\\日本 é.tsy")},
        {repeated(u8"日", 508), repeated(u8"日", 508)},
        {repeated(u8"日", 509), "Sample Macros.tsy"},
        {repeated(u8"𝄞", 254), repeated(u8"𝄞", 254)},
        {repeated(u8"𝄞", 255), "Sample Macros.tsy"},
    };
    for (const auto& [name, readBack] : cases) {
        SCOPED_TRACE(name.size());
        Settings settings;
        settings.lastFileName = name;
        WriteAll(settings);
        // Saving does not check the length: even a name that will not fit is stored whole, and
        // only the read turns it down.
        EXPECT_EQ(Stored("Last File Name"), TextValue(name));
        EXPECT_EQ(ReadAllFresh().lastFileName, readBack);
    }
}

TEST_F(SettingsStore, AnUnusableKeyGivesDefaultsAndStoresNothing) {
    // From here on the backend acts as if its key could not be opened, for reading and for
    // writing.
    backend.SetKeyUsable(false);
    // The default -1 is unlike the starting speed of 5, so the result clearly comes from the
    // argument.
    EXPECT_EQ(ReadNumber(backend, "Playback Speed", -1), -1);
    EXPECT_EQ(ReadNumber(backend, "RepeatType", 1205), 1205);
    EXPECT_EQ(ReadText(backend, "SkinName", "Slate"), "Slate");
    // Neither write reports anything; that they stored nothing is seen from the empty backend at
    // the end.
    WriteNumber(backend, "Repeat Count", 3);
    WriteText(backend, "SkinName", "Slate");

    // The members keep their starting values rather than the "missing" defaults.
    Settings settings;
    // A value set before the read must still be there afterwards, although the read returns false.
    settings.windowBottom = 300;
    EXPECT_FALSE(ReadAll(settings));
    Settings expected;
    expected.windowBottom = 300;
    // The sample's name and the Pause key are filled in even when nothing could be read.
    expected.lastFileName = "Sample Macros.tsy";
    expected.macroStopHotKey = "Pause";
    EXPECT_EQ(settings, expected);

    // A full save over an unusable key must not leave a part of the set behind either.
    WriteAll(DistinctSettings());
    EXPECT_TRUE(backend.Values().empty());
}

TEST_F(SettingsStore, OlderPasswordFormsAreReadAndRewrittenProtected) {
    // The save puts the playback speed in place; without it the read below would rewrite the set
    // and the older passwords with it.
    WriteAll(Settings{});
    std::string scrambled = "sesame";
    for (char& c : scrambled) {
        // XOR with the same number undoes itself, so this one step makes the older stored form and
        // the read gets "sesame" back from it.
        c = static_cast<char>(static_cast<std::uint8_t>(c) ^ kOlderPasswordScramble);
    }
    // Being stored as text marks the older form. For this name the text is scrambled, while the
    // mail password below is plain.
    backend.PutText("Secure Password", scrambled);
    backend.PutText("EmailPwd", "plain pop");

    Settings read = ReadAllFresh();
    EXPECT_EQ(read.securePassword, "sesame");
    EXPECT_EQ(read.emailPwd, "plain pop");
    // Reading leaves the older forms alone; the next save protects them.
    EXPECT_EQ(Stored("EmailPwd"), TextValue("plain pop"));

    WriteAll(read);
    EXPECT_EQ(StoredSecret("Secure Password"), "sesame");
    EXPECT_EQ(StoredSecret("EmailPwd"), "plain pop");
    // After the save the values are binary, and reading them must give the same settings as the
    // older forms did.
    EXPECT_EQ(ReadAllFresh(), read);
}

TEST_F(SettingsStore, PasswordsThatCannotBeUnprotectedOrProtected) {
    WriteAll(DistinctSettings());
    // Protected by someone else: reads as no password until the next save protects a new one.
    backend.Put("EmailPwd", SettingsValueKind::Binary, Bytes("foreign bytes"));
    // Only the password that cannot be unprotected is lost; the other one still reads correctly.
    Settings read = ReadAllFresh();
    EXPECT_EQ(read.emailPwd, "");
    EXPECT_EQ(read.securePassword, "open sesame");
    // The read leaves the bytes as they are, so they are still there for whoever can unprotect
    // them.
    EXPECT_EQ(Stored("EmailPwd")->bytes, Bytes("foreign bytes"));
    read.emailPwd = "new box";
    WriteAll(read);
    // Saving a new password replaces the foreign bytes with a value this protector accepts.
    EXPECT_EQ(StoredSecret("EmailPwd"), "new box");

    // A missing password is created protected.
    backend.Erase("Secure Password");
    EXPECT_EQ(ReadAllFresh().securePassword, "");
    // The created value has the same form as an empty password at the first start: binary without
    // bytes.
    EXPECT_EQ(Stored("Secure Password"), (StoredValue{SettingsValueKind::Binary, {}}));

    // When protecting fails, what was stored stays rather than being lost.
    protector.failing = true;
    read.emailPwd = "unsaved";
    WriteAll(read);
    protector.failing = false;
    // The save had "unsaved" to store, yet the earlier password is still there, so a failed
    // protection must skip the write and not store an empty value.
    EXPECT_EQ(StoredSecret("EmailPwd"), "new box");
}

// A new keystroke macro plays back as the user last set it; each option from its own setting.
TEST(PlaybackDefaults, ANewMacroTakesEachOptionFromItsSetting) {
    Settings settings;
    settings.playbackSpeed = 9;
    settings.showProgress = 1;
    settings.repeatCount = 4;
    settings.repeatType = kRepeatForTime;
    // The times 2, 3 and 5 differ from each other and from the speed and the count, so an option
    // taken from the wrong setting shows.
    std::tie(settings.repeatHours, settings.repeatMinutes, settings.repeatSeconds) =
        std::tuple(2, 3, 5);
    EXPECT_EQ(DefaultPlaybackOptions(settings), (PlaybackOptions{.speed = 9,
                                                                 .showProgress = 1,
                                                                 .repeatCount = 4,
                                                                 .repeatType = kRepeatForTime,
                                                                 .repeatHours = 2,
                                                                 .repeatMinutes = 3,
                                                                 .repeatSeconds = 5}));
}

} // namespace
} // namespace tessaly
