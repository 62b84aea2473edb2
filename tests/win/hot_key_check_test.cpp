// The hot-key check and the suggestion of a free key, on a real hot key control and the running
// keyboard layout's key names.
#include "../native/store_test_support.h"
#include "modal_script_support.h"
#include "system/HandlesWin32.h"
#include "system/KeyNamesWin32.h"
#include "wizard/HotKeyCheckWin32.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace tessaly {
namespace {

using test::KeystrokeRow;
using test::MenuRow;
using test::MessageBoxText;
using test::ModalScript;
using test::Press;
using test::ProgramRow;

class HotKeyCheck : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_HOTKEY_CLASS};
        ::InitCommonControlsEx(&controls);
    }
    void SetUp() override {
        control_.reset(::CreateWindowExA(0, HOTKEY_CLASSA, "", WS_POPUP, 0, 0, 120, 20, nullptr,
                                         nullptr, ::GetModuleHandleA(nullptr), nullptr));
        ASSERT_NE(control_, nullptr);
    }

    HWND Control() const { return control_.get(); }
    void Put(unsigned virtualKey, BYTE controlBits) {
        ::SendMessageW(Control(), HKM_SETHOTKEY, MAKEWORD(virtualKey, controlBits), 0);
    }
    WORD Held() const { return static_cast<WORD>(::SendMessageW(Control(), HKM_GETHOTKEY, 0, 0)); }

    bool Check(std::string& text, bool report, bool anyProgram, const MacroCollection& macros,
               bool secureHidden = false) {
        return CheckHotKeyFree(nullptr, Control(), text, report, anyProgram, macros, secureHidden,
                               keys_);
    }

    Win32KeyNames names_;
    KeyVocabulary keys_{names_};
    UniqueWindow control_;
};

// One row of every kind the rule tells apart; a trigger in another case than the key's text.
MacroCollection RowsOfEveryKind() {
    MacroCollection rows;
    rows.Append(ProgramRow("Ctrl + A", "program"));
    rows.Append(KeystrokeRow("Ctrl + B", "any program"));
    rows.Append(KeystrokeRow("Ctrl + C", "notepad only", {}, "Notepad"));
    rows.Append(MenuRow("Ctrl + D", "menu"));
    MacroRow secure = ProgramRow("Ctrl + E", "secure program");
    secure.record.secure = 1;
    secure.image = kImageSecure;
    rows.Append(std::move(secure));
    rows.Append(KeystrokeRow("ctrl + shift + f", "typed in lower case"));
    return rows;
}

TEST_F(HotKeyCheck, TheRowsThatTakeAKey) {
    const MacroCollection rows = RowsOfEveryKind();
    const struct {
        unsigned key;
        BYTE controlBits;
        bool anyProgram;
        bool secureHidden;
        bool free;
        std::string_view text;
    } cases[] = {
        {'A', HOTKEYF_CONTROL, true, false, false, "Ctrl + A"},  // a Program macro's key
        {'A', HOTKEYF_CONTROL, false, false, false, "Ctrl + A"}, // ... from every candidate
        {'B', HOTKEYF_CONTROL, true, false, false, "Ctrl + B"},  // any program meets any program
        {'B', HOTKEYF_CONTROL, false, false, true, "Ctrl + B"},  // a specific program may share
        {'C', HOTKEYF_CONTROL, true, false, true, "Ctrl + C"},   // specific-program rows never
        {'C', HOTKEYF_CONTROL, false, false, true, "Ctrl + C"},
        {'D', HOTKEYF_CONTROL, true, false, true, "Ctrl + D"}, // nor Menu macros
        {'E', HOTKEYF_CONTROL, true, false, false, "Ctrl + E"},
        {'E', HOTKEYF_CONTROL, true, true, true, "Ctrl + E"}, // secure rows shown blank
        {'F', HOTKEYF_CONTROL | HOTKEYF_SHIFT, true, false, false, "Ctrl + Shift + F"},
        {'A', HOTKEYF_ALT, true, false, true, "Alt + A"},
        {'G', HOTKEYF_SHIFT | HOTKEYF_ALT | HOTKEYF_CONTROL, true, false, true,
         "Ctrl + Alt + Shift + G"},
        {VK_F5, HOTKEYF_SHIFT, true, false, true, "Shift + F5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + (c.anyProgram ? " any program" : " specific program") +
                     (c.secureHidden ? ", secure hidden" : ""));
        Put(c.key, c.controlBits);
        std::string text;
        EXPECT_EQ(Check(text, false, c.anyProgram, rows, c.secureHidden), c.free);
        EXPECT_EQ(text, c.text);
    }
    Put('A', HOTKEYF_CONTROL);
    std::string text;
    EXPECT_TRUE(Check(text, false, true, MacroCollection()));
}

