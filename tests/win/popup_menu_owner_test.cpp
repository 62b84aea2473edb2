// The owner of the menus shown while no window of the program is in front: once a menu is gone,
// the front goes back to the window that had it, unless another window took it meanwhile.
#include "../support/bounded_waits.h"
#include "system/HandlesWin32.h"
#include "ui/PopupMenuWin32.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace tessaly {
namespace {

// What happens inside the menu's loop: the window to bring forward first, if any, then Escape.
HWND takesTheFront = nullptr;

void CALLBACK CloseMenu(HWND, UINT, UINT_PTR timer, DWORD) {
    const HWND popup = ::FindWindowA("#32768", nullptr);
    if (popup == nullptr || !::IsWindowVisible(popup)) {
        return;
    }
    ::KillTimer(nullptr, timer);
    if (takesTheFront != nullptr) {
        ::SetForegroundWindow(takesTheFront);
    }
    ::PostMessageW(popup, WM_KEYDOWN, VK_ESCAPE, 0);
}

class PopupMenuOwner : public ::testing::Test {
  protected:
    void SetUp() override {
        for (UniqueWindow& window : windows_) {
            window.reset(::CreateWindowExA(0, "STATIC", "Menu test",
                                           WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 200, 100,
                                           nullptr, nullptr, nullptr, nullptr));
            ASSERT_NE(window, nullptr);
        }
        menu_.reset(::CreatePopupMenu());
        ::AppendMenuA(menu_.get(), MF_STRING, 1, "&Item");
        ASSERT_TRUE(test::BringToFront(First()));
    }
    void TearDown() override { takesTheFront = nullptr; }

    HWND First() const { return windows_[0].get(); }
    HWND Second() const { return windows_[1].get(); }

    UINT TrackAndClose() {
        ::SetTimer(nullptr, 0, 50, CloseMenu);
        return owner_.Track(menu_.get(), POINT{100, 100}, TPM_LEFTBUTTON);
    }

    UniqueWindow windows_[2];
    UniqueMenu menu_;
    CPopupMenuOwner owner_;
};

TEST_F(PopupMenuOwner, EscapeGivesTheFrontBackToTheWindowThatHadIt) {
    EXPECT_EQ(TrackAndClose(), 0u);
    EXPECT_TRUE(test::WaitUntil([&] { return ::GetForegroundWindow() == First(); }));
}

TEST_F(PopupMenuOwner, AWindowThatTakesTheFrontWhileTheMenuClosesKeepsIt) {
    takesTheFront = Second();
    EXPECT_EQ(TrackAndClose(), 0u);
    test::PumpFor(std::chrono::milliseconds(200));
    EXPECT_EQ(::GetForegroundWindow(), Second());
}

} // namespace
} // namespace tessaly
