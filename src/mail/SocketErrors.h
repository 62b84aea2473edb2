// The sentences for Windows Sockets error numbers that the mail dialogues show when a connection
// to the mail server fails.
#pragma once

#include <string>

namespace tessaly {

// The sentence for `code` followed by " (code)".
std::string SocketErrorText(int code);

} // namespace tessaly
