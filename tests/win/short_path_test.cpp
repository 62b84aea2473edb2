/*
 * Checks that a path with spaces and brackets gets a short form naming the same file, and that a
 * launch tag built from such paths compiles back to a single event with the same program and
 * folder. The fixture creates a real file first, because short names and the equivalence checks
 * both need one on disk.
 */
#include "language/CommandFields.h"
#include "language/CommandTags.h"
#include "system/KeyNamesWin32.h"
#include "system/ShortPathWin32.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace tessaly {
namespace {

namespace fs = std::filesystem;

// A program in a folder whose name holds brackets, as under "C:\Program Files (x86)".
class ShortPath : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(folder);
        std::ofstream(program) << "program";
    }
    void TearDown() override {
        // The overload with an error code keeps a failed removal from throwing out of the
        // teardown.
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    // The process id keeps parallel runs apart. The folder must stay declared before the program,
    // whose initializer uses it.
    const fs::path folder = fs::temp_directory_path() /
                            ("Tessaly Tools (x86) " + std::to_string(::GetCurrentProcessId()));
    const fs::path program = folder / "run me.exe";
};

TEST_F(ShortPath, NamesTheSameFileWithoutBracketsAndNothingForAMissingFile) {
    const std::string shortForm = ShortPathOfAnsi(program.string());
    ASSERT_FALSE(shortForm.empty());
    EXPECT_EQ(shortForm.find_first_of("()"), std::string::npos) << shortForm;
    EXPECT_TRUE(fs::equivalent(shortForm, program)) << shortForm;
    EXPECT_EQ(ShortPathOfAnsi((folder / "missing.exe").string()), "");
}

TEST_F(ShortPath, LetsTheEditorLaunchAProgramInABracketedFolder) {
    Win32KeyNames names;
    KeyVocabulary keys{names};
    StandardMessageClassifier classifier;
    const LanguageServices services{keys, classifier};
    const Win32ShortPaths shortPaths;
    const CommandTagBuilder builder{services, shortPaths};

    const CommandTag tag = builder.Launch(program.string(), "", folder.string(), 0);
    ASSERT_TRUE(tag.ok()) << tag.refusal;
    EventList events;
    CompileMacroText(services, tag.text, events);
    ASSERT_EQ(events.size(), 1u) << tag.text;
    const ActivateFields played = ReadActivateFields(events[0].Payload());
    // Compared by file identity, since the tag may carry another spelling of the path.
    EXPECT_TRUE(fs::equivalent(played.program, program)) << tag.text;
    EXPECT_TRUE(fs::equivalent(played.folder, folder)) << tag.text;
}

} // namespace
} // namespace tessaly
