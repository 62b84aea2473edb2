// Exported macro executables written from stand-in files, and started for real. The player they
// carry is this test program itself: started as a player, it reports what it finds (its command
// line, its folder's files, whether its macro file holds the macro it is asked to play) and ends
// before any test runs.
#include "../support/dialog_controls.h"
#include "../support/macro_rows.h"
#include "playback/ExportedExecutable.h"
#include "store/MacroFile.h"
#include "system/CommandLine.h"
#include "system/ExportWin32.h"
#include "system/HandlesWin32.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace tessaly {
namespace {

namespace fs = std::filesystem;
using test::KeystrokeRow;
using test::ReadBytes;

// Set for a started player: the folder its report goes to.
constexpr char kReportFolderVariable[] = "TESSALY_TEST_PLAYER_REPORTS";
// Set when players are to wait for each other: the base name of the barrier's objects.
constexpr char kBarrierVariable[] = "TESSALY_TEST_PLAYER_BARRIER";
// Differs from the 1 that the failing starts below return, so an exit code of 42 shows that the
// player itself ran and that its code was passed on.
constexpr DWORD kPlayerExitCode = 42;
// Bounds both sides of the barrier: a player waiting for the go and the test waiting for each
// arrival. If one side never turns up, the other goes on after 30 seconds instead of hanging.
constexpr DWORD kPlayerPatienceMs = 30000;

// An unset, an empty and a too long variable all give an empty string. When the buffer is too
// small the call returns the size it needs, terminator included: 259 characters fit and return
// 259, while 260 return 261, which fails the length check.
std::string EnvironmentValue(const char* name) {
    char value[MAX_PATH] = {};
    const DWORD length = ::GetEnvironmentVariableA(name, value, sizeof value);
    return length > 0 && length < sizeof value ? std::string(value, length) : std::string();
}

// Both processes build the object names through these two functions, so the player opens exactly
// the objects the test created.
std::string ArrivedName(const std::string& barrier) {
    return barrier + "-arrived";
}
std::string GoName(const std::string& barrier) {
    return barrier + "-go";
}

// ---- The player -------------------------------------------------------------------------------

void WritePlayerReport(const std::string& reportFolder) {
    // Parsed from the process's real command line, so the quoting done by the start is put to the
    // test as well.
    const StartRequest start = ParseStartRequest(SplitCommandLine(::GetCommandLineA()));
    MacroCollection macros;
    // The order matters: both optionals must be set before they are dereferenced, and the lookup
    // needs the loaded collection. A failure at any step is reported as found 0.
    const bool found = start.fileName && start.runTrigger &&
                       LoadMacroFile(*start.fileName, macros).status == LoadStatus::Loaded &&
                       macros.FindByTrigger(*start.runTrigger).has_value();
    // The process id keeps two players that run at once from writing to the same report.
    std::ofstream report(reportFolder + "\\" + std::to_string(::GetCurrentProcessId()) + ".txt");
    report << "command\t" << ::GetCommandLineA() << "\n";
    report << "folder\t" << fs::current_path().string() << "\n";
    report << "found\t" << (found ? 1 : 0) << "\n";
    // The listing has to be made while the player runs, because the folder is expected to be gone
    // once the start has returned.
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::current_path())) {
        report << "file\t" << entry.path().filename().string() << "\t" << entry.file_size() << "\n";
    }
}

// Tells the test it runs, then waits until the test has seen every player running.
void MeetOtherPlayers(const std::string& barrier) {
    // Each side asks only for the access it uses: modify to release the semaphore, synchronize to
    // wait for the event.
    const UniqueHandle arrived(
        ::OpenSemaphoreA(SEMAPHORE_MODIFY_STATE, FALSE, ArrivedName(barrier).c_str()));
    const UniqueHandle go(::OpenEventA(SYNCHRONIZE, FALSE, GoName(barrier).c_str()));
    // If either object cannot be opened, the player goes on without waiting and still writes its
    // report.
    if (arrived && go) {
        ::ReleaseSemaphore(arrived.get(), 1, nullptr);
        ::WaitForSingleObject(go.get(), kPlayerPatienceMs);
    }
}

