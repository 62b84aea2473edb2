#include "mainwnd/AboutDlgWin32.h"
#include "resources/resource.h"

#include <gtest/gtest.h>

namespace tessaly {
namespace {

TEST(About, ThePictureIsALinkWithTheHandCursor) {
    CAboutDlg about;
    ASSERT_TRUE(about.Create(nullptr));
    const HWND picture = about.Item(IDC_ABOUT_PICTURE);
    ASSERT_NE(picture, nullptr);
    // Clicks on the picture reach the dialog only with SS_NOTIFY.
    EXPECT_NE(::GetWindowLongPtrW(picture, GWL_STYLE) & SS_NOTIFY, 0);

    const HCURSOR hand =
        ::LoadCursorW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDC_CURSOR_HAND));
    ASSERT_NE(hand, nullptr);
    ::SetCursor(nullptr);
    EXPECT_TRUE(::SendMessageW(about.Handle(), WM_SETCURSOR, reinterpret_cast<WPARAM>(picture),
                               MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)));
    EXPECT_EQ(::GetCursor(), hand);

    // Elsewhere the dialog leaves the cursor to the system.
    const HWND ok = about.Item(IDOK);
    EXPECT_FALSE(::SendMessageW(about.Handle(), WM_SETCURSOR, reinterpret_cast<WPARAM>(ok),
                                MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)));
}

} // namespace
} // namespace tessaly
