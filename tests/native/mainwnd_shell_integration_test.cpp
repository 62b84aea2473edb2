/*
 * Checks the texts that tie macros and macro files to the Windows shell, as plain values and
 * without writing a link or a registry entry. A shortcut specification becomes the properties of a
 * link, whose name a separate test for forbidden characters can accept or refuse. The file type is
 * described by a list of registry values, one of which is the quoted open command.
 */
#include "mainwnd/ShellIntegration.h"

#include <gtest/gtest.h>

namespace tessaly {
namespace {

TEST(MacroShortcut, PlaysTheMacroInRunModeFromALinkNamedAfterIt) {
    const ShortcutSpec spec{"Notes", "Ctrl + N", R"(C:\My Macros\Work.tsy)"};
    const ShellLinkProperties link =
        MacroShortcut(R"(C:\Users\me\Desktop)", R"(C:\Program Files\Tessaly\tessaly.exe)", spec);

    EXPECT_EQ(LinkFileName(link), R"(C:\Users\me\Desktop\Notes(Ctrl + N).lnk)");
    // The link runs the program itself; its path is not quoted there.
    EXPECT_EQ(link.target, R"(C:\Program Files\Tessaly\tessaly.exe)");
    // The trigger after -r and the file are both quoted because either may contain blanks, and the
    // text begins with the blank that separates it from the program.
    EXPECT_EQ(link.arguments, R"( -r"Ctrl + N" "C:\My Macros\Work.tsy")");
    EXPECT_EQ(link.description, "Notes");
}

// The name is not cleaned up here: "Login(Title: Sign in)" keeps its colon, which a Windows file
// name cannot hold. Finding that out is left to IsPlainFileName.
TEST(MacroShortcut, LinkNameIsDescriptionAndTriggerVerbatim) {
    const struct {
        ShortcutSpec spec;
        std::string_view name;
    } cases[] = {
        {{"Notes", "Ctrl + N", "m.tsy"}, "Notes(Ctrl + N)"},
        {{"Sign letter", "sig", "m.tsy"}, "Sign letter(sig)"},
        {{"", "", "m.tsy"}, "()"},
        {{"Login", "Title: Sign in", "m.tsy"}, "Login(Title: Sign in)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MacroShortcut("D:", "t.exe", c.spec).name, c.name);
    }
}

// Refuses the characters Windows reserves, path separators included, and control characters such
// as the tab. Bytes above ASCII pass, and so does the empty name.
TEST(PlainFileName, RefusesWhatAFileNameCannotHold) {
    const struct {
        std::string_view name;
        bool plain;
    } cases[] = {
        {"Notes(Ctrl + N)", true},
        {"Copy & paste (v2) [x] {y} 'z' 50% ~!@#$^-_=+;,.", true},
        {"Caf\xe9(F1)", true},
        {"", true},
        {"Login(Title: Sign in)", false},
        {"Calc(Ctrl + /)", false},
        {"Calc(Ctrl + \\)", false},
        {"Star(Num *)", false},
        {"Ask(what?)", false},
        {"Quote(\"x\")", false},
        {"Tag(<b>)", false},
        {"Pipe(a|b)", false},
        {"Tab(\t)", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsPlainFileName(c.name), c.plain);
    }
}

// Each value is a key, a value name and its data; an empty name is the key's default value. The
// extension points to the type, and the type holds icon and command. NullFile makes the shell's
// New menu create an empty file.
TEST(MacroFileType, OpensTsyFilesWithTheProgramAndItsIcon) {
    const std::vector<FileTypeValue> expected = {
        {".tsy", "", "Tessaly.Data"},
        {".tsy\\ShellNew", "NullFile", ""},
        {"Tessaly.Data\\DefaultIcon", "", R"(C:\Tessaly\tessaly.exe,0)"},
        {"Tessaly.Data\\shell\\open\\command", "", R"(C:\Tessaly\tessaly.exe "%1")"},
    };
    EXPECT_EQ(MacroFileTypeValues(R"(C:\Tessaly\tessaly.exe)"), expected);
}

TEST(MacroFileType, OpenCommandQuotesAProgramPathWithASpace) {
    const struct {
        std::string_view path;
        std::string_view command;
    } cases[] = {
        {R"(C:\Tessaly\tessaly.exe)", R"(C:\Tessaly\tessaly.exe "%1")"},
        {R"(C:\Program Files\Tessaly\tessaly.exe)",
         R"("C:\Program Files\Tessaly\tessaly.exe" "%1")"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(FileTypeOpenCommand(c.path), c.command);
    }
}

} // namespace
} // namespace tessaly