// Returns false in an ordinary test run. In a player it does not return at all, since the process
// exits with the report written.
bool PlayIfStartedAsPlayer() {
    const std::string reportFolder = EnvironmentValue(kReportFolderVariable);
    if (reportFolder.empty()) {
        return false;
    }
    const std::string barrier = EnvironmentValue(kBarrierVariable);
    if (!barrier.empty()) {
        MeetOtherPlayers(barrier);
    }
    // Reporting comes after the meeting, so when two players run, each looks into its folder while
    // the other one is up too.
    WritePlayerReport(reportFolder);
    ::ExitProcess(kPlayerExitCode);
}

// Initializing this namespace-level constant runs the check before main starts, which is what ends
// a player before the test framework gets to run. Nothing reads the value.
[[maybe_unused]] const bool kStartedAsPlayer = PlayIfStartedAsPlayer();

// ---- The test's side --------------------------------------------------------------------------

struct PlayerReport {
    std::string command;
    std::string folder;
    bool found = false;
    std::map<std::string, uintmax_t> files; // name and size
};

// Reports come in whatever order the directory lists them, so a caller must not tie an index to a
// particular player.
std::vector<PlayerReport> ReadReports(const fs::path& folder) {
    std::vector<PlayerReport> reports;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        PlayerReport report;
        std::ifstream in(entry.path());
        for (std::string line; std::getline(in, line);) {
            // Fields are split at tabs, as values may hold spaces: a file line with a name and 812
            // gives the key, the name and then the size 812. Only file lines have a third field.
            std::istringstream fields(line);
            std::string key, value, size;
            std::getline(fields, key, '\t');
            std::getline(fields, value, '\t');
            if (key == "command") {
                report.command = value;
            } else if (key == "folder") {
                report.folder = value;
            } else if (key == "found") {
                report.found = value == "1";
            } else if (key == "file" && std::getline(fields, size)) {
                report.files[value] = std::stoull(size);
            }
        }
        reports.push_back(std::move(report));
    }
    return reports;
}

// The names and contents of a folder's files.
std::map<std::string, std::string> Contents(const fs::path& folder) {
    std::map<std::string, std::string> contents;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        // A subfolder is entered by name without looking inside, so an unpack folder left behind
        // shows up as an extra entry when two snapshots are compared.
        contents[entry.path().filename().string()] =
            entry.is_regular_file() ? ReadBytes(entry.path().string()) : "<folder>";
    }
    return contents;
}

// Binary mode keeps line feeds as they are, so the sizes and bytes compared later match what was
// passed in.
void WriteFile(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

std::string OwnPath() {
    char path[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, path, sizeof path);
    return path;
}

// The message boxes a start on this thread showed, each answered with OK once.
thread_local std::string boxesShown;
// The timer can fire again before an answered box has closed. Remembering its window keeps its
// text from being recorded twice. Both lists are per thread because two starts may run side by
// side.
thread_local std::vector<HWND> boxesAnswered;

// Runs for each top-level window of the thread and acts on visible dialogs, whose window class is
// #32770. The click is posted, not sent, so the box handles it in its own message loop after this
// callback has returned.
BOOL CALLBACK AnswerBox(HWND window, LPARAM) {
    char className[16] = {};
    ::GetClassNameA(window, className, sizeof className);
    if (::IsWindowVisible(window) && std::string_view(className) == "#32770" &&
        std::ranges::find(boxesAnswered, window) == boxesAnswered.end()) {
        boxesAnswered.push_back(window);
        char caption[64] = {};
        ::GetWindowTextA(window, caption, sizeof caption);
        boxesShown += std::string(caption) + ": " + test::MessageBoxText(window) + "\n";
        ::PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    }
    // TRUE continues the enumeration, so further boxes are answered in the same pass.
    return TRUE;
}

// Called when a message loop on the starting thread dispatches the timer, which the loop inside a
// message box does. That is how a box gets answered while the start is blocked in it.
void CALLBACK AnswerBoxesOfThisThread(HWND, UINT, UINT_PTR, DWORD) {
    ::EnumThreadWindows(::GetCurrentThreadId(), AnswerBox, 0);
}

struct StartOutcome {
    int exitCode = 0;
    std::string boxes; // "caption: text" and a line feed for each box shown
};

// A start whose message boxes are answered as they appear, so that one a fault shows fails the
// test instead of waiting for a click.
StartOutcome Start(const std::string& exported) {
    // Without a window the timer belongs to the calling thread and gets a new id, which is needed
    // to stop it. Start must therefore set and kill it on the same thread.
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 100, AnswerBoxesOfThisThread);
    StartOutcome outcome;
    outcome.exitCode = RunExportedExecutable(exported);
    ::KillTimer(nullptr, timer);
    // Emptying the record here keeps one start's boxes out of the next start's outcome on the same
    // thread.
    outcome.boxes = std::exchange(boxesShown, {});
    // Windows may reuse a window handle, so a stale entry could make a later box go unanswered.
    boxesAnswered.clear();
    return outcome;
}

