// Accepting the Preferences: the checks in their order, the notes on the way, and the settings
// they leave, on the US key names.
#include "../support/macro_rows.h"
#include "prefs/PreferencesCommit.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace tessaly {
namespace {

// Windows virtual-key codes. The fixture's macro runs on Ctrl + F9, so kModCtrl with kF9 gives the
// key clashes in the refusal cases. F11 and Pause belong to no macro here.
constexpr unsigned kF9 = 0x78;
constexpr unsigned kF11 = 0x7A;
constexpr unsigned kPause = 0x13;

// GoogleTest builds a new fixture for each test, so a test may change `before_` without the next
// one seeing it. A change has to come before PagesFrom and Commit, because both read `before_`
// when they are called.
class PreferencesCommitTest : public ::testing::Test {
  protected:
    PreferencesCommitTest() {
        // The one macro in the collection. Its key and name turn up word for word in the two
        // "already used by the macro" refusals.
        macros_.Append(test::KeystrokeRow("Ctrl + F9", "Says hi"));
        // The old password that the password cases type correctly as "old" or wrongly as "guess".
        before_.securePassword = "old";
        before_.emailServer = "mail.example.com";
        before_.macroStopHotKey = "Pause";
    }

    // The pages as the sheet opens on `before_`, with the Program page shown.
    PreferencesPages Shown() const {
        PreferencesPages pages = PagesFrom(before_);
        // A filled `hotKeys` is what tells a shown Program page from one never opened. The order
        // is activation, enable/disable, stop. These three repeat what `before_` holds, two unset
        // keys and Pause, so committing the pages unedited gives `before_` back.
        pages.program.hotKeys = ProgramHotKeys{{}, {}, {0, kPause}};
        return pages;
    }

    PreferencesCommit Commit(const PreferencesPages& pages) const {
        return CommitPreferences(before_, pages, {macros_, false, keys_});
    }

