// The texts of the unhandled-exception report, its decision, and the walk over nested records.
#include "crash/ExceptionReport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessaly {
namespace {

// For these codes the place comes first and the meaning last. The address is written in lower-case
// hexadecimal without leading zeros, and the parameter count comes from the record: 0 while it is
// left unset, 3 once it is set below.
TEST(CrashReportText, KnownCodesShowTheAddressPartThenTheDescription) {
    ExceptionRecordInfo record;
    record.code = kExceptionIntDivideByZero;
    record.address = 0x140001a2f;
    EXPECT_EQ(FormatExceptionReport(record),
              "Exception Occured At '0x140001a2f', Num Elements in generic exception data "
              "array=0, The thread tried to divide an integer value by an integer divisor of "
              "zero.");

    // The same record is used again, so each field that matters to the second text has to be set
    // anew.
    record.code = kExceptionDatatypeMisalignment;
    record.address = 0x7ffe0000deadbeef; // the full 64-bit address, no truncation
    record.numberParameters = 3;
    EXPECT_EQ(FormatExceptionReport(record),
              "Exception Occured At '0x7ffe0000deadbeef', Num Elements in generic exception data "
              "array=3, The thread tried to read or write data that is misaligned on hardware "
              "that does not provide alignment.  For example 16-bit values must be aligned on "
              "2-byte boundaries; 32-bit values on 4-byte boundaries, and so on.");
}

// An access violation turns the order round: the description leads, the address follows, and a
// last sentence tells the kind of access and the address that could not be reached.
TEST(CrashReportText, AccessViolationLeadsWithItsDescriptionAndNamesTheAccess) {
    struct Case {
        const char* name;
        uint64_t address;
        uint64_t access;
        // The address that was touched, as opposed to the address of the instruction that touched
        // it. In the first row the code at 0x401000 writes to 0, and the text has to show both
        // without mixing them up.
        uint64_t target;
        const char* expected;
    };
    const Case cases[] = {
        {"write to 0", 0x401000, 1, 0,
         "The thread tried to read from or write to a virtual address for which it does not have "
         "the appropriate access.  Exception Occured At '0x401000', Num Elements in generic "
         "exception data array=2, Write Error! The inaccessible data is at address '0x0'."},
        {"read", 0x7ff6a1b2c3d4, 0, 0xfffffffffffffff8,
         "The thread tried to read from or write to a virtual address for which it does not have "
         "the appropriate access.  Exception Occured At '0x7ff6a1b2c3d4', Num Elements in "
         "generic exception data array=2, Read Error! The inaccessible data is at address "
         "'0xfffffffffffffff8'."},
        // Only 1 means a write; the execute-prevention value 8 reads as a read.
        {"execute", 0xabc, 8, 0xabc,
         "The thread tried to read from or write to a virtual address for which it does not have "
         "the appropriate access.  Exception Occured At '0xabc', Num Elements in generic "
         "exception data array=2, Read Error! The inaccessible data is at address '0xabc'."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExceptionRecordInfo record;
        record.code = kExceptionAccessViolation;
        record.address = c.address;
        record.numberParameters = 2;
        // The order is fixed: the kind of access comes first, the target second. Swapping them
        // would turn the first row's write to 0 into a read at 0x1.
        record.parameters = {c.access, c.target};
        EXPECT_EQ(FormatExceptionReport(record), c.expected);
    }
}

// The texts are compared letter for letter, spelling and double spaces included, so a change to a
// description has to be made here as well. A code without a description gives an empty text and
// not a failure.
TEST(CrashReportText, DescriptionsKeepTheirWording) {
    const std::pair<uint32_t, std::string_view> cases[] = {
        {0x80000003, "A breakpoint was encountered."},
        {0xC0000006, "In page error.  (This error is not documented in the SDK manuals.)"},
        {0xC000008F, "The result of a floating point operation cannot be represented exactly as a "
                     "decmial fraction."},
        {0xC0000091, "The exponent of a floating point operation is greater than the magnitude "
                     "allowed by the correspinding type."},
        {0xC000008D, "One of the operands in a floating-point operation is denormal.  A denormal "
                     "value is one that is too small to represent as a standard floating point "
                     "value."},
        {0xC0000096, "The thread tried to execute an instruction whose operation is not allowed "
                     "in the current machine mode."},
        {0xC00000FD, ""}, // stack overflow has no description
        {0x00000000, ""},
    };
    for (const auto& [code, description] : cases) {
        SCOPED_TRACE(code);
        EXPECT_EQ(ExceptionDescription(code), description);
    }
    // For these codes it is enough that some description exists; their exact words are not pinned
    // here.
    const uint32_t described[] = {0xC0000005, 0x80000002, 0x80000004, 0xC000008C, 0xC000008E,
                                  0xC0000090, 0xC0000092, 0xC0000093, 0xC0000094, 0xC0000095};
    for (uint32_t code : described) {
        SCOPED_TRACE(code);
        EXPECT_FALSE(ExceptionDescription(code).empty());
    }
}

// The code is shown as a signed 32-bit number. 0xC00000FD is 3221225725, and less 4294967296 that
// gives -1073741571. 0x40010006 has its top bit clear, so it stays positive.
TEST(CrashReportText, UnknownCodesShowTheSignedCodeOnly) {
    EXPECT_EQ(FormatUnknownExceptionReport(0xC00000FD), "Exception -1073741571 occured");
    EXPECT_EQ(FormatUnknownExceptionReport(0xE06D7363), "Exception -529697949 occured");
    EXPECT_EQ(FormatUnknownExceptionReport(0x40010006), "Exception 1073807366 occured");
}

// The answer is one of two values: execute the handler, which ends the process, or continue the
// search, which hands the exception on. An access violation ends the process whatever its flags;
// another code does so only when its flags are exactly 1. The value 0x11 holds that bit too and is
// still handed on, so the flags are compared as a whole and not masked.
TEST(CrashReportDecision, AccessViolationsAndNoncontinuableExceptionsEndTheProcess) {
    struct Case {
        uint32_t code;
        uint32_t flags;
        int expected;
    };
    const Case cases[] = {
        {kExceptionAccessViolation, 0, kExceptionExecuteHandler},
        {kExceptionAccessViolation, 1, kExceptionExecuteHandler},
        {kExceptionIntDivideByZero, 0, kExceptionContinueSearch},
        {kExceptionIntDivideByZero, 1, kExceptionExecuteHandler},
        {0xC00000FD, 1, kExceptionExecuteHandler},
        {0xC00000FD, 0, kExceptionContinueSearch},
        // Only the non-continuable flag alone counts, as the record carries it.
        {kExceptionBreakpoint, 0x11, kExceptionContinueSearch},
        {kExceptionBreakpoint, 0x10, kExceptionContinueSearch},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.code << " flags " << c.flags);
        ExceptionRecordInfo record;
        record.code = c.code;
        record.flags = c.flags;
        EXPECT_EQ(ExceptionReportResult(record), c.expected);
    }
}

// A chain of records, outermost first; the fake report answers from the table and notes each call.
TEST(CrashReportChain, ReportsNestedRecordsUntilOneEndsTheProcess) {
    struct Case {
        const char* name;
        // The numbers are the handler results themselves: 0 continues the search, 1 executes the
        // handler.
        std::vector<int> answers; // what the report answers for each record, outermost first
        // The walk stops at the first 1, so this can be less than the number of records: for 0, 1,
        // 0 the third record is never reported.
        size_t expectedCalls;
        int expectedResult;
    };
    const Case cases[] = {
        {"no record", {}, 0, kExceptionContinueSearch},
        {"single, handed on", {0}, 1, kExceptionContinueSearch},
        {"single, ends", {1}, 1, kExceptionExecuteHandler},
        {"outer handed on, inner ends", {0, 1, 0}, 2, kExceptionExecuteHandler},
        {"outer ends", {1, 0}, 1, kExceptionExecuteHandler},
        {"none ends", {0, 0, 0}, 3, kExceptionContinueSearch},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The vector gets its full size before any address is taken. Growing it later could move
        // the records and leave the nested pointers dangling.
        std::vector<ExceptionRecordInfo> chain(c.answers.size());
        for (size_t i = 0; i < chain.size(); ++i) {
            // The code is the record's place in the chain, which lets the fake report find its
            // answer and lets the test check the order of the calls.
            chain[i].code = static_cast<uint32_t>(i);
            // The last record points to nothing, and that is what ends the walk when no answer
            // does.
            chain[i].nested = i + 1 < chain.size() ? &chain[i + 1] : nullptr;
        }
        std::vector<uint32_t> reported;
        // An empty vector may still give a pointer that is not null, so the case without a record
        // passes null outright.
        const int result = ReportExceptionChain(chain.empty() ? nullptr : chain.data(),
                                                [&](const ExceptionRecordInfo& record) {
                                                    reported.push_back(record.code);
                                                    return c.answers.at(record.code);
                                                });
        EXPECT_EQ(result, c.expectedResult);
        // The expected codes count up from 0: two calls must have reported 0 and then 1. Comparing
        // the whole list catches a skipped, repeated or reversed record, which a bare count would
        // miss.
        std::vector<uint32_t> expectedOrder(c.expectedCalls);
        for (size_t i = 0; i < expectedOrder.size(); ++i) {
            expectedOrder[i] = static_cast<uint32_t>(i);
        }
        EXPECT_EQ(reported, expectedOrder);
    }
}

} // namespace
} // namespace tessaly
