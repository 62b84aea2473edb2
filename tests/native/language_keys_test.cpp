/*
 * Checks the translation between key names, virtual key codes and hot keys in both directions.
 * Lookups that need no layout are tested directly, while the others go through a KeyVocabulary
 * built from a KeyNames source. That source is the US table or one of two small classes defined
 * here, each giving the vocabulary one unusual layout to cope with.
 */
#include "language/KeyVocabulary.h"

#include <gtest/gtest.h>

#include <map>

namespace tessaly {
namespace {

TEST(NamedKeys, NamesAreExactAndCaseSensitive) {
    struct Case {
        std::string_view inner;
        std::optional<int> key;
    };
    // An empty optional means that the text names no key. Negative numbers are releases: "Shift
    // Up" is -16, the release of key 16. Enter is written as the full "\r\n" pair, so neither "\n"
    // alone nor the word "Enter" is accepted, and a trailing blank as in "Tab " is enough to miss.
    const Case cases[] = {
        {"Num Lock", 144}, {"Apps", 93},    {"Alt Down", 18},  {"Backspace", 8}, {"Break", 3},
        {"\r\n", 13},      {"F1", 112},     {"F9", 120},       {"F10", 121},     {"F12", 123},
        {"Page Down", 34}, {"Page Up", 33}, {"Pause", 19},     {"PrtSc", 44},    {" ", 32},
        {"Tab", 9},        {"Esc", 27},     {"Shift Up", -16}, {"Ctrl Up", -17}, {"Alt Up", -18},
        {"tab", {}},       {"TAB", {}},     {"Tab ", {}},      {"", {}},         {"\n", {}},
        {"F13", {}},       {"Enter", {}},   {"Shift", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.inner));
        EXPECT_EQ(FindNamedKey(c.inner), c.key);
    }
}

TEST(KeyTables, UnshiftedKeysAndMessageNames) {
    // The result is the character on the same key without Shift. It is empty for letters of either
    // case and for characters such as "," that need no Shift, so callers must treat empty as "no
    // twin" and not as an error.
    const std::pair<char, std::string_view> unshifted[] = {
        {'<', ","},  {'>', "."}, {'!', "1"}, {'@', "2"}, {'"', "'"}, {'+', "="}, {'~', "`"},
        {'|', "\\"}, {'_', "-"}, {':', ";"}, {'a', ""},  {'A', ""},  {',', ""},  {'\t', ""},
    };
    for (const auto& [c, key] : unshifted) {
        SCOPED_TRACE(std::string(1, c));
        EXPECT_EQ(UnshiftedKeyOf(c), key);
    }
    // Numbers without a name give an empty text. Among them is 1035, the number a compiled Delay
    // command carries, so commands are not named by this table.
    const std::pair<uint32_t, std::string_view> names[] = {
        {32, "Set Cursor"},
        {256, "Key Down"},
        {263, "Sys Dead Char"},
        {513, "Left Button Down"},
        {521, "Middle Button Double Click"},
        {786, "Hot Key"},
        {0, ""},
        {264, ""},
        {1035, ""},
    };
    for (const auto& [message, name] : names) {
        SCOPED_TRACE(message);
        EXPECT_EQ(MessageName(message), name);
    }
}

class UsKeyVocabulary : public ::testing::Test {
  protected:
    KeyVocabulary keys{UsKeyNames()};
};

TEST_F(UsKeyVocabulary, FormatKeyNameUsesTheNonExtendedName) {
    struct Case {
        unsigned vk;
        unsigned flags;
        std::string_view text;
    };
    // Modifiers come out as Ctrl, Alt, Shift, whatever the order of the flags. Keys that share a
    // scan code share a name, which is why 144 and 19 both read "Pause". A key without a name
    // leaves the modifiers standing, as in "Shift + ", and a code far out of range such as 1000
    // gives an empty text.
    const Case cases[] = {
        {65, 0, "A"},
        {116, kModCtrl | kModAlt, "Ctrl + Alt + F5"},
        {188, kModShift, "Shift + ,"},
        {65, kModShift | kModCtrl | kModAlt, "Ctrl + Alt + Shift + A"},
        {33, 0, "Num 9"}, // Page Up shares the keypad 9's scan code
        {46, 0, "Num Del"},
        {107, kModCtrl, "Ctrl + Num +"},
        {111, 0, "/"},
        {144, 0, "Pause"},
        {19, 0, "Pause"},
        {13, 0, "Enter"},
        {32, 0, "Space"},
        {135, 0, "F24"},
        {0, 0, ""},
        {255, kModShift, "Shift + "},
        {1000, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vk);
        EXPECT_EQ(keys.FormatKeyName(c.vk, c.flags), c.text);
    }
}

TEST_F(UsKeyVocabulary, KeyNameToVirtualKeyIgnoresCase) {
    // Zero means not found. The names are those the layout gives its keys, not the tag names: key
    // 33 is called "Num 9" here, so "Page Up" finds nothing. "Pause" gives 144, unlike in
    // ParseHotKeyText, which answers 19.
    const std::pair<std::string_view, unsigned> cases[] = {
        {"a", 65},    {"A", 65},           {"num +", 107}, {"NUM 9", 33},  {"Pause", 144},
        {"f11", 122}, {"Right Shift", 16}, {"Insert", 0},  {"Page Up", 0}, {"Num Lock", 0},
        {"+", 0},     {"nonsense", 0},
    };
    for (const auto& [name, vk] : cases) {
        SCOPED_TRACE(std::string(name));
        EXPECT_EQ(keys.KeyNameToVirtualKey(name), vk);
    }
}

TEST_F(UsKeyVocabulary, ParseHotKeyText) {
    struct Case {
        std::string_view text;
        HotKey hotKey;
    };
    // The first number adds up the modifiers, with Shift 1, Ctrl 2 and Alt 4, so "Ctrl + Alt" is
    // 6. An unknown key does not discard them: "Alt + Insert" still reports 4, with key 0. The
    // plus in "Num +" belongs to the key's name and must not be taken for a separator.
    const Case cases[] = {
        {"Ctrl + Alt + F5", {6, 116}},
        {"Shift + ,", {1, 188}},
        {"Ctrl + Num +", {2, 107}},
        {"Num +", {0, 107}},
        {"a", {0, 65}},
        {"Pause", {0, 19}},
        {"pause", {0, 19}},
        {"Ctrl + Pause", {2, 19}},
        {"Ctrl + Alt + Shift + Num 9", {7, 33}},
        {"Alt + Insert", {4, 0}},
        // No US key is named "+": the modifier is read, the key is not.
        {"Ctrl + +", {2, 0}},
        {"", {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        EXPECT_EQ(keys.ParseHotKeyText(c.text), c.hotKey);
    }
}

TEST(HotKeyKeyName, WalksBackToTheLastPrefix) {
    // A plus sign can separate parts or end a key's name, so taking whatever follows the last one
    // would turn "Ctrl + Num +" into an empty name. Only a plus with a key name behind it
    // separates, and the rest is kept unchanged, even the trailing blank of "Num + ".
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"Ctrl + Alt + F5", "F5"},
        {"Shift + ,", ","},
        {"Ctrl + Num +", "Num +"},
        {"Alt + Num + ", "Num + "},
        {"Num +", "Num +"},
        {"Ctrl + +", "+"},
        {"+", "+"},
        {"F5", "F5"},
        // Malformed texts stay inside the text.
        {"x+", ""},
        {"++", ""},
        {"a+b", ""},
        {"Ctrl +", ""},
    };
    for (const auto& [text, name] : cases) {
        SCOPED_TRACE(std::string(text));
        EXPECT_EQ(KeyVocabulary::HotKeyKeyName(text), name);
    }
}

// A layout that names a key "+" (as some non-US layouts do; here the keypad's key too, which
// comes later), plus a counter of the questions asked, since the vocabulary must ask the
// platform only while it is built.
class PlusKeyNames : public KeyNames {
  public:
    unsigned VirtualKeyToScanCode(unsigned vk) const override {
        ++questions;
        return vk == 187 ? 0x0D : 0;
    }
    unsigned ScanCodeToVirtualKey(unsigned scanCode) const override {
        ++questions;
        const std::map<unsigned, unsigned> keys{{0x0D, 187}, {0x1D, 17}, {0x4E, 107}};
        return keys.contains(scanCode) ? keys.at(scanCode) : 0;
    }
    std::string ScanCodeName(unsigned scanCode) const override {
        ++questions;
        // Two scan codes bear the name "+". The tests expect 187 for it, so the lower scan code
        // has to win over the keypad's 107.
        const std::map<unsigned, std::string> names{{0x0D, "+"}, {0x1D, "Ctrl"}, {0x4E, "+"}};
        return names.contains(scanCode) ? names.at(scanCode) : "";
    }
    // Mutable because the interface declares its questions const, yet each one has to be counted.
    mutable int questions = 0;
};

TEST(KeyVocabularyWithPlusKey, CtrlPlusPlusGivesThePlusKey) {
    PlusKeyNames names;
    const KeyVocabulary keys(names);
    // Taken after construction, when the vocabulary has finished asking. The comparison at the end
    // fails if a single lookup in between goes back to the platform.
    const int asked = names.questions;

    EXPECT_EQ(keys.ParseHotKeyText("Ctrl + +"), (HotKey{kModCtrl, 187}));
    EXPECT_EQ(keys.ParseHotKeyText("+"), (HotKey{0, 187}));
    EXPECT_EQ(keys.ParseHotKeyText("Alt + Shift + +"), (HotKey{kModAlt | kModShift, 187}));
    // Without a separator behind it, "ctrl" is the key itself, code 17, and not a modifier.
    EXPECT_EQ(keys.ParseHotKeyText("ctrl"), (HotKey{0, 17}));
    // Together with the first check this closes the circle: the formatted text is one that the
    // parser reads back as the same hot key.
    EXPECT_EQ(keys.FormatKeyName(187, kModCtrl), "Ctrl + +");
    EXPECT_EQ(names.questions, asked);
}

// Like Windows, maps scan codes that have no name to keys all the same.
class NamelessKeyNames : public KeyNames {
  public:
    unsigned VirtualKeyToScanCode(unsigned vk) const override {
        return UsKeyNames().VirtualKeyToScanCode(vk);
    }
    unsigned ScanCodeToVirtualKey(unsigned scanCode) const override {
        const unsigned vk = UsKeyNames().ScanCodeToVirtualKey(scanCode);
        // Scan codes without a US key answer 255 instead of 0, while their names stay empty. The
        // vocabulary therefore meets keys that exist but cannot be named.
        return vk != 0 ? vk : 0xFF;
    }
    std::string ScanCodeName(unsigned scanCode) const override {
        return UsKeyNames().ScanCodeName(scanCode);
    }
};

TEST(KeyVocabularyWithNamelessKeys, AnEmptyKeyNameIsNoKey) {
    const NamelessKeyNames names;
    const KeyVocabulary keys(names);
    // A plain search for the empty name would stop at the first nameless scan code and return 255,
    // so the empty text has to be ruled out.
    EXPECT_EQ(keys.KeyNameToVirtualKey(""), 0u);
    // A tab character has no key and no unshifted twin: it compiles to key 0.
    EXPECT_EQ(keys.ParseHotKeyText(""), (HotKey{0, 0}));
}

} // namespace
} // namespace tessaly