// A program folder of stand-ins, whose second library is missing, and a temporary folder of the
// test's own: it holds files of the names a player unpacks, which a start must leave alone.
class ExportedExecutable : public ::testing::Test {
  protected:
    void SetUp() override {
        // Worked out before TMP is redirected below, as the temporary path depends on that
        // variable. The process id separates test programs running at once, and the removal clears
        // what an earlier run with the same id left.
        root_ = fs::temp_directory_path() /
                ("tessaly-export-" + std::to_string(::GetCurrentProcessId()));
        fs::remove_all(root_);
        fs::create_directories(programFolder_ = root_ / "program");
        fs::create_directories(temp_ = root_ / "temp");
        fs::create_directories(reports_ = root_ / "reports");
        // Enough for checking copied bytes, but not an image Windows can start, which the failing
        // start test relies on.
        WriteFile(programFolder_ / "tessaly.exe", "MZ stand-in program image");
        for (size_t i = 0; i < kExportedLibraryCount; ++i) {
            // The library at index 1 gets no file, and its expected contents are empty.
            libraries_[i] = i == 1 ? "" : "bytes of " + std::string(kExportedLibraryNames[i]);
            if (i != 1) {
                WriteFile(programFolder_ / kExportedLibraryNames[i], libraries_[i]);
            }
        }
        for (const std::string_view name : {kPlayerFileName, kUnpackedMacroFileName}) {
            WriteFile(temp_ / name, "the user's own " + std::string(name));
        }
        const std::string tmp = EnvironmentValue("TMP");
        if (!tmp.empty()) {
            savedTmp_ = tmp;
        }
        ::SetEnvironmentVariableA("TMP", (temp_.string() + "\\").c_str());
    }
    void TearDown() override {
        ::SetEnvironmentVariableA("TMP", savedTmp_ ? savedTmp_->c_str() : nullptr);
        ::SetEnvironmentVariableA(kReportFolderVariable, nullptr);
        // With an error code the removal does not throw, so a file still in use cannot fail the
        // teardown.
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    // Returns the target path even if the export fails; the failure is recorded and the test
    // continues.
    std::string Export(const std::string& program, std::string_view macroData,
                       std::string_view name = "Play.exe") {
        const std::string target = (root_ / name).string();
        EXPECT_TRUE(
            ExportMacroExecutable(program, programFolder_.string() + "\\", target, macroData));
        return target;
    }

    // An export whose player is this test program, reporting to the reports folder.
    std::string ExportPlayable(std::string_view macroData) {
        ::SetEnvironmentVariableA(kReportFolderVariable, reports_.string().c_str());
        // The report variable stays set until teardown, so that the player started later inherits
        // it.
        return Export(OwnPath(), macroData);
    }

    // What every player must have found in its folder.
    std::map<std::string, uintmax_t> ExpectedUnpackedFiles(std::string_view macroData) const {
        std::map<std::string, uintmax_t> files = {
            {std::string(kPlayerFileName), fs::file_size(OwnPath())},
            {std::string(kUnpackedMacroFileName), macroData.size()}};
        // The missing library counts too: the player must find it as a file of size 0.
        for (size_t i = 0; i < kExportedLibraryCount; ++i) {
            files[std::string(kExportedLibraryNames[i])] = libraries_[i].size();
        }
        return files;
    }

    fs::path root_, programFolder_, temp_, reports_;
    std::array<std::string, kExportedLibraryCount> libraries_;
    // Empty when TMP was not set, in which case teardown removes the variable instead of restoring
    // a value.
    std::optional<std::string> savedTmp_;
};

TEST_F(ExportedExecutable, ExportReplacesTheTargetWithProgramLibrariesMacroAndTrailer) {
    // The old target is filled so that an export which kept bytes past its own end would leave x
    // characters where the trailer is looked for.
    WriteFile(root_ / "Play.exe", std::string(5000, 'x'));
    const std::string macro = ExportedMacroData(KeystrokeRow("Ctrl + F5", "Play"));
    const std::string bytes = ReadBytes(Export((programFolder_ / "tessaly.exe").string(), macro));

    // Must stop the test here, because the subtraction below would wrap around for a shorter file.
    ASSERT_GE(bytes.size(), kTrailerSize);
    const ExportLayoutResult result =
        ExportLayoutOf(bytes.size(), std::string_view(bytes).substr(bytes.size() - kTrailerSize));
    ASSERT_EQ(result.fault, ExportFault::None);
    const auto piece = [&bytes](ByteRange range) {
        return bytes.substr(range.begin, range.Size());
    };
    EXPECT_EQ(piece(result.layout.program), "MZ stand-in program image");
    for (size_t i = 0; i < kExportedLibraryCount; ++i) {
        SCOPED_TRACE(kExportedLibraryNames[i]);
        EXPECT_EQ(piece(result.layout.libraries[i]), libraries_[i]);
    }
    // A library of no bytes takes no room, so the next one begins at the same offset.
    EXPECT_EQ(result.layout.libraries[1].begin, result.layout.libraries[2].begin);
    EXPECT_EQ(piece(result.layout.macro), macro);
}

TEST_F(ExportedExecutable, ExportThatCannotWriteReportsFailure) {
    const std::string program = (programFolder_ / "tessaly.exe").string();
    const struct {
        std::string_view name;
        std::string program;
        fs::path target;
    } cases[] = {
        {"program file missing", (programFolder_ / "gone.exe").string(), root_ / "Play.exe"},
        {"target folder missing", program, root_ / "no such folder" / "Play.exe"},
        {"target is a folder", program, programFolder_},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(ExportMacroExecutable(c.program, programFolder_.string() + "\\",
                                           c.target.string(), "macro"));
    }
    // Only the first case aims at this path, so this checks that a missing program leaves no
    // target behind.
    EXPECT_FALSE(fs::exists(root_ / "Play.exe"));
}

TEST_F(ExportedExecutable, StartUnpacksPlaysTheMacroAndRemovesOnlyItsOwnFiles) {
    const std::string macro = ExportedMacroData(KeystrokeRow("Ctrl + F5", "Play"));
    const std::string exported = ExportPlayable(macro);
    const auto tempBefore = Contents(temp_);

    const StartOutcome outcome = Start(exported);
    EXPECT_EQ(outcome.boxes, "");
    EXPECT_EQ(outcome.exitCode, static_cast<int>(kPlayerExitCode));

    const std::vector<PlayerReport> reports = ReadReports(reports_);
    ASSERT_EQ(reports.size(), 1u);
    const PlayerReport& report = reports[0];
    EXPECT_EQ(fs::path(report.folder).parent_path(), temp_);
    EXPECT_TRUE(fs::path(report.folder).filename().string().starts_with("Tessaly-"));
    // The trigger follows -r directly and is quoted because it holds spaces; the macro file's full
    // path comes last.
    EXPECT_EQ(report.command, report.folder + "\\vandriskoruntime.exe -r\"Ctrl + F5\" \"" +
                                  report.folder + "\\tmp.tsy\"");
    EXPECT_TRUE(report.found);
    EXPECT_EQ(report.files, ExpectedUnpackedFiles(macro));
    EXPECT_EQ(Contents(temp_), tempBefore);
}

TEST_F(ExportedExecutable, TwoStartsAtOnceUnpackIntoFoldersOfTheirOwn) {
    const std::string macro = ExportedMacroData(KeystrokeRow("Untitled - Notepad", "Twice"));
    const std::string exported = ExportPlayable(macro);
    const auto tempBefore = Contents(temp_);
    const std::string barrier = "tessaly-export-test-" + std::to_string(::GetCurrentProcessId());
    // Starts at 0 and counts one arrival per player, up to 2.
    const UniqueHandle arrived(::CreateSemaphoreA(nullptr, 0, 2, ArrivedName(barrier).c_str()));
    // Manual reset, so a single SetEvent lets both players go; an automatic one would release just
    // one of them.
    const UniqueHandle go(::CreateEventA(nullptr, TRUE, FALSE, GoName(barrier).c_str()));
    // Checked before the threads exist: a fatal assertion returns from the test, and destroying a
    // thread that is not joined would end the program.
    ASSERT_TRUE(arrived && go);
    ::SetEnvironmentVariableA(kBarrierVariable, barrier.c_str());

    StartOutcome outcomes[2];
    std::thread first([&] { outcomes[0] = Start(exported); });
    std::thread second([&] { outcomes[1] = Start(exported); });
    // Both players run at the same time before either may end.
    const bool firstArrived = ::WaitForSingleObject(arrived.get(), kPlayerPatienceMs) == 0;
    // Each wait takes one arrival. Should one time out, the event is still set, so the players can
    // end and the joins return; the result is judged afterwards.
    const bool secondArrived = ::WaitForSingleObject(arrived.get(), kPlayerPatienceMs) == 0;
    ::SetEvent(go.get());
    first.join();
    second.join();
    ::SetEnvironmentVariableA(kBarrierVariable, nullptr);

    EXPECT_TRUE(firstArrived && secondArrived);
    for (const StartOutcome& outcome : outcomes) {
        EXPECT_EQ(outcome.boxes, "");
        EXPECT_EQ(outcome.exitCode, static_cast<int>(kPlayerExitCode));
    }
    const std::vector<PlayerReport> reports = ReadReports(reports_);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_NE(reports[0].folder, reports[1].folder);
    for (const PlayerReport& report : reports) {
        SCOPED_TRACE(report.folder);
        EXPECT_TRUE(report.found);
        EXPECT_EQ(report.files, ExpectedUnpackedFiles(macro));
    }
    EXPECT_EQ(Contents(temp_), tempBefore);
}

TEST_F(ExportedExecutable, PlayerThatCannotStartIsReportedWithItsCommandLineAndRemoved) {
    const std::string exported =
        Export((programFolder_ / "tessaly.exe").string(),
               ExportedMacroData(KeystrokeRow("Ctrl + F5", "Play")), "Broken.exe");
    const auto tempBefore = Contents(temp_);

    const StartOutcome outcome = Start(exported);

    EXPECT_EQ(outcome.exitCode, 1);
    // The system's text for the error, then the command line in parentheses.
    const std::string opening = " (" + temp_.string() + "\\Tessaly-";
    const size_t open = outcome.boxes.find(opening);
    ASSERT_NE(open, std::string::npos) << outcome.boxes;
    EXPECT_TRUE(outcome.boxes.starts_with("Tessaly: ")) << outcome.boxes;
    // The caption and its separator take 9 characters, so an opening found beyond 9 means there is
    // some error text in between.
    EXPECT_GT(open, std::string_view("Tessaly: ").size()) << outcome.boxes;
    ASSERT_TRUE(outcome.boxes.ends_with("\\tmp.tsy\")\n")) << outcome.boxes;
    // Drops the space and parenthesis in front and the parenthesis and line feed behind. In
    // "Tessaly: no (abc)\n", open is 11 and the size 18, so 3 characters are taken from 13: abc.
    const std::string commandLine = outcome.boxes.substr(open + 2, outcome.boxes.size() - open - 4);
    const StartRequest start = ParseStartRequest(SplitCommandLine(commandLine));
    EXPECT_EQ(start.kind, StartKind::Runtime);
    EXPECT_EQ(start.runTrigger, "Ctrl + F5");
    EXPECT_EQ(Contents(temp_), tempBefore);
}

TEST_F(ExportedExecutable, DamagedFileIsReportedAndWritesNothing) {
    const std::string exported =
        Export((programFolder_ / "tessaly.exe").string(),
               ExportedMacroData(KeystrokeRow("Ctrl + F5", "Play")), "Damaged.exe");
    // Cut short, the end holds text of the macro where the offsets were.
    fs::resize_file(exported, fs::file_size(exported) - 5);
    const auto tempBefore = Contents(temp_);

    const StartOutcome outcome = Start(exported);

    EXPECT_EQ(outcome.exitCode, 1);
    // Read as an offset, that text gives a number beyond the data, hence this particular fault.
    EXPECT_EQ(outcome.boxes,
              "Tessaly: " + DamagedExportMessage(ExportFault::OffsetPastData, exported) + "\n");
    EXPECT_EQ(Contents(temp_), tempBefore);
}

} // namespace
} // namespace tessaly
