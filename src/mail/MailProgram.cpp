#include "MailProgram.h"

namespace tessaly {

std::optional<std::string> MailProgramErrorText(int result, std::string_view command) {
    switch (result) {
    case 0:
        return "The operating system is out of memory or resources.";
    case 2:
    case 3:
    case 27:
        return "The path to your email program is not found.\r\n\r\n" + std::string(command);
    case 5:
        return "The operating system denied access to the specified file. ";
    case 8:
        return "There was not enough memory to complete the operation.";
    case 11:
        return "The .EXE file is invalid (non-Win32 .EXE or error in .EXE image).";
    case 28:
        return "The DDE transaction could not be completed because the request timed out.";
    case 29:
        return "The DDE transaction failed.";
    case 30:
        return "The DDE transaction could not be completed because other DDE transactions were "
               "being processed.";
    case 31:
        return "There is no application associated with the given filename extension.";
    case 32:
        return "The specified dynamic-link library was not found. ";
    default:
        return std::nullopt;
    }
}

} // namespace tessaly
