#include "../support/dialog_controls.h"
#include "resources/resource.h"
#include "system/ProgramPathsWin32.h"
#include "ui/ShowOnceWin32.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace tessaly {
namespace {

using test::ScreenRect;

class ShowOnce : public ::testing::Test {
  protected:
    void SetUp() override {
        // The path must be absolute, because the profile functions look for a bare file name in
        // the Windows directory.
        profile_ = (std::filesystem::temp_directory_path() /
                    ("tessaly-show-once-" + std::to_string(::GetCurrentProcessId()) + ".ini"))
                       .string();
        std::filesystem::remove(profile_);
    }
    void TearDown() override { std::filesystem::remove(profile_); }

    int Stored(const char* name) const {
        // The default of -1 marks a missing entry; it comes back as an unsigned number, and the
        // cast restores the sign.
        return static_cast<int>(::GetPrivateProfileIntA("Settings", name, -1, profile_.c_str()));
    }

    std::string profile_;
};

// Answers the show-once box from inside its modal loop: checks the box or not, then presses a
// button, and counts how often a box was there to answer.
struct Answer {
    bool check = false;
    int button = IDOK;
    int shown = 0;
};
// A timer callback takes no user data, so the answer travels through this pointer, which is null
// outside ShowAnswering.
Answer* answer = nullptr;

void CALLBACK AnswerBox(HWND, UINT, UINT_PTR, DWORD) {
    // The box is found by its title, which must match the one ShowAnswering passes. A tick that
    // comes too early finds nothing and the next one tries again.
    const HWND box = ::FindWindowA(nullptr, "Box caption");
    if (!box || !answer) {
        return;
    }
    ++answer->shown;
    ::CheckDlgButton(box, IDC_DONT_SHOW, answer->check ? BST_CHECKED : BST_UNCHECKED);
    ::SendMessageW(box, WM_COMMAND, MAKEWPARAM(answer->button, BN_CLICKED), 0);
}

int ShowAnswering(const std::string& profile, Answer& given) {
    answer = &given;
    // Without a window the system picks the timer's id, so the returned value is the one to kill.
    // If the message is suppressed, no loop dispatches the timer and the count stays 0.
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 50, AnswerBox);
    ShowOnceMessage(nullptr, "Some text", "Box caption", "IntroMsg", profile);
    ::KillTimer(nullptr, timer);
    answer = nullptr;
    return given.shown;
}

TEST_F(ShowOnce, DialogShowsItsCaptionAndTextAndStartsUnchecked) {
    CShowOnceDlg dialog("Box caption", "Some text", profile_);
    ASSERT_TRUE(dialog.Create(nullptr));
    char text[64] = {};
    ::GetWindowTextA(dialog.Handle(), text, sizeof text);
    EXPECT_STREQ(text, "Box caption");
    ::GetDlgItemTextA(dialog.Handle(), IDC_PROMPT, text, sizeof text);
    EXPECT_STREQ(text, "Some text");
    EXPECT_EQ(::IsDlgButtonChecked(dialog.Handle(), IDC_DONT_SHOW), BST_UNCHECKED);
    ::SendMessageW(dialog.Handle(), WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    // The stored switch is the inverse of the check box: unchecked gives 1, checked gives 0, even
    // when the box is cancelled.
    EXPECT_EQ(Stored("ShowMsgs"), 1);
}

TEST_F(ShowOnce, LongTextGrowsTheBoxAndKeepsTheControlsBelowIt) {
    CShowOnceDlg shortBox("Box caption", "Some text", profile_);
    ASSERT_TRUE(shortBox.Create(nullptr));
    std::string longText;
    for (int paragraph = 0; paragraph < 8; ++paragraph) {
        longText += "A paragraph long enough to wrap over more than one line of the box.\n\n";
    }
    CShowOnceDlg longBox("Box caption", longText, profile_);
    ASSERT_TRUE(longBox.Create(nullptr));

    const RECT shortFrame = ScreenRect(shortBox.Handle());
    const RECT longFrame = ScreenRect(longBox.Handle());
    EXPECT_GT(longFrame.bottom - longFrame.top, shortFrame.bottom - shortFrame.top);
    const RECT text = ScreenRect(longBox.Item(IDC_PROMPT));
    const RECT check = ScreenRect(longBox.Item(IDC_DONT_SHOW));
    const RECT ok = ScreenRect(longBox.Item(IDOK));
    EXPECT_GE(check.top, text.bottom);
    EXPECT_GT(ok.top, check.top);
    EXPECT_LE(ok.bottom, longFrame.bottom);
}

// What the user's answer makes of the next time: the message stays away only when the box was
// checked and OK pressed; the close box keeps the message, though it remembers the box.
TEST_F(ShowOnce, TheAnswerDecidesWhetherTheMessageAppearsAgain) {
    const struct {
        const char* name;
        Answer first;
        int storedSwitch; // "IntroMsg", -1 when not written
        int storedBox;    // "ShowMsgs"
        int shownAgain;
    } cases[] = {
        {"cleared, OK", {false, IDOK}, 1, 1, 1},
        {"checked, OK", {true, IDOK}, 0, 0, 0},
        {"checked, close box", {true, IDCANCEL}, -1, 0, 1},
    };
    // Each case is copied because ShowAnswering counts into its answer.
    for (auto c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, the 0 stored by "checked, OK" would keep the box of the following case
        // from appearing.
        std::filesystem::remove(profile_);
        EXPECT_EQ(ShowAnswering(profile_, c.first), 1);
        EXPECT_EQ(Stored("IntroMsg"), c.storedSwitch);
        EXPECT_EQ(Stored("ShowMsgs"), c.storedBox);
        Answer next{false, IDOK};
        EXPECT_EQ(ShowAnswering(profile_, next), c.shownAgain);
    }
}

TEST(ApplicationProfile, LivesInTheUsersApplicationData) {
    const std::filesystem::path profile = ApplicationProfilePath();
    EXPECT_EQ(profile.filename().string(), "tessaly_win_tests.INI");
    EXPECT_EQ(profile.parent_path().filename().string(), "Tessaly");
    // Only the folder has to exist; the profile file itself is not required.
    EXPECT_TRUE(std::filesystem::is_directory(profile.parent_path()));
}

} // namespace
} // namespace tessaly