TEST_F(HotKeyCheck, ReportsOnlyWhenAsked) {
    const MacroCollection rows = RowsOfEveryKind();
    const struct {
        const char* name;
        unsigned key;
        bool report;
        bool free;
        std::string_view text;    // the out text afterwards; it starts as "before"
        std::string_view message; // the error box shown, if any
    } cases[] = {
        {"no key, reported", 0, true, false, "before", "Please select a hot key"},
        {"no key, silent", 0, false, false, "before", ""},
        {"taken, reported", 'A', true, false, "Ctrl + A",
         "Hot key is already used.  Select another."},
        {"taken, silent", 'A', false, false, "Ctrl + A", ""},
        {"free, reported", 'Z', true, true, "Ctrl + Z", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Put(c.key, c.key == 0 ? 0 : HOTKEYF_CONTROL);
        std::string text = "before";
        std::string shown;
        bool free = true;
        ModalScript script;
        script.Then("Error", [&](HWND box) {
            shown = MessageBoxText(box);
            Press(box, IDOK);
        });
        script.Run([&] { free = Check(text, c.report, true, rows); });
        EXPECT_EQ(free, c.free);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(shown, c.message);
    }
}

std::vector<std::string> Keys(std::string_view prefix) {
    std::vector<std::string> keys;
    for (const char key : std::string_view("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789")) {
        keys.push_back(std::string(prefix) + key);
    }
    return keys;
}

TEST_F(HotKeyCheck, SuggestsTheFirstFreeKeyInItsOrder) {
    std::vector<std::string> allButCtrl9 = Keys("Ctrl + ");
    allButCtrl9.pop_back();
    std::vector<std::string> allCtrl = Keys("Ctrl + ");
    std::vector<std::string> allCtrlAndCtrlAlt = allCtrl;
    for (std::string& key : Keys("Ctrl + Alt + ")) {
        allCtrlAndCtrlAlt.push_back(std::move(key));
    }
    std::vector<std::string> all = allCtrlAndCtrlAlt;
    for (std::string& key : Keys("Ctrl + Shift + ")) {
        all.push_back(std::move(key));
    }
    const struct {
        const char* name;
        const std::vector<std::string>& programKeys;
        std::string_view text;
        WORD held;
    } cases[] = {
        {"Ctrl + letters and 0 to 8 taken", allButCtrl9, "Ctrl + 9",
         MAKEWORD('9', HOTKEYF_CONTROL)},
        {"every Ctrl key taken", allCtrl, "Ctrl + Alt + A",
         MAKEWORD('A', HOTKEYF_CONTROL | HOTKEYF_ALT)},
        {"every Ctrl and Ctrl + Alt key taken", allCtrlAndCtrlAlt, "Ctrl + Shift + A",
         MAKEWORD('A', HOTKEYF_CONTROL | HOTKEYF_SHIFT)},
        {"all 108 taken", all, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MacroCollection rows;
        for (const std::string& key : c.programKeys) {
            rows.Append(ProgramRow(key, "taken"));
        }
        Put(VK_F5, HOTKEYF_ALT);
        std::string text = "before";
        SuggestFreeHotKey(nullptr, Control(), text, rows, false, keys_);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(Held(), c.held);
    }
}

// The suggestion is for a macro that works with any program: keys held only by macros that
// never take one are offered, and secure macros shown blank are passed over.
TEST_F(HotKeyCheck, SuggestionPassesOverRowsThatDoNotTakeTheKey) {
    MacroCollection rows;
    rows.Append(MenuRow("Ctrl + A", "menu"));
    rows.Append(KeystrokeRow("Ctrl + A", "notepad only", {}, "Notepad"));
    std::string text;
    SuggestFreeHotKey(nullptr, Control(), text, rows, false, keys_);
    EXPECT_EQ(text, "Ctrl + A");

    rows.Append(KeystrokeRow("Ctrl + A", "any program"));
    MacroRow secure = ProgramRow("Ctrl + B", "secure");
    secure.record.secure = 1;
    rows.Append(std::move(secure));
    SuggestFreeHotKey(nullptr, Control(), text, rows, false, keys_);
    EXPECT_EQ(text, "Ctrl + C");
    SuggestFreeHotKey(nullptr, Control(), text, rows, true, keys_);
    EXPECT_EQ(text, "Ctrl + B");
    EXPECT_EQ(Held(), MAKEWORD('B', HOTKEYF_CONTROL));
}

} // namespace
} // namespace tessaly
