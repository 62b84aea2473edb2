// Finding a program's window by a part of its title, as playback's Activate command and the
// program's preparation of a macro's program both do.
#include "hooks/WindowSearchWin32.h"
#include "system/HandlesWin32.h"

#include <gtest/gtest.h>

#include <string>

namespace tessaly {
namespace {

// The process number in every title and part keeps windows other programs leave on the desktop
// out of the search.
std::string Tagged(const std::string& before, const std::string& after = "") {
    return before + std::to_string(::GetCurrentProcessId()) + after;
}

UniqueWindow TopLevelWindow(const std::string& title, DWORD style = WS_POPUP | WS_VISIBLE) {
    return UniqueWindow(::CreateWindowExA(0, "STATIC", title.c_str(), style, 10, 10, 200, 100,
                                          nullptr, nullptr, nullptr, nullptr));
}

void BringToTop(HWND window) {
    ::SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

TEST(WindowSearch, TakesTheFrontVisibleWindowButNeverTheDevelopmentEnvironment) {
    const UniqueWindow hidden = TopLevelWindow(Tagged("Report ", " - Notepad"), WS_POPUP);
    const UniqueWindow studio = TopLevelWindow(Tagged("Plan ", " - Microsoft Developer Studio"));
    const UniqueWindow notepad = TopLevelWindow(Tagged("Plan ", " - Notepad"));
    const UniqueWindow wordpad = TopLevelWindow(Tagged("Report ", " - WordPad"));
    BringToTop(hidden.get());
    BringToTop(studio.get());
    const struct {
        std::string part;
        HWND found;
    } cases[] = {
        {Tagged("Report "), wordpad.get()},              // a hidden window is passed over
        {Tagged("Plan "), notepad.get()},                // and so is the development environment
        {Tagged("", " - Microsoft Developer"), nullptr}, // whatever part names it
        {Tagged("Sheet "), nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.part);
        EXPECT_EQ(FindWindowByTitlePart(c.part), c.found);
    }

    // Of two visible windows with the part, the one in front.
    const std::string both = Tagged("", " - ");
    BringToTop(wordpad.get());
    EXPECT_EQ(FindWindowByTitlePart(both), wordpad.get());
    BringToTop(notepad.get());
    EXPECT_EQ(FindWindowByTitlePart(both), notepad.get());
}

TEST(WindowSearch, RestoresAMinimisedWindowAndBringsItToTheFront) {
    const UniqueWindow other = TopLevelWindow(Tagged("Other "));
    const UniqueWindow minimised =
        TopLevelWindow(Tagged("Minimised ", " - Notepad"), WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    ::ShowWindow(minimised.get(), SW_MINIMIZE);
    ASSERT_TRUE(::IsIconic(minimised.get()));
    ::SetForegroundWindow(other.get());

    EXPECT_EQ(ActivateWindowByTitlePart(Tagged("Minimised ")), minimised.get());
    EXPECT_FALSE(::IsIconic(minimised.get()));
    EXPECT_EQ(::GetForegroundWindow(), minimised.get());
    EXPECT_EQ(ActivateWindowByTitlePart(Tagged("Nothing has this ")), nullptr);
    EXPECT_EQ(::GetForegroundWindow(), minimised.get());
}

} // namespace
} // namespace tessaly