    // The key texts the tests expect, such as "Ctrl + F9" and "F11", depend on this vocabulary.
    KeyVocabulary keys_{UsKeyNames()};
    MacroCollection macros_;
    Settings before_;
};

// Each case breaks one rule, apart from the one that breaks two to pin down which check comes
// first. A refusal has to give its text, name the page it concerns and leave `after` equal to the
// settings before.
TEST_F(PreferencesCommitTest, RefusalsComeInTheirOrderAndChangeNothing) {
    const struct {
        const char* what;
        std::function<void(PreferencesPages&)> change;
        std::string error;
        PreferencesPage page;
    } cases[] = {
        {"an emptied password with the old one typed",
         [](PreferencesPages& p) {
             // Both new passwords are empty and so agree, and the old one is right. That leaves
             // the emptiness itself as the reason to refuse.
             p.program.newPassword = p.program.retypedPassword = "";
             p.program.oldPassword = "old";
             p.program.passwordChanged = true;
         },
         "You must supply a password.", PreferencesPage::Program},
        {"two different new passwords",
         [](PreferencesPages& p) {
             // The case types no old password, yet the refusal is about the mismatch: the two new
             // passwords are compared before the old one is checked.
             p.program.newPassword = "new";
             p.program.retypedPassword = "neww";
             p.program.passwordChanged = true;
         },
         "The passwords do not match.", PreferencesPage::Program},
        {"a wrong old password",
         [](PreferencesPages& p) {
             // The new passwords agree here, so the check gets as far as holding "guess" against
             // the stored "old".
             p.program.newPassword = p.program.retypedPassword = "new";
             p.program.oldPassword = "guess";
             p.program.passwordChanged = true;
         },
         "The old password you typed is not the valid old password.", PreferencesPage::Program},
        {"a length of time of none",
         [](PreferencesPages& p) { p.recording.repeatType = kRepeatForTime; },
         "You have selected to repeat your macro for a certain length of time.  But you did not "
         "specify how much time.",
         PreferencesPage::Recording},
        {"no time and two different passwords: the passwords come first",
         [](PreferencesPages& p) {
             // Two faults at once. Repeating for a time without giving one would be refused on the
             // Recording page, but the password fault on the Program page is the one reported.
             p.recording.repeatType = kRepeatForTime;
             p.program.newPassword = "new";
             p.program.passwordChanged = true;
         },
         "The passwords do not match.", PreferencesPage::Program},
        {"a stop key a macro uses",
         [](PreferencesPages& p) {
             // Going through `hotKeys->` needs the value that Shown() filled in; pages straight
             // from PagesFrom are not given one by this test.
             p.program.hotKeys->stop = {kModCtrl, kF9};
         },
         "The stop key Ctrl + F9 is already used by the macro \"Says hi\".  Please choose another "
         "key.",
         PreferencesPage::Program},
        {"an enable/disable key a macro uses",
         [](PreferencesPages& p) {
             p.program.hotKeys->enableDisable = {kModCtrl, kF9};
         },
         "The enable/disable key Ctrl + F9 is already used by the macro \"Says hi\".  Please "
         "choose another key.",
         PreferencesPage::Program},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PreferencesPages pages = Shown();
        // A harmless edit goes along with every fault. Since `after` must still equal `before_`, a
        // refusal has to drop the good edits together with the bad one, not store half of the
        // pages.
        pages.recording.speed = 9;
        c.change(pages);
        const PreferencesCommit commit = Commit(pages);
        EXPECT_EQ(commit.error, c.error);
        EXPECT_EQ(commit.errorPage, c.page);
        EXPECT_EQ(commit.after, before_);
    }
}

// Each case edits the pages and, separately, a copy of the old settings. The whole Settings values
// are compared, so a field that changes without being asked to fails the case too.
TEST_F(PreferencesCommitTest, AcceptedPagesBecomeTheSettings) {
    const struct {
        const char* what;
        std::function<void(PreferencesPages&)> change;
        std::function<void(Settings&)> expected;
    } cases[] = {
        {"nothing changed", [](PreferencesPages&) {}, [](Settings&) {}},
        {"a password changed with the right old one",
         [](PreferencesPages& p) {
             p.program.newPassword = p.program.retypedPassword = "new";
             p.program.oldPassword = "old";
             p.program.passwordChanged = true;
         },
         [](Settings& s) { s.securePassword = "new"; }},
        {"the recorded speed and the recording options",
         [](PreferencesPages& p) {
             // The recorded speed wins over the chosen one: with `recordedSpeed` set, the 9 is
             // ignored and `playbackSpeed` is stored as 0.
             p.recording.recordedSpeed = true;
             p.recording.speed = 9;
             p.recording.recordMouse = 0;
             p.recording.progressX = 300;
             p.recording.progressY = 200;
         },
         [](Settings& s) {
             s.playbackSpeed = 0;
             s.recordMouse = 0;
             s.progressX = 300;
             s.progressY = 200;
         }},
        {"new keys; an empty stop key is Pause",
         [](PreferencesPages& p) {
             // Activation, enable/disable and stop, in that order. The letter's key code is its
             // capital's character code, hence 'T'. The empty third key is stored as "Pause", not
             // as an empty text.
             p.program.hotKeys = ProgramHotKeys{{kModCtrl | kModAlt, 'T'}, {0, kF11}, {}};
         },
         [](Settings& s) {
             s.activationHotKey = "Ctrl + Alt + T";
             s.enableDisableHotKey = "F11";
             s.macroStopHotKey = "Pause";
         }},
        {"a default type and colours",
         [](PreferencesPages& p) {
             p.defaultMacroType = 1261;
             p.colors.commentColor = 0x0000FF;
             p.colors.textBold = 1;
         },
         [](Settings& s) {
             s.defaultMacroType = 1261;
             s.commentColor = 0x0000FF;
             s.textBold = 1;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PreferencesPages pages = Shown();
        c.change(pages);
        const PreferencesCommit commit = Commit(pages);
        EXPECT_TRUE(commit.Accepted()) << commit.error;
        Settings expected = before_;
        c.expected(expected);
        EXPECT_EQ(commit.after, expected);
    }
}

// Without `hotKeys` the commit can't tell what the keys on the page would be, so it must carry
// over the stored ones. Treating the missing value as three empty keys would wipe "Ctrl + Alt + T"
// and "F11" whenever the user accepts without opening the Program page.
TEST_F(PreferencesCommitTest, APageNeverShownKeepsTheKeys) {
    before_.activationHotKey = "Ctrl + Alt + T";
    before_.enableDisableHotKey = "F11";
    PreferencesPages pages = PagesFrom(before_);
    // An edit on another page shows that the commit did store something and did not merely hand
    // back the old settings.
    pages.recording.repeatCount = 3;
    const PreferencesCommit commit = Commit(pages);
    ASSERT_TRUE(commit.Accepted()) << commit.error;
    Settings expected = before_;
    expected.repeatCount = 3;
    EXPECT_EQ(commit.after, expected);
}

// Notes don't stop the commit: the pages are accepted and the notes come along with the result.
TEST_F(PreferencesCommitTest, NotesNameWhatTheCommitStores) {
    PreferencesPages pages = Shown();
    pages.program.emailServer.clear();
    pages.recording.repeatType = kRepeatForever;
    // Replaces the Pause that Shown() put there. A note worded from `before_` would name Pause
    // instead of F11.
    pages.program.hotKeys->stop = {0, kF11};
    const PreferencesCommit commit = Commit(pages);
    ASSERT_TRUE(commit.Accepted()) << commit.error;
    const std::vector<PreferencesNote> expected = {
        {"NoEmailServer",
         "Please note that you did not provide an email server.  It is necessary to specify the "
         "email server if you create a macro to send an email."},
        // The key being stored, not the one before.
        {"StopForever", "You have selected to have your macros run forever.  When you are ready "
                        "to stop your macro hit the <F11> key on your keyboard."},
    };
    // Compares the whole list, so an extra note or a different order fails as well.
    EXPECT_EQ(commit.notes, expected);
}

} // namespace
} // namespace tessaly
