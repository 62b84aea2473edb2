// The key vocabulary over the running keyboard layout. The names of letters, digits, punctuation
// and function keys are fixed texts; others (Esc, Enter, the keypad) differ between Windows and
// Wine, so for those only what the program relies on is checked: a name that reads back as its key.
#include "system/KeyNamesWin32.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace tessaly {
namespace {

class Win32KeyVocabulary : public ::testing::Test {
  protected:
    Win32KeyNames names;
    KeyVocabulary keys{names};
};

TEST_F(Win32KeyVocabulary, ScanCodesOfTheUsLayout) {
    const std::pair<unsigned, unsigned> cases[] = {
        {'A', 0x1E},       {'Z', 0x2C},    {'1', 0x02},      {VK_OEM_COMMA, 0x33},
        {VK_ESCAPE, 0x01}, {VK_TAB, 0x0F}, {VK_BACK, 0x0E},  {VK_RETURN, 0x1C},
        {VK_F1, 0x3B},     {VK_F10, 0x44}, {VK_SPACE, 0x39}, {VK_SHIFT, 0x2A},
    };
    for (const auto& [vk, scanCode] : cases) {
        SCOPED_TRACE(vk);
        EXPECT_EQ(names.VirtualKeyToScanCode(vk), scanCode);
        EXPECT_EQ(names.ScanCodeToVirtualKey(scanCode), vk);
    }
}

TEST_F(Win32KeyVocabulary, FixedNamesReadBackAsTheirKeys) {
    const std::pair<unsigned, std::string_view> cases[] = {
        {'A', "A"},          {'M', "M"},         {'Z', "Z"},          {'0', "0"},
        {'1', "1"},          {'9', "9"},         {VK_OEM_COMMA, ","}, {VK_OEM_PERIOD, "."},
        {VK_OEM_2, "/"},     {VK_OEM_1, ";"},    {VK_OEM_4, "["},     {VK_OEM_6, "]"},
        {VK_OEM_MINUS, "-"}, {VK_OEM_PLUS, "="}, {VK_OEM_5, "\\"},    {VK_OEM_7, "'"},
        {VK_OEM_3, "`"},     {VK_F1, "F1"},      {VK_F5, "F5"},       {VK_F10, "F10"},
        {VK_F12, "F12"},     {VK_TAB, "Tab"},
    };
    for (const auto& [vk, name] : cases) {
        SCOPED_TRACE(std::string(name));
        EXPECT_EQ(keys.FormatKeyName(vk), name);
        EXPECT_EQ(keys.KeyNameToVirtualKey(name), vk);
    }
    EXPECT_EQ(keys.KeyNameToVirtualKey("a"), 'A');
    EXPECT_EQ(keys.KeyNameToVirtualKey("f11"), VK_F11);
}

TEST_F(Win32KeyVocabulary, PlatformNamedKeysRoundTripThroughHotKeyTexts) {
    const unsigned cases[] = {VK_ESCAPE, VK_BACK,    VK_RETURN, VK_SPACE, VK_TAB,
                              VK_SHIFT,  VK_CONTROL, VK_MENU,   VK_F7};
    for (unsigned vk : cases) {
        SCOPED_TRACE(vk);
        const std::string name = keys.FormatKeyName(vk);
        ASSERT_FALSE(name.empty());
        EXPECT_EQ(keys.KeyNameToVirtualKey(name), vk);
        EXPECT_EQ(keys.ParseHotKeyText(keys.FormatKeyName(vk, kModCtrl | kModAlt)),
                  (HotKey{kModCtrl | kModAlt, vk}));
    }
}

TEST_F(Win32KeyVocabulary, ParseHotKeyText) {
    struct Case {
        std::string_view text;
        HotKey hotKey;
    };
    const Case cases[] = {
        {"Ctrl + Alt + F5", {kModCtrl | kModAlt, VK_F5}},
        {"Shift + ,", {kModShift, VK_OEM_COMMA}},
        {"Ctrl + Alt + Shift + Z", {kModCtrl | kModAlt | kModShift, 'Z'}},
        {"Alt + 1", {kModAlt, '1'}},
        {"a", {0, 'A'}},
        // The platform gives Pause the scan code of Num Lock.
        {"Ctrl + Pause", {kModCtrl, VK_PAUSE}},
        {"Alt + No Such Key", {kModAlt, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        EXPECT_EQ(keys.ParseHotKeyText(c.text), c.hotKey);
    }
    EXPECT_EQ(keys.FormatKeyName(VK_F5, kModCtrl | kModAlt), "Ctrl + Alt + F5");
    EXPECT_EQ(keys.FormatKeyName(VK_OEM_COMMA, kModShift), "Shift + ,");
}

} // namespace
} // namespace tessaly
