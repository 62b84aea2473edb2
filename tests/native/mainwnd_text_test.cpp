#include "../support/macro_rows.h"
#include "mainwnd/MainWindowText.h"
#include "system/ProductText.h"

#include <gtest/gtest.h>

namespace tessaly {
namespace {

// Drops the folder, with either kind of slash, and then what follows the last dot of the name.
// "Work.Macros.TSY" therefore keeps its first dot, and dots in a folder's name do not count.
TEST(MainWindowText, TitleIsTheFileStemInItsOwnCase) {
    const struct {
        std::string_view fileName;
        std::string_view title;
    } cases[] = {
        {"Untitled", "Untitled - Tessaly"},
        {"Sample Macros.tsy", "Sample Macros - Tessaly"},
        {R"(C:\My Files\Work.Macros.TSY)", "Work.Macros - Tessaly"},
        {"D:/macros/games.tsy", "games - Tessaly"},
        {R"(C:\folder.with.dots\plain)", "plain - Tessaly"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fileName);
        EXPECT_EQ(MainWindowTitle(c.fileName), c.title);
    }
}

TEST(MainWindowText, TrayTipKeepsAtMost127Characters) {
    EXPECT_EQ(TrayTipText("Notes - Tessaly"), "Notes - Tessaly");
    const std::string longTitle = MainWindowTitle(std::string(200, 'x') + ".tsy");
    const std::string tip = TrayTipText(longTitle);
    EXPECT_EQ(tip.size(), 127u);
    EXPECT_EQ(tip, longTitle.substr(0, 127));
    // Exactly 127 characters pass unshortened.
    EXPECT_EQ(TrayTipText(longTitle.substr(0, 127)), longTitle.substr(0, 127));
}

// The title holds the file's name in UTF-8; the shell keeps 127 wide characters of it, and a
// character is never cut in two.
TEST(MainWindowText, TrayTipCountsWideCharacters) {
    using test::Repeated;
    // The clef takes two wide characters. After "a", 63 of them fill 1 + 126 = 127; after "ab", 62
    // give 126, and a further one would need 128, so the last place stays unused.
    const struct {
        std::string title;
        std::string tip;
    } cases[] = {
        {Repeated("", u8"日", 200), Repeated("", u8"日", 127)},
        {Repeated("a", u8"𝄞", 100), Repeated("a", u8"𝄞", 63)},
        {Repeated("ab", u8"𝄞", 100), Repeated("ab", u8"𝄞", 62)},
    };
    for (const auto& [title, tip] : cases) {
        SCOPED_TRACE(title.substr(0, 2));
        EXPECT_EQ(TrayTipText(title), tip);
    }
}

TEST(MainWindowText, HotKeysGivenUpAreNamedInTheirOrder) {
    const struct {
        std::vector<std::string> keys;
        std::string_view text;
    } cases[] = {
        {{"Ctrl + F5"}, "Could not arm the hot key Ctrl + F5: another program holds it."},
        {{"Ctrl + F5", "Alt + X"},
         "Could not arm the hot keys Ctrl + F5 and Alt + X: another program holds them."},
        {{"Ctrl + F5", "Ctrl + Shift + F6", "Alt + X"},
         "Could not arm the hot keys Ctrl + F5, Ctrl + Shift + F6 and Alt + X: another "
         "program holds them."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys.size());
        EXPECT_EQ(HotKeysGivenUpText(c.keys), c.text);
    }
}

TEST(MainWindowText, StatusUsesThePluralForEveryNumber) {
    EXPECT_EQ(MacroCountText(0), "You have 0 macros");
    EXPECT_EQ(MacroCountText(1), "You have 1 macros");
    EXPECT_EQ(MacroCountText(1234), "You have 1234 macros");
}

TEST(MainWindowText, IntroductionNamesTheProgramTwiceAndTheWebSite) {
    const std::string text = IntroMessageText();
    EXPECT_EQ(text.rfind("Tessaly is perfect for all of the reptitive tasks", 0), 0u);
    EXPECT_NE(text.find("\n\nJust click the <Add> button to begin.\n\nWe hope you enjoy Tessaly.  "
                        "Please visit our web site at http://"),
              std::string::npos);
    EXPECT_EQ(text.substr(text.size() - kMakerWebSite.size()), kMakerWebSite);
}

TEST(MainWindowText, ShellErrorsHaveTheirTextsAndSuccessHasNone) {
    // Both codes lead to one shared text.
    EXPECT_EQ(ShellErrorText(2), ShellErrorText(27));
    EXPECT_EQ(ShellErrorText(3), "It seems that your default Web browser is not properly set up.");
    EXPECT_EQ(ShellErrorText(31),
              "There is no application associated with the given filename extension.");
    EXPECT_EQ(ShellErrorText(5), "The operating system denied access to the specified file. ");
    // The shell reports success with values above 32, and an empty text means there is nothing to
    // show.
    EXPECT_TRUE(ShellErrorText(33).empty());
    EXPECT_TRUE(ShellErrorText(42).empty());
}

} // namespace
} // namespace tessaly
