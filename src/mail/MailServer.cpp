/*
 * Splits the server setting into host and port and checks both. ParseMailServer looks for the
 * bracketed form first, then for a single colon, and otherwise takes the whole text as the host;
 * ReadPort accepts only a complete number from 1 to 65535.
 */
#include "MailServer.h"

#include "../language/TextCase.h"

#include <charconv>

namespace tessaly {
namespace {

std::optional<int> ReadPort(std::string_view text) {
    int port = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
    // The error covers empty and overflowing text, the comparison with the end rejects a rest as
    // in "25x".
    if (error != std::errc() || end != text.data() + text.size() || port < 1 || port > 65535) {
        return std::nullopt;
    }
    return port;
}

} // namespace

std::optional<MailEndpoint> ParseMailServer(std::string_view setting, int defaultPort) {
    const std::string_view text = TrimmedBlanks(setting);
    std::string_view host = text;
    std::string_view portText;
    // "[::1]:25" gives host "::1" and portText "25"; "[::1]25" is turned down, because only a
    // colon may follow the bracket.
    if (text.starts_with('[')) {
        const size_t close = text.find(']');
        if (close == std::string_view::npos) {
            return std::nullopt;
        }
        host = text.substr(1, close - 1);
        const std::string_view rest = text.substr(close + 1);
        if (!rest.empty() && !rest.starts_with(':')) {
            return std::nullopt;
        }
        portText = rest.empty() ? rest : rest.substr(1);
    } else if (const size_t colon = text.find(':');
               colon != std::string_view::npos &&
               text.find(':', colon + 1) == std::string_view::npos) {
        // One colon separates the port; more make an IPv6 address without one.
        host = text.substr(0, colon);
        portText = text.substr(colon + 1);
    }
    // Catches "[]" and ":25", which leave no host, and white space inside the name.
    if (host.empty() || host.find_first_of(" \t\r\n") != std::string_view::npos) {
        return std::nullopt;
    }
    int port = defaultPort;
    if (!portText.empty() || text.ends_with(':')) {
        const std::optional<int> read = ReadPort(portText);
        if (!read) {
            return std::nullopt;
        }
        port = *read;
    }
    // TLS follows from the number alone, whether it was written in the setting or came from
    // defaultPort.
    return MailEndpoint{std::string(host), port, port == kSmtpsPort || port == kPop3sPort};
}

} // namespace tessaly
