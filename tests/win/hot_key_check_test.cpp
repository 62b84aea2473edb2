// The hot key control's side of the hot-key rule: its keys read and written through the control's
// own modifier bits and named by the running keyboard layout, the free key put into it, and the
// refusal shown in an error box.
#include "../support/dialog_controls.h"
#include "../support/macro_rows.h"
#include "../support/modal_script.h"
#include "system/HandlesWin32.h"
#include "system/KeyNamesWin32.h"
#include "wizard/HotKeyCheckWin32.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace tessaly {
namespace {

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
    HotKeyScope Scope(const MacroCollection& macros) const { return {macros, false, keys_}; }

    Win32KeyNames names_;
    KeyVocabulary keys_{names_};
    UniqueWindow control_;
};

// Every modifier bit of the control maps to its own flag and back, and the key is named as the
// layout names it.
TEST_F(HotKeyCheck, KeysRoundTripThroughTheControl) {
    const MacroCollection none;
    const struct {
        unsigned key;
        BYTE controlBits;
        HotKey hotKey;
        std::string_view text;
    } cases[] = {
        {'A', HOTKEYF_CONTROL, {kModCtrl, 'A'}, "Ctrl + A"},
        {'A', HOTKEYF_ALT, {kModAlt, 'A'}, "Alt + A"},
        {'F', HOTKEYF_CONTROL | HOTKEYF_SHIFT, {kModCtrl | kModShift, 'F'}, "Ctrl + Shift + F"},
        {'G',
         HOTKEYF_SHIFT | HOTKEYF_ALT | HOTKEYF_CONTROL,
         {kModShift | kModAlt | kModCtrl, 'G'},
         "Ctrl + Alt + Shift + G"},
        {VK_F5, HOTKEYF_SHIFT, {kModShift, VK_F5}, "Shift + F5"},
        {0, 0, {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        Put(c.key, c.controlBits);
        const HotKey read = ReadHotKeyControl(Control());
        EXPECT_EQ(read, c.hotKey);
        EXPECT_EQ(CheckHotKey(read, true, Scope(none)).text, c.text);
        Put('Z', 0);
        WriteHotKeyControl(Control(), c.hotKey);
        EXPECT_EQ(Held(), MAKEWORD(c.key, c.controlBits));
    }
}

// A refusal is shown in an error box; a key that may be used shows nothing.
TEST_F(HotKeyCheck, ShowsTheRefusal) {
    MacroCollection rows;
    rows.Append(ProgramRow("Ctrl + A", "program"));
    const struct {
        const char* name;
        unsigned key;
        bool accepted;
        std::string_view message; // the error box shown, if any
    } cases[] = {
        {"no key", 0, false, "Please select a hot key"},
        {"taken", 'A', false, "Hot key is already used.  Select another."},
        {"free", 'Z', true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Put(c.key, c.key == 0 ? 0 : HOTKEYF_CONTROL);
        const HotKeyVerdict verdict = CheckHotKey(ReadHotKeyControl(Control()), true, Scope(rows));
        std::string shown;
        bool accepted = !c.accepted;
        ModalScript script;
        script.Then("Error", [&](HWND box) {
            shown = MessageBoxText(box);
            Press(box, IDOK);
        });
        script.Run([&] { accepted = AcceptHotKey(nullptr, verdict); });
        EXPECT_EQ(accepted, c.accepted);
        EXPECT_EQ(shown, c.message);
    }
}

// The free key is put into the control with its text; with every key taken the control is
// emptied.
TEST_F(HotKeyCheck, OffersTheFirstFreeKeyInTheControl) {
    MacroCollection rows;
    rows.Append(ProgramRow("Ctrl + A", "taken"));
    Put(VK_F5, HOTKEYF_ALT);
    EXPECT_EQ(OfferFreeHotKey(Control(), Scope(rows)), "Ctrl + B");
    EXPECT_EQ(Held(), MAKEWORD('B', HOTKEYF_CONTROL));

    for (const std::string_view prefix : {"Ctrl + ", "Ctrl + Alt + ", "Ctrl + Shift + "}) {
        for (const char key : std::string_view("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789")) {
            rows.Append(ProgramRow(std::string(prefix) + key, "taken"));
        }
    }
    Put(VK_F5, HOTKEYF_ALT);
    EXPECT_EQ(OfferFreeHotKey(Control(), Scope(rows)), "");
    EXPECT_EQ(Held(), 0);
}

} // namespace
} // namespace tessaly
