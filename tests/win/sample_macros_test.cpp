/*
 * The dialog is modal, so the test answers it from a timer: DoModal's message loop runs the
 * callback, which copies the text of the button in pressed to seenText and clicks it. DoModal then
 * returns, and the loop compares both results.
 */
#include "wizard/SampleMacrosDlgWin32.h"

#include <gtest/gtest.h>

#include <string>

namespace tessaly {
namespace {

int pressed = IDOK;
std::string seenText;

// Reads the question from inside the modal loop, then answers it.
void CALLBACK Answer(HWND, UINT, UINT_PTR, DWORD) {
    const HWND box = ::FindWindowA(nullptr, "Sample Macros?");
    // The timer repeats every 50 ms, so a tick before the window exists is harmless.
    if (!box) {
        return;
    }
    char text[256] = {};
    ::GetDlgItemTextA(box, pressed, text, sizeof text);
    seenText = text;
    ::SendMessageW(box, WM_COMMAND, MAKEWPARAM(pressed, BN_CLICKED), 0);
}

TEST(SampleMacrosDialog, YesAndNoAreOkAndCancel) {
    const struct {
        int button;
        const char* text;
    } cases[] = {
        {IDOK, "&Yes, Show me the sample macros"},
        {IDCANCEL, "&No, let me start using it now"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        pressed = c.button;
        seenText.clear();
        const UINT_PTR timer = ::SetTimer(nullptr, 0, 50, Answer);
        CSampleMacrosDlg dialog;
        EXPECT_EQ(dialog.DoModal(nullptr), c.button);
        ::KillTimer(nullptr, timer);
        EXPECT_EQ(seenText, c.text);
    }
}

} // namespace
} // namespace tessaly
