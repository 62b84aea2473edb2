// Command payloads as playback reads them: fields in brackets, "(Copy)(source)(destination)".
#pragma once

#include <string_view>

namespace tessaly::qjn {

// Takes the first field off `rest`: the characters after a leading "(" up to the first ")" (or
// to the end). A text that does not begin with "(" gives an empty field and loses its first two
// characters, as the program's editor expects of its own payloads.
std::string_view TakeField(std::string_view& rest);

} // namespace tessaly::qjn
