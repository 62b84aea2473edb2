// The "EmailServer" setting read as a place to connect to: a host name or address, optionally
// followed by ":port"; an IPv6 address with a port is written in brackets ("[::1]:25").
#pragma once

#include "MailConnection.h"

#include <optional>
#include <string_view>

namespace tessaly {

inline constexpr int kSmtpPort = 25;
inline constexpr int kSmtpsPort = 465;
inline constexpr int kPop3Port = 110;
inline constexpr int kPop3sPort = 995;

// The endpoint named by `setting`, with `defaultPort` when it names none; ports 465 and 995 speak
// TLS from the first byte. Nothing when the setting is empty or its port is not a port.
std::optional<MailEndpoint> ParseMailServer(std::string_view setting, int defaultPort);

} // namespace tessaly
