// The texts and the decision of the report shown for an exception that escaped every handler.
// Portable: the Win32 filter converts the platform's exception record into ExceptionRecordInfo.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tessaly {

// Exception codes by their published names.
inline constexpr uint32_t kExceptionAccessViolation = 0xC0000005;
inline constexpr uint32_t kExceptionInPageError = 0xC0000006;
inline constexpr uint32_t kExceptionDatatypeMisalignment = 0x80000002;
inline constexpr uint32_t kExceptionBreakpoint = 0x80000003;
inline constexpr uint32_t kExceptionSingleStep = 0x80000004;
inline constexpr uint32_t kExceptionArrayBoundsExceeded = 0xC000008C;
inline constexpr uint32_t kExceptionFltDenormalOperand = 0xC000008D;
inline constexpr uint32_t kExceptionFltDivideByZero = 0xC000008E;
inline constexpr uint32_t kExceptionFltInexactResult = 0xC000008F;
inline constexpr uint32_t kExceptionFltInvalidOperation = 0xC0000090;
inline constexpr uint32_t kExceptionFltOverflow = 0xC0000091;
inline constexpr uint32_t kExceptionFltStackCheck = 0xC0000092;
inline constexpr uint32_t kExceptionFltUnderflow = 0xC0000093;
inline constexpr uint32_t kExceptionIntDivideByZero = 0xC0000094;
inline constexpr uint32_t kExceptionIntOverflow = 0xC0000095;
inline constexpr uint32_t kExceptionPrivInstruction = 0xC0000096;

// The record flag of an exception that cannot be continued.
inline constexpr uint32_t kExceptionNoncontinuable = 1;

// The filter's answers: end the process here, or hand the exception on to the system.
inline constexpr int kExceptionExecuteHandler = 1;
inline constexpr int kExceptionContinueSearch = 0;

// One exception record, as much of it as the report uses.
struct ExceptionRecordInfo {
    uint32_t code = 0;
    uint32_t flags = 0;
    uint64_t address = 0;          // where the fault happened
    uint32_t numberParameters = 0; // entries of the platform's generic parameter array
    // For an access violation: 1 for a write (otherwise a read), then the inaccessible address.
    std::array<uint64_t, 2> parameters{};
    const ExceptionRecordInfo* nested = nullptr; // the record this one was raised while handling
};

// The description of a known exception code; empty for a code the table does not know.
std::string_view ExceptionDescription(uint32_t code);

// The report of a record whose code has a description.
std::string FormatExceptionReport(const ExceptionRecordInfo& record);

// The report of a code the table does not know.
std::string FormatUnknownExceptionReport(uint32_t code);

// Whether the report ends the process (kExceptionExecuteHandler) or hands the exception on:
// an access violation always ends it, and so does an exception that cannot be continued.
int ExceptionReportResult(const ExceptionRecordInfo& record);

// Reports a record and then the records nested in it, outermost first, until a report ends the
// process; gives the last report's result, or kExceptionContinueSearch without a record.
// `nestedOf` gives the next record (or null), so the filter can walk the platform's own records
// without copying the chain.
template <class Record, class NestedOf, class ReportRecord>
int ReportExceptionChain(const Record* record, NestedOf nestedOf, ReportRecord report) {
    int result = kExceptionContinueSearch;
    for (; record != nullptr; record = nestedOf(*record)) {
        result = report(*record);
        if (result == kExceptionExecuteHandler) {
            break;
        }
    }
    return result;
}

template <class ReportRecord>
int ReportExceptionChain(const ExceptionRecordInfo* record, ReportRecord report) {
    return ReportExceptionChain(
        record, [](const ExceptionRecordInfo& info) { return info.nested; }, report);
}

} // namespace tessaly
