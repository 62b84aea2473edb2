/*
 * Builds the text sent after SMTP's DATA. ComposeMessageData writes the fields, cutting the
 * addresses and the subject to their first line so that a line break in them cannot start another
 * field, then appends the body through BodyData and the ending.
 */
#include "MailMessage.h"

#include <array>
#include <cstdio>
#include <cstdlib>

namespace tessaly {
namespace {

constexpr std::array<const char*, 7> kDays{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<const char*, 12> kMonths{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The body with CR LF line breaks and SMTP's transparency: a line starting with "." gets another.
std::string BodyData(std::string_view body) {
    std::string data;
    // Room for added carriage returns and periods; an estimate that saves reallocations, not a
    // limit.
    data.reserve(body.size() + body.size() / 16);
    bool lineStart = true;
    for (size_t i = 0; i < body.size(); ++i) {
        const char c = body[i];
        if (c == '\r' || c == '\n') {
            // CR LF counts as one break, and so does a lone CR or LF: "a\n.b" becomes "a\r\n..b".
            if (c == '\r' && i + 1 < body.size() && body[i + 1] == '\n') {
                ++i;
            }
            data += "\r\n";
            lineStart = true;
            continue;
        }
        if (lineStart && c == '.') {
            data += '.';
        }
        data += c;
        lineStart = false;
    }
    return data;
}

} // namespace

std::string MailDate(const std::tm& local, int utcOffsetMinutes) {
    // The sign is printed apart, so hours and minutes come from the absolute value: -90 gives
    // "-0130".
    const int offset = std::abs(utcOffsetMinutes);
    std::array<char, 64> text{};
    std::snprintf(text.data(), text.size(), "%s, %d %s %04d %02d:%02d:%02d %c%02d%02d",
                  kDays.at(static_cast<size_t>(local.tm_wday) % 7), local.tm_mday,
                  kMonths.at(static_cast<size_t>(local.tm_mon) % 12), local.tm_year + 1900,
                  local.tm_hour, local.tm_min, local.tm_sec, utcOffsetMinutes < 0 ? '-' : '+',
                  offset / 60, offset % 60);
    return text.data();
}

std::string_view FirstLine(std::string_view text) {
    return text.substr(0, text.find_first_of("\r\n"));
}

std::string ComposeMessageData(const EmailFields& message, std::string_view date) {
    std::string data;
    data.append("Date: ").append(date).append("\r\n");
    data.append("From: ").append(FirstLine(message.from)).append("\r\n");
    data.append("To: ").append(FirstLine(message.to)).append("\r\n");
    data.append("Subject:").append(FirstLine(message.subject)).append("\r\n");
    data.append("\r\n");
    data.append(BodyData(message.body));
    // The first CR LF ends the body's last line, so the period stands alone on its line even when
    // the body has no final break.
    data.append("\r\n\r\n.\r\n");
    return data;
}

} // namespace tessaly
