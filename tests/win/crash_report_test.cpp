// The exception reporter of the process: its registration, the filter over nested records, and a
// real crash in a child program whose report is read from the test-mode file.
#include "crash/ExceptionReporterWin32.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace tessaly {
namespace {

constexpr std::string_view kAccessViolationText =
    "The thread tried to read from or write to a virtual address for which it does not have the "
    "appropriate access.  Exception Occured At '0x";

// Notes what it would show instead of showing it.
class RecordingReporter : public CExceptionReporter {
  public:
    void Show(const std::string& text) override { shown.push_back(text); }
    std::vector<std::string> shown;
};

EXCEPTION_RECORD MakeRecord(DWORD code, DWORD flags, void* address) {
    EXCEPTION_RECORD record{};
    record.ExceptionCode = code;
    record.ExceptionFlags = flags;
    record.ExceptionAddress = address;
    return record;
}

LONG RunFilter(EXCEPTION_RECORD& record) {
    CONTEXT context{};
    EXCEPTION_POINTERS pointers{&record, &context};
    return CExceptionReporter::Filter(&pointers);
}

TEST(CrashReporter, FilterReportsNestedRecordsUntilOneEndsTheProcess) {
    RecordingReporter reporter;

    // Innermost: a write to 0, which ends the process; nothing past it is reported.
    EXCEPTION_RECORD beyond = MakeRecord(EXCEPTION_BREAKPOINT, 0, nullptr);
    EXCEPTION_RECORD violation = MakeRecord(EXCEPTION_ACCESS_VIOLATION, 0, (void*)0x401000);
    violation.NumberParameters = 2;
    violation.ExceptionInformation[0] = 1;
    violation.ExceptionInformation[1] = 0;
    violation.ExceptionRecord = &beyond;
    EXCEPTION_RECORD stackOverflow = MakeRecord(0xC00000FD, 0, nullptr);
    stackOverflow.ExceptionRecord = &violation;
    EXCEPTION_RECORD divide = MakeRecord(EXCEPTION_INT_DIVIDE_BY_ZERO, 0, (void*)0x140002b10);
    divide.ExceptionRecord = &stackOverflow;

    EXPECT_EQ(RunFilter(divide), EXCEPTION_EXECUTE_HANDLER);
    const std::vector<std::string> expected = {
        "Exception Occured At '0x140002b10', Num Elements in generic exception data array=0, "
        "The thread tried to divide an integer value by an integer divisor of zero.",
        "Exception -1073741571 occured",
        std::string(kAccessViolationText) +
            "401000', Num Elements in generic exception data array=2, Write Error! The "
            "inaccessible data is at address '0x0'.",
    };
    EXPECT_EQ(reporter.shown, expected);

    // A continuable exception alone is handed on to the system.
    reporter.shown.clear();
    EXPECT_EQ(RunFilter(beyond), EXCEPTION_CONTINUE_SEARCH);
    EXPECT_EQ(reporter.shown.size(), 1u);
}

TEST(CrashReporter, OneReporterPerProcessAndTheFilterStaysSet) {
    EXCEPTION_RECORD breakpoint =
        MakeRecord(EXCEPTION_BREAKPOINT, EXCEPTION_NONCONTINUABLE, nullptr);
    std::optional<RecordingReporter> first(std::in_place);
    std::optional<RecordingReporter> second(std::in_place);
    EXPECT_EQ(RunFilter(breakpoint), EXCEPTION_EXECUTE_HANDLER);
    EXPECT_TRUE(first->shown.empty());
    EXPECT_EQ(second->shown.size(), 1u);

    // The end of a replaced reporter leaves the one that replaced it in charge.
    first.reset();
    EXPECT_EQ(RunFilter(breakpoint), EXCEPTION_EXECUTE_HANDLER);
    EXPECT_EQ(second->shown.size(), 2u);

    second.reset();
    EXPECT_EQ(RunFilter(breakpoint), EXCEPTION_CONTINUE_SEARCH);

    // Without a reporter the process's filter stays in place.
    const LPTOP_LEVEL_EXCEPTION_FILTER current = ::SetUnhandledExceptionFilter(nullptr);
    EXPECT_EQ(current, &CExceptionReporter::Filter);
    ::SetUnhandledExceptionFilter(current);
}

// A real write to address 0 in a child program: the report lands in the test-mode file, and the
// process ends with the fault's status instead of running on.
TEST(CrashReporter, ChildWritingToAddressZeroLeavesItsReportAndFails) {
    char directory[MAX_PATH];
    ASSERT_NE(::GetTempPathA(sizeof directory, directory), 0u);
    char reportFile[MAX_PATH];
    ASSERT_NE(::GetTempFileNameA(directory, "tcr", 0, reportFile), 0u);

    ASSERT_TRUE(::SetEnvironmentVariableA(kCrashReportFileVariable, reportFile));
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    const BOOL started = ::CreateProcessA(TESSALY_CRASH_CHILD, nullptr, nullptr, nullptr, FALSE, 0,
                                          nullptr, nullptr, &startup, &process);
    ::SetEnvironmentVariableA(kCrashReportFileVariable, nullptr);
    ASSERT_TRUE(started) << "cannot start " << TESSALY_CRASH_CHILD << ": " << ::GetLastError();

    EXPECT_EQ(::WaitForSingleObject(process.hProcess, 60000), WAIT_OBJECT_0);
    DWORD exitCode = 0;
    ::GetExitCodeProcess(process.hProcess, &exitCode);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    // Ended by the reporter's answer, with the fault as the process's status.
    EXPECT_EQ(exitCode, static_cast<DWORD>(EXCEPTION_ACCESS_VIOLATION));

    std::ifstream in(reportFile, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    in.close();
    ::DeleteFileA(reportFile);
    const std::string report = content.str();
    const std::string ending = "', Num Elements in generic exception data array=2, Write Error! "
                               "The inaccessible data is at address '0x0'.\r\n";
    EXPECT_TRUE(report.starts_with(kAccessViolationText)) << report;
    EXPECT_TRUE(report.ends_with(ending)) << report;
    // One report: the faulting address in hexadecimal between the two parts, nothing more.
    ASSERT_GT(report.size(), kAccessViolationText.size() + ending.size()) << report;
    const std::string address = report.substr(
        kAccessViolationText.size(), report.size() - kAccessViolationText.size() - ending.size());
    EXPECT_EQ(address.find_first_not_of("0123456789abcdef"), std::string::npos) << report;
}

} // namespace
} // namespace tessaly
