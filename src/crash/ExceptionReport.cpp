/*
 * Builds the report text for an escaped exception and decides whether the process ends after it.
 * The caller asks ExceptionDescription first: a non-empty answer leads to FormatExceptionReport,
 * an empty one to FormatUnknownExceptionReport. ExceptionReportResult judges the record apart from
 * the text, so wording can change without touching the decision.
 */
#include "ExceptionReport.h"

#include <charconv>

namespace tessaly {
namespace {

// The text must outlive every use of the table, as string literals do, since ExceptionDescription
// hands out this view without copying.
struct CodeDescription {
    uint32_t code;
    std::string_view text;
};

// The users of the report have always seen these texts, misspellings and double spaces included.
constexpr CodeDescription kDescriptions[] = {
    {kExceptionDatatypeMisalignment,
     "The thread tried to read or write data that is "
     "misaligned on hardware that does not provide alignment.  "
     "For example 16-bit values must be aligned on 2-byte boundaries; "
     "32-bit values on 4-byte boundaries, and so on."},
    {kExceptionBreakpoint, "A breakpoint was encountered."},
    {kExceptionSingleStep, "A trace trap or other single-instruction mechanism signaled that "
                           "one instruction has been executed."},
    {kExceptionAccessViolation, "The thread tried to read from or write to a virtual"
                                " address for which it does not have the appropriate access.  "},
    {kExceptionInPageError, "In page error.  (This error is not documented in the SDK manuals.)"},
    {kExceptionArrayBoundsExceeded,
     "The thread tried to access an array element that is out of bounds "
     "and the underlying hardware supports bounds checking."},
    {kExceptionFltDenormalOperand,
     "One of the operands in a floating-point operation is denormal.  A "
     "denormal value is one that is too small to represent as a standard "
     "floating point value."},
    {kExceptionFltDivideByZero, "The thread tried to divide a floating-point value by a "
                                "floating-point divisor of zero."},
    {kExceptionFltInexactResult, "The result of a floating point operation cannot be represented"
                                 " exactly as a decmial fraction."},
    {kExceptionFltInvalidOperation, "This exception represents any floating-point exception not "
                                    "included in this list."},
    {kExceptionFltOverflow, "The exponent of a floating point operation is greater than the"
                            " magnitude allowed by the correspinding type."},
    {kExceptionFltStackCheck, "The stack overflowed or underflowed as the result"
                              " of a floating-point operation."},
    {kExceptionFltUnderflow, "The exponent of a floating-point operation is less than the "
                             "magnitude allowed by the corresponding type."},
    {kExceptionIntDivideByZero, "The thread tried to divide an integer value by an integer divisor "
                                "of zero."},
    {kExceptionIntOverflow, "The result of an integer operation caused a carry out of the "
                            "most significant bit of the result."},
    {kExceptionPrivInstruction, "The thread tried to execute an instruction whose operation is not "
                                "allowed in the current machine mode."},
};

// Lower-case hexadecimal without leading zeros, the full width of the address (64-bit on x64).
void AppendHex(std::string& text, uint64_t value) {
    // Sixteen digits hold the largest 64-bit value, and to_chars adds no terminator, so the append
    // stops at the returned end pointer.
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, value, 16).ptr;
    text.append(digits, end);
}

void AppendDecimal(std::string& text, int64_t value) {
    // The longest value, the least int64_t, takes 20 characters: a minus sign and 19 digits.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    text.append(digits, end);
}

// Both report forms share this part; its closing comma and space lead into the description in one
// and the kind of access in the other.
void AppendAddressPart(std::string& text, const ExceptionRecordInfo& record) {
    text += "Exception Occured At '0x";
    AppendHex(text, record.address);
    text += "', Num Elements in generic exception data array=";
    AppendDecimal(text, record.numberParameters);
    text += ", ";
}

} // namespace

std::string_view ExceptionDescription(uint32_t code) {
    for (const auto& entry : kDescriptions) {
        if (entry.code == code) {
            return entry.text;
        }
    }
    // Empty marks an unknown code, so CExceptionReporter::Report would also take a table entry
    // with empty text for unknown.
    return {};
}

// For an access violation at 0x401000 with parameters {1, 0x10}, the description is followed by
// "Exception Occured At '0x401000', Num Elements in generic exception data array=2, Write Error!
// The inaccessible data is at address '0x10'."
std::string FormatExceptionReport(const ExceptionRecordInfo& record) {
    const std::string_view description = ExceptionDescription(record.code);
    std::string text;
    if (record.code != kExceptionAccessViolation) {
        AppendAddressPart(text, record);
        text += description;
        return text;
    }
    // An access violation leads with what went wrong, then where, then which access and whereto.
    text += description;
    // No separator is added because the access violation's description already ends in two spaces.
    AppendAddressPart(text, record);
    text += record.parameters[0] == 1 ? "Write Error! " : "Read Error! ";
    text += "The inaccessible data is at address '0x";
    AppendHex(text, record.parameters[1]);
    text += "'.";
    return text;
}

std::string FormatUnknownExceptionReport(uint32_t code) {
    // Codes are shown as the signed number a C program would print: 0xC00000FD is -1073741571.
    std::string text = "Exception ";
    // Without the cast the code would widen to a positive int64_t, 3221225725 in the example
    // above.
    AppendDecimal(text, static_cast<int32_t>(code));
    text += " occured";
    return text;
}

// The result also steers ReportExceptionChain: a breakpoint with flags 0 lets the walk go on to
// its nested record, while an access violation stops it whatever its flags.
int ExceptionReportResult(const ExceptionRecordInfo& record) {
    if (record.code == kExceptionAccessViolation || record.flags == kExceptionNoncontinuable) {
        return kExceptionExecuteHandler;
    }
    return kExceptionContinueSearch;
}

} // namespace tessaly
