// What the user is told when the shell cannot start the mail program.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tessaly {

// The text for the shell's error result when opening `command`; nothing for results that need
// no word (success, or errors the shell reports itself).
std::optional<std::string> MailProgramErrorText(int result, std::string_view command);

} // namespace tessaly
