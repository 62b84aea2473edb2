// Command payloads as playback reads them: fields in brackets, "(x)(y)(message)".
#pragma once

#include <string_view>

namespace tessaly {

// Takes the first field off `rest`: the characters after a leading "(" up to the first ")" (or to
// the end), and leaves in `rest` what follows that ")". A text that does not begin with "(" gives
// an empty field and loses its first two characters, as the editor's own payloads expect.
std::string_view NextField(std::string_view& rest);

} // namespace tessaly
