// The main window's macros and their file: what opens, what a file that cannot be read leaves,
// where the document saves, and what the window says of it.
#include "../support/macro_rows.h"
#include "mainwnd/MacroDocument.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

namespace tessaly {
namespace {

namespace fs = std::filesystem;

class MacroDocument : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder_ = fs::temp_directory_path() / ("tessaly_document_" + std::string(info->name()) +
                                               "_" + std::to_string(std::random_device()()));
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::string PathOf(std::string_view name) const { return (folder_ / name).string(); }

    std::string Write(std::string_view name, std::vector<MacroRow> rows) const {
        return test::WriteMacroFile(PathOf(name), std::move(rows));
    }

    fs::path folder_;
};

TEST_F(MacroDocument, OpensAFileInPlaceOfTheMacrosAndNamesItInTheTitle) {
    CMacroDocument document(PathOf(""));
    EXPECT_TRUE(document.Untitled());
    EXPECT_EQ(document.Title(), "Untitled - Tessaly");
    const std::string work = Write(
        "Work.tsy", {test::KeystrokeRow("Ctrl + F5", "a"), test::ProgramRow("Ctrl + F6", "b")});
    EXPECT_EQ(document.Open(work).status, LoadStatus::Loaded);
    EXPECT_EQ(document.FileName(), work);
    EXPECT_EQ(document.Title(), "Work - Tessaly");
    EXPECT_EQ(document.StatusText(), "You have 2 macros");

    const std::string other = Write("Other.tsy", {test::KeystrokeRow("Ctrl + F7", "c")});
    ASSERT_EQ(document.Open(other).status, LoadStatus::Loaded);
    ASSERT_EQ(document.Macros().Size(), 1u);
    EXPECT_EQ(document.Macros().Row(0).description, "c");
}

// Whatever could not be read is not the document's file: nothing is saved over it.
TEST_F(MacroDocument, AFileThatCannotBeReadLeavesAnUntitledDocument) {
    const std::string damaged = PathOf("damaged.tsy");
    std::ofstream(damaged, std::ios::binary) << "Not a macro file\r\n";
    const struct {
        std::string name;
        LoadStatus status;
    } cases[] = {{damaged, LoadStatus::UnknownHeader},
                 {PathOf("missing.tsy"), LoadStatus::CannotOpen}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CMacroDocument document(PathOf(""));
        document.Open(Write("first.tsy", {test::KeystrokeRow("Ctrl + F5", "first")}));
        EXPECT_EQ(document.Open(c.name).status, c.status);
        EXPECT_TRUE(document.Untitled());
        EXPECT_EQ(document.Macros().Size(), 0u);
        EXPECT_TRUE(document.Save().ok);
    }
    EXPECT_EQ(test::ReadBytes(damaged), "Not a macro file\r\n");
}

// Only a name the user chose is worth a message when it cannot be opened: "Untitled" names no
// file, and the sample file may not lie beside a copy of the program; that file named with its
// folder is a choice like any other.
TEST(MacroDocumentMessages, SayWhenAChosenFileCannotBeOpened) {
    const struct {
        std::string name;
        bool says;
    } cases[] = {
        {"Untitled", false},
        {std::string(kSampleFileName), false},
        {"C:\\Tessaly\\Sample Macros.tsy", true},
        {"C:\\Macros\\Untitled", true},
        {test::Utf8(u8"C:\\Macros\\日本.tsy"), true},
    };
    for (const auto& [name, says] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(SaysWhenNotOpened(name), says);
    }
}

TEST_F(MacroDocument, SavesToItsFileAndTheSampleFileLivesInTheProgramFolder) {
    const std::string sample = Write(std::string(kSampleFileName), {test::KeystrokeRow("F1", "s")});
    CMacroDocument document(PathOf(""));
    ASSERT_EQ(document.Open(std::string(kSampleFileName)).status, LoadStatus::Loaded);
    EXPECT_EQ(document.Path(), sample);
    EXPECT_EQ(document.Title(), "Sample Macros - Tessaly");
    document.Macros().Append(test::KeystrokeRow("F2", "added"));
    ASSERT_TRUE(document.Save().ok);

    const std::string copy = PathOf("copy.tsy");
    document.SetFileName(copy);
    ASSERT_TRUE(document.Save().ok);
    EXPECT_EQ(document.Title(), "copy - Tessaly");
    for (const std::string& path : {sample, copy}) {
        MacroCollection saved;
        ASSERT_EQ(LoadMacroFile(path, saved).status, LoadStatus::Loaded) << path;
        EXPECT_EQ(saved.Size(), 2u) << path;
    }
}

TEST_F(MacroDocument, EnablingOneRowKeepsItsSecureFlag) {
    CMacroDocument document(PathOf(""));
    MacroRow secure = test::KeystrokeRow("F3", "secure");
    secure.image = kImageSecure;
    document.Macros().Append(std::move(secure));
    document.ToggleEnabled(0);
    EXPECT_EQ(document.Macros().Row(0).image, kImageSecureDisabled);
    EXPECT_FALSE(document.AnyEnabled());
    document.ToggleEnabled(0);
    EXPECT_EQ(document.Macros().Row(0).image, kImageSecure);
    EXPECT_TRUE(document.AnyEnabled());
}

} // namespace
} // namespace tessaly
