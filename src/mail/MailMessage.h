// The message an Email command sends, as the text that follows SMTP's DATA.
#pragma once

#include "../language/CommandFields.h"

#include <ctime>
#include <string>
#include <string_view>

namespace tessaly {

// The Date field's form that mail programs read: "Sat, 14 Dec 2002 10:03:00 +0100", the local
// time with its offset from UTC in minutes.
std::string MailDate(const std::tm& local, int utcOffsetMinutes);

// `text` up to its first carriage return or line feed: an address or a subject is one line.
std::string_view FirstLine(std::string_view text);

// The data of the message: Date, From, To and Subject fields, an empty line, the body with every
// line break made CR LF and every line that starts with a period given one more, then an empty
// line and the "." line that ends the data.
std::string ComposeMessageData(const EmailFields& message, std::string_view date);

} // namespace tessaly
