// The report of an exception that escaped every handler, through the process's unhandled-exception
// filter. The application object holds one reporter from before its first window to its end.
#pragma once

#include "ExceptionReport.h"

#include <windows.h>

#include <string>

namespace tessaly {

// Test mode: when this environment variable names a file, Show appends each report to that file
// (one report a line) instead of showing a message box nobody could click. The Wine tests read a
// crashing child's report this way.
inline constexpr char kCrashReportFileVariable[] = "TESSALY_CRASH_REPORT_FILE";

class CExceptionReporter {
  public:
    // Becomes the reporter of this process, in place of any earlier one, and sets the filter.
    CExceptionReporter();
    // Gives up the registration; the filter stays set and reports nothing without a reporter.
    virtual ~CExceptionReporter();
    CExceptionReporter(const CExceptionReporter&) = delete;
    CExceptionReporter& operator=(const CExceptionReporter&) = delete;

    // The report of a code the description table does not know.
    virtual void ReportUnknown(const ExceptionRecordInfo& record);
    // Shows one report: a system-modal error box without owner.
    virtual void Show(const std::string& text);
    // Builds and shows the report of one record; kExceptionExecuteHandler ends the process here.
    virtual int Report(const ExceptionRecordInfo& record);

    // The process's unhandled-exception filter: reports the record and its nested records through
    // the registered reporter; hands the exception on when no reporter is registered.
    static LONG WINAPI Filter(EXCEPTION_POINTERS* pointers);
};

} // namespace tessaly
