#include "MailProgram.h"

#include "../system/ProductText.h"

namespace tessaly {

std::optional<std::string> MailProgramErrorText(int result, std::string_view command) {
    // The shell's texts, but where the program is not found: that is the mail program's path.
    if (result == 2 || result == 3 || result == 27) {
        return "The path to your email program is not found.\r\n\r\n" + std::string(command);
    }
    const std::string_view text = ShellErrorText(result);
    if (text.empty()) {
        return std::nullopt;
    }
    return std::string(text);
}

} // namespace tessaly
