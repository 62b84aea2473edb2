// The mail dialogues talk to their server through this interface: a connection whose every wait is
// bounded, so that a silent or vanished server ends a dialogue with a clear reason instead of
// holding the program, and whose waits a stop request can cut short.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace tessaly {

// How a send, a receive or a TLS handshake ended.
enum class MailIo {
    Done,
    Closed,    // the server closed the connection
    TimedOut,  // the wait's bound passed with nothing done
    Failed,    // a network or TLS error; FailureText says which
    Cancelled, // the user stopped it
};

class MailConnection {
  public:
    virtual ~MailConnection() = default;
    // Sends every byte.
    virtual MailIo Send(std::string_view bytes) = 0;
    // Appends what arrives next, at least one byte, to `into`.
    virtual MailIo Receive(std::string& into) = 0;
    // Continues the connection in TLS after the server accepted STARTTLS or STLS: the handshake,
    // then the check of the server's certificate against the system's trust and the server's name.
    virtual MailIo StartTls() = 0;
    virtual bool Encrypted() const = 0;
    // The server runs on this computer, where a password may travel unencrypted.
    virtual bool Loopback() const = 0;
    // The reason of the last Failed, for the user (a socket error text, a certificate problem).
    virtual std::string FailureText() const = 0;
};

// Where a mail server is: the "EmailServer" setting's host and port.
struct MailEndpoint {
    std::string host;
    int port = 0;
    // TLS from the first byte (ports 465 and 995).
    bool tlsFromStart = false;
};

// Opens connections; the program connects through the network, tests through scripted peers.
class MailConnector {
  public:
    virtual ~MailConnector() = default;
    // The open connection, or null with `failure` set to the reason for the user.
    virtual std::unique_ptr<MailConnection> Open(const MailEndpoint& endpoint,
                                                 std::string& failure) = 0;
};

} // namespace tessaly
