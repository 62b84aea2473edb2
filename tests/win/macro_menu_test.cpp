// The popup of a Menu macro: its items, the choice it hands back, and the title banner.
#include "mainwnd/MacroMenuWin32.h"
#include "resources/resource.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessaly {
namespace {

// What the popup offered, read from inside its loop; then the keys of `answer` are typed.
struct Key {
    UINT message;
    WPARAM code;
};
struct PopupVisit {
    std::vector<std::string> texts;
    std::vector<UINT> ids;
    bool titleOwnerDrawn = false;
    std::vector<Key> answer;
};
// A timer callback has no parameter for the caller's own data, so the fixture passes its record
// through this pointer. It is null outside ShowAnswering.
PopupVisit* visit = nullptr;

// Runs inside the popup's own message loop, while Show has not yet returned. Until the menu window
// is there it returns with the timer still running and tries again at the next tick; once the menu
// is found the timer is stopped, so the answer is typed once.
void CALLBACK VisitPopup(HWND, UINT, UINT_PTR timer, DWORD) {
    const HWND popup = ::FindWindowA("#32768", nullptr);
    if (visit == nullptr || popup == nullptr) {
        return;
    }
    const auto menu = reinterpret_cast<HMENU>(::SendMessageW(popup, MN_GETHMENU, 0, 0));
    if (menu == nullptr) {
        return;
    }
    ::KillTimer(nullptr, timer);
    for (int position = 0; position < ::GetMenuItemCount(menu); ++position) {
        char text[64] = {};
        ::GetMenuStringA(menu, position, text, sizeof text, MF_BYPOSITION);
        visit->texts.emplace_back(text);
        visit->ids.push_back(::GetMenuItemID(menu, position));
    }
    visit->titleOwnerDrawn =
        (::GetMenuState(menu, ID_MENU_TITLE, MF_BYCOMMAND) & MF_OWNERDRAW) != 0;
    // Posted rather than sent, so the callback returns first and the menu loop handles the keys as
    // typed input.
    for (const Key& key : visit->answer) {
        ::PostMessageW(popup, key.message, key.code, 0);
    }
}

class MacroMenuPopup : public ::testing::Test {
  protected:
    std::optional<size_t> ShowAnswering(std::vector<Key> answer) {
        seen_.answer = std::move(answer);
        // Must be set before the timer starts and cleared after Show, as it points into the
        // fixture.
        visit = &seen_;
        ::SetTimer(nullptr, 0, 50, VisitPopup);
        const std::optional<size_t> chosen = popup_.Show(owner_, menu_);
        visit = nullptr;
        return chosen;
    }

    CMacroMenu menu_{"Daily", {{"&Mail", "Ctrl + F5", "mail"}, {"&Notes", "Ctrl + F6", "notes"}}};
    CPopupMenuOwner owner_;
    CMacroMenuPopup popup_;
    PopupVisit seen_;
};

TEST_F(MacroMenuPopup, OffersTheTitleThenTheEntriesAndHandsBackTheChoice) {
    // The letter is the mnemonic of "&Notes". That item has id 2, and the choice comes back as
    // index 1, counted from zero without the title.
    const std::optional<size_t> chosen = ShowAnswering({Key{WM_CHAR, 'n'}});
    EXPECT_EQ(seen_.ids, (std::vector<UINT>{ID_MENU_TITLE, 1, 2}));
    ASSERT_EQ(seen_.texts.size(), 3u);
    EXPECT_EQ(seen_.texts[1], "&Mail");
    EXPECT_EQ(seen_.texts[2], "&Notes");
    EXPECT_TRUE(seen_.titleOwnerDrawn);
    EXPECT_EQ(chosen, 1u);
}

TEST_F(MacroMenuPopup, EscapeChoosesNothing) {
    EXPECT_EQ(ShowAnswering({Key{WM_KEYDOWN, VK_ESCAPE}}), std::nullopt);
    // Shows that the popup really opened, so the empty result above came from Escape and not from
    // a popup that failed to appear.
    EXPECT_FALSE(seen_.ids.empty());
}

TEST(MacroMenuTitle, IsAWhiteOnBlueBannerWithAFrame) {
    CMacroMenuPopup popup;
    popup.SetTitle("Go");
    const HDC screen = ::GetDC(nullptr);
    const HDC dc = ::CreateCompatibleDC(screen);
    // Made from the screen, not from the memory context, which starts with a monochrome bitmap and
    // would give a bitmap without colours.
    const UniqueBitmap bitmap(::CreateCompatibleBitmap(screen, 200, 40));
    ::ReleaseDC(nullptr, screen);
    const HGDIOBJ old = ::SelectObject(dc, bitmap.get());
    ::SetTextColor(dc, RGB(1, 2, 3));

    DRAWITEMSTRUCT other{};
    other.CtlType = ODT_MENU;
    // Id 1 belongs to an entry, not to the title, so Draw must decline it; no drawing context is
    // needed for that.
    other.itemID = 1;
    EXPECT_FALSE(popup.Draw(other));
    DRAWITEMSTRUCT title = other;
    title.itemID = ID_MENU_TITLE;
    title.hDC = dc;
    title.rcItem = {0, 0, 200, 40};
    ASSERT_TRUE(popup.Draw(title));

    EXPECT_EQ(::GetPixel(dc, 0, 0), RGB(0, 0, 0));          // the black edge
    EXPECT_EQ(::GetPixel(dc, 199, 20), RGB(255, 255, 255)); // the white right edge
    EXPECT_EQ(::GetPixel(dc, 100, 39), RGB(255, 255, 255)); // the white bottom edge
    EXPECT_EQ(::GetPixel(dc, 1, 20), RGB(128, 128, 255));   // the inner bevel
    EXPECT_EQ(::GetPixel(dc, 185, 30), RGB(0, 0, 255));     // the banner
    // The glyphs depend on the font, so any white pixel around the middle of the 200 by 40 banner
    // will do. The range stays clear of the white edges at x 199 and y 39.
    bool textDrawn = false;
    for (int x = 80; x < 120 && !textDrawn; ++x) {
        for (int y = 5; y < 35 && !textDrawn; ++y) {
            textDrawn = ::GetPixel(dc, x, y) == RGB(255, 255, 255);
        }
    }
    EXPECT_TRUE(textDrawn);
    // The caller's colours are back.
    EXPECT_EQ(::GetTextColor(dc), RGB(1, 2, 3));
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
}

} // namespace
} // namespace tessaly
