// The encodings of mail: Base64 for logins and encoded words, the "Q" encoding of header words,
// and the character sets that senders' names and subjects come in, all turned into UTF-8.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tessaly {

std::string Base64Encode(std::string_view bytes);
// Nothing when `text` holds a character outside the alphabet (line breaks and blanks are skipped).
std::optional<std::string> Base64Decode(std::string_view text);

// `bytes` in the character set named `charset`, as UTF-8; nothing for a set this program does not
// know (UTF-8, US-ASCII, ISO-8859-1 and -15, Windows-1252).
std::optional<std::string> CharsetToUtf8(std::string_view charset, std::string_view bytes);

// A header value as UTF-8: its encoded words ("=?charset?B?...?=", "=?charset?Q?...?=") decoded,
// the blanks between two adjacent encoded words dropped, raw bytes that are not UTF-8 read as
// Windows-1252. An encoded word that cannot be decoded stays as it is.
std::string DecodeHeaderValue(std::string_view value);

} // namespace tessaly
