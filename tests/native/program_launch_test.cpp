// What a Program macro says when the shell cannot open an entry.
#include "triggers/ProgramLaunch.h"

#include <gtest/gtest.h>

namespace tessaly {
namespace {

TEST(ProgramLaunch, EachShellFailureHasItsText) {
    const struct {
        int code;
        const char* text;
    } cases[] = {
        {0, "The system is out of memory or resources."},
        {2, "The specified file (C:\\Tools\\edit.exe) was not found."},
        {3, "The specified path (C:\\Tools\\edit.exe) was not found."},
        {11, "The .EXE file is invalid (non-Win32 .EXE or error in .EXE image)."},
        {5, ""},
        {31, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(ProgramLaunchErrorText(c.code, "C:\\Tools\\edit.exe"), c.text);
    }
}

} // namespace
} // namespace tessaly
