// Windows Sockets 2 before <windows.h>, which would bring the first version.
#include <winsock2.h>

#include "NetworkConnectionWin32.h"

#include "SocketErrors.h"
#include "TlsChannelWin32.h"

#include <ws2tcpip.h>

#include <algorithm>
#include <array>
#include <utility>

namespace tessaly {
namespace {

using Clock = std::chrono::steady_clock;

// Receive returns after one chunk, so a longer answer comes over several calls.
constexpr size_t kReceiveChunk = 16 * 1024;
// send takes its length as an int, so long data goes out in pieces: 600 KiB needs at least three
// calls.
constexpr size_t kSendChunk = 256 * 1024;

// A socket, closed when it goes out of scope; INVALID_SOCKET is none.
class UniqueSocket {
  public:
    UniqueSocket() = default;
    explicit UniqueSocket(SOCKET socket) : socket_(socket) {}
    ~UniqueSocket() { Close(); }
    UniqueSocket(UniqueSocket&& other) noexcept
        : socket_(std::exchange(other.socket_, INVALID_SOCKET)) {}
    // Closes the socket held so far, then leaves the other at INVALID_SOCKET, so that the
    // temporary ConnectTo assigns from closes nothing when it is destroyed.
    UniqueSocket& operator=(UniqueSocket&& other) noexcept {
        Close();
        socket_ = std::exchange(other.socket_, INVALID_SOCKET);
        return *this;
    }
    SOCKET get() const { return socket_; }
    explicit operator bool() const { return socket_ != INVALID_SOCKET; }

  private:
    void Close() {
        if (socket_ != INVALID_SOCKET) {
            // MailApi can be used here because a valid socket exists only after the functions were
            // bound.
            MailApi().closesocket(std::exchange(socket_, INVALID_SOCKET));
        }
    }
    SOCKET socket_ = INVALID_SOCKET;
};

// The counterpart of WSACreateEvent. unique_ptr does not call it for null, which is what
// WSACreateEvent gives on failure.
struct EventCloser {
    void operator()(HANDLE event) const { MailApi().WSACloseEvent(event); }
};
using UniqueSocketEvent = std::unique_ptr<std::remove_pointer_t<HANDLE>, EventCloser>;

struct AddressInfoFreer {
    void operator()(ADDRINFOA* info) const { MailApi().freeaddrinfo(info); }
};
using UniqueAddressInfo = std::unique_ptr<ADDRINFOA, AddressInfoFreer>;

std::string ServerName(const std::string& host) {
    return "The mail server \"" + host + "\"";
}

std::string SilenceText(const std::string& host, std::chrono::milliseconds bound) {
    // Rounds up to whole seconds and never says zero: 1500 ms gives (1500 + 999) / 1000 = 2, and 0
    // ms gives 1.
    const long long seconds = std::max<long long>(1, (bound.count() + 999) / 1000);
    return ServerName(host) + " did not answer within " + std::to_string(seconds) +
           (seconds == 1 ? " second." : " seconds.");
}

std::string StoppedText(const std::string& host) {
    return "The connection to the mail server \"" + host + "\" was stopped.";
}

// Tells from the address bytes, not from the host's name, whether the peer is this machine; a
// family other than IPv4 and IPv6 counts as not loopback.
bool IsLoopback(const sockaddr* address) {
    if (address->sa_family == AF_INET) {
        const auto* v4 = reinterpret_cast<const sockaddr_in*>(address);
        // 127.0.0.0/8; the address is in network order, its first byte first.
        return reinterpret_cast<const unsigned char*>(&v4->sin_addr)[0] == 127;
    }
    if (address->sa_family == AF_INET6) {
        const auto* v6 = reinterpret_cast<const sockaddr_in6*>(address);
        const IN6_ADDR& bytes = v6->sin6_addr;
        static constexpr std::array<unsigned char, 16> kLoopback{0, 0, 0, 0, 0, 0, 0, 0,
                                                                 0, 0, 0, 0, 0, 0, 0, 1};
        if (std::equal(kLoopback.begin(), kLoopback.end(), bytes.s6_addr)) {
            return true;
        }
        // An IPv4 loopback address written as IPv6 (::ffff:127.x.x.x).
        static constexpr std::array<unsigned char, 12> kMapped{0, 0, 0, 0, 0,    0,
                                                               0, 0, 0, 0, 0xff, 0xff};
        // The first twelve bytes must be the mapped prefix; byte 12 is then the first byte of the
        // IPv4 address.
        return std::equal(kMapped.begin(), kMapped.end(), bytes.s6_addr) &&
               bytes.s6_addr[12] == 127;
    }
    return false;
}

enum class WaitEnd { Signalled, TimedOut, Cancelled, Failed };

// Waits for the socket's event until `deadline`; the stop request wins over the socket.
WaitEnd WaitForSocket(HANDLE socketEvent, HANDLE cancelEvent, Clock::time_point deadline) {
    // A deadline that has passed gives a negative count, clamped to 0 so that the events are still
    // looked at once. The upper limit stays below INFINITE, which would mean no time limit.
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    const DWORD milliseconds =
        static_cast<DWORD>(std::clamp<long long>(left.count(), 0, INFINITE - 1));
    // WaitForMultipleObjects reports the lowest signalled index, so the cancel event comes first.
    // Without one the array is entered at its second element, since a null handle would make the
    // wait fail; index 0 then means the socket, which is why the test for Cancelled asks
    // `cancellable` too.
    std::array<HANDLE, 2> handles{cancelEvent, socketEvent};
    const bool cancellable = cancelEvent != nullptr;
    const DWORD count = cancellable ? 2 : 1;
    const HANDLE* first = cancellable ? handles.data() : handles.data() + 1;
    const DWORD result = ::WaitForMultipleObjects(count, first, FALSE, milliseconds);
    if (result == WAIT_TIMEOUT) {
        return WaitEnd::TimedOut;
    }
    if (result == WAIT_FAILED) {
        return WaitEnd::Failed;
    }
    if (cancellable && result == WAIT_OBJECT_0) {
        return WaitEnd::Cancelled;
    }
    return WaitEnd::Signalled;
}

// The plain bytes of one connection: the socket, non-blocking, and the event its readiness sets.
class CSocketStream : public MailConnection {
  public:
    // The cancel event is borrowed: the stream waits on it but does not close it, so it must
    // outlive the stream.
    CSocketStream(UniqueSocket socket, UniqueSocketEvent event, std::string host,
                  std::chrono::milliseconds bound, HANDLE cancelEvent)
        : socket_(std::move(socket)), event_(std::move(event)), host_(std::move(host)),
          bound_(bound), cancelEvent_(cancelEvent) {}

    // Tries send first and waits only after WSAEWOULDBLOCK, because Windows records FD_WRITE again
    // only after a send was turned down that way. The deadline restarts with each accepted piece,
    // so the bound limits a standstill, not the whole transfer. After an ending other than Done,
    // part of the bytes may already have gone out.
    MailIo Send(std::string_view bytes) override {
        Clock::time_point deadline = Clock::now() + bound_;
        while (!bytes.empty()) {
            const int size = static_cast<int>(std::min(bytes.size(), kSendChunk));
            const int sent = MailApi().send(socket_.get(), bytes.data(), size, 0);
            if (sent > 0) {
                bytes.remove_prefix(static_cast<size_t>(sent));
                deadline = Clock::now() + bound_;
                continue;
            }
            const int error = MailApi().WSAGetLastError();
            if (error != WSAEWOULDBLOCK) {
                return Fail(error);
            }
            // The wake-up may be for arriving data instead of room to send; the loop then meets
            // WSAEWOULDBLOCK again and waits on with the same deadline.
            const MailIo waited = Wait(deadline);
            if (waited != MailIo::Done) {
                return waited;
            }
        }
        return MailIo::Done;
    }

    // Appends what one successful recv brings, which may be part of a line or several lines. recv
    // comes before the wait because a Wait during Send may have cleared the record of an FD_READ;
    // waiting first could overlook bytes that are already there.
    MailIo Receive(std::string& into) override {
        const Clock::time_point deadline = Clock::now() + bound_;
        std::array<char, kReceiveChunk> chunk{};
        for (;;) {
            const int received =
                MailApi().recv(socket_.get(), chunk.data(), static_cast<int>(chunk.size()), 0);
            if (received > 0) {
                into.append(chunk.data(), static_cast<size_t>(received));
                return MailIo::Done;
            }
            // Zero bytes mean that the peer ended the stream in good order.
            if (received == 0) {
                return MailIo::Closed;
            }
            const int error = MailApi().WSAGetLastError();
            if (error != WSAEWOULDBLOCK) {
                return Fail(error);
            }
            const MailIo waited = Wait(deadline);
            if (waited != MailIo::Done) {
                return waited;
            }
        }
    }

    // The stream is the layer under TLS, never TLS itself.
    MailIo StartTls() override { return MailIo::Failed; }
    bool Encrypted() const override { return false; }
    bool Loopback() const override { return false; }
    std::string FailureText() const override { return failure_; }

  private:
    MailIo Fail(int error) {
        failure_ = SocketErrorText(error);
        return MailIo::Failed;
    }

    // Until the socket may be ready again; its recorded events are cleared for the next wait.
    MailIo Wait(Clock::time_point deadline) {
        switch (WaitForSocket(event_.get(), cancelEvent_, deadline)) {
        case WaitEnd::TimedOut:
            failure_ = SilenceText(host_, bound_);
            return MailIo::TimedOut;
        case WaitEnd::Cancelled:
            failure_ = StoppedText(host_);
            return MailIo::Cancelled;
        case WaitEnd::Failed:
            return Fail(static_cast<int>(::GetLastError()));
        case WaitEnd::Signalled:
            break;
        }
        // This call also resets the event object, which would otherwise stay signalled and make
        // the callers' loops spin. Which events were recorded does not matter here, as the callers
        // simply try their operation again.
        WSANETWORKEVENTS events{};
        if (MailApi().WSAEnumNetworkEvents(socket_.get(), event_.get(), &events) == SOCKET_ERROR) {
            return Fail(MailApi().WSAGetLastError());
        }
        return MailIo::Done;
    }

    UniqueSocket socket_;
    UniqueSocketEvent event_;
    std::string host_;
    std::chrono::milliseconds bound_;
    HANDLE cancelEvent_;
    std::string failure_;
};

class CNetworkConnection : public MailConnection {
  public:
    // Members are initialised in the order of their declaration, so plain_ copies `host` before
    // host_ takes it over. Declaring host_ ahead of plain_ would give the stream a moved-from
    // name.
    CNetworkConnection(UniqueSocket socket, UniqueSocketEvent event, std::string host,
                       bool loopback, std::chrono::milliseconds bound, HANDLE cancelEvent)
        : plain_(std::move(socket), std::move(event), host, bound, cancelEvent),
          host_(std::move(host)), loopback_(loopback) {}

    MailIo Send(std::string_view bytes) override {
        // Once tls_ exists, traffic goes through it even if its handshake failed; this connection
        // does not fall back to plain sending.
        if (tls_) {
            const MailIo io = tls_->Send(bytes);
            return Noted(io, tls_->FailureText());
        }
        const MailIo io = plain_.Send(bytes);
        return Noted(io, plain_.FailureText());
    }

    MailIo Receive(std::string& into) override {
        if (tls_) {
            const MailIo io = tls_->Receive(into);
            return Noted(io, tls_->FailureText());
        }
        const MailIo io = plain_.Receive(into);
        return Noted(io, plain_.FailureText());
    }

    MailIo StartTls() override {
        if (tls_) {
            failure_ = "The connection to the mail server \"" + host_ + "\" is already secure.";
            return MailIo::Failed;
        }
        // The channel works on plain_, so the handshake has the same socket, time bound and cancel
        // event as plain traffic. encrypted_ becomes true only when the handshake ends Done.
        tls_ = std::make_unique<CTlsChannel>(plain_, host_);
        const MailIo io = tls_->Handshake();
        encrypted_ = io == MailIo::Done;
        return Noted(io, tls_->FailureText());
    }

    bool Encrypted() const override { return encrypted_; }
    bool Loopback() const override { return loopback_; }
    std::string FailureText() const override { return failure_; }

  private:
    // Keeps the reason of an ending other than Done; `text` is read after the call it explains.
    MailIo Noted(MailIo io, const std::string& text) {
        // CSocketStream::Receive reports Closed without setting a text, so the words for it are
        // made here.
        if (io == MailIo::Closed) {
            failure_ = ServerName(host_) + " closed the connection.";
        } else if (io != MailIo::Done) {
            failure_ = text;
        }
        return io;
    }

    // The connection keeps Windows Sockets started, whatever becomes of its connector.
    CWinsockSession winsock_;
    // Its place between winsock_ and tls_ matters: members are destroyed in reverse, so the
    // channel goes first, then the socket, and WSACleanup runs last.
    CSocketStream plain_;
    std::string host_;
    bool loopback_;
    bool encrypted_ = false;
    // Declared last: it says goodbye through plain_ before the socket closes.
    std::unique_ptr<CTlsChannel> tls_;
    std::string failure_;
};

// One attempt to connect to one of the host's addresses.
struct Attempt {
    UniqueSocket socket;
    UniqueSocketEvent event;
    // Failed until something better is known, so the early returns of ConnectTo only fill in
    // `error`.
    MailIo end = MailIo::Failed;
    // Open reads it only when `end` is Failed; after a timeout it still holds WSAEWOULDBLOCK.
    int error = 0;
};

// Tries one address for at most `bound`. The events are selected before connect, so that connect
// returns at once with WSAEWOULDBLOCK while the attempt goes on, and its end is recorded as
// FD_CONNECT. Unless the caller moves them out, the socket and its event are closed with the
// Attempt.
Attempt ConnectTo(const ADDRINFOA& address, std::chrono::milliseconds bound, HANDLE cancelEvent) {
    Attempt attempt;
    attempt.socket =
        UniqueSocket(MailApi().socket(address.ai_family, address.ai_socktype, address.ai_protocol));
    if (!attempt.socket) {
        attempt.error = MailApi().WSAGetLastError();
        return attempt;
    }
    attempt.event = UniqueSocketEvent(MailApi().WSACreateEvent());
    // The event selection makes the socket non-blocking too.
    if (!attempt.event ||
        MailApi().WSAEventSelect(attempt.socket.get(), attempt.event.get(),
                                 FD_CONNECT | FD_READ | FD_WRITE | FD_CLOSE) == SOCKET_ERROR) {
        attempt.error = MailApi().WSAGetLastError();
        return attempt;
    }
    if (MailApi().connect(attempt.socket.get(), address.ai_addr,
                          static_cast<int>(address.ai_addrlen)) == 0) {
        attempt.end = MailIo::Done;
        return attempt;
    }
    attempt.error = MailApi().WSAGetLastError();
    if (attempt.error != WSAEWOULDBLOCK) {
        return attempt;
    }
    // One deadline for all rounds: a wake-up without FD_CONNECT does not lengthen the wait.
    const Clock::time_point deadline = Clock::now() + bound;
    for (;;) {
        switch (WaitForSocket(attempt.event.get(), cancelEvent, deadline)) {
        case WaitEnd::TimedOut:
            attempt.end = MailIo::TimedOut;
            return attempt;
        case WaitEnd::Cancelled:
            attempt.end = MailIo::Cancelled;
            return attempt;
        case WaitEnd::Failed:
            attempt.error = static_cast<int>(::GetLastError());
            return attempt;
        case WaitEnd::Signalled:
            break;
        }
        WSANETWORKEVENTS events{};
        if (MailApi().WSAEnumNetworkEvents(attempt.socket.get(), attempt.event.get(), &events) ==
            SOCKET_ERROR) {
            attempt.error = MailApi().WSAGetLastError();
            return attempt;
        }
        if ((events.lNetworkEvents & FD_CONNECT) != 0) {
            // FD_CONNECT says that the attempt is over, not that it succeeded; its error slot
            // holds the result, 0 for success.
            attempt.error = events.iErrorCode[FD_CONNECT_BIT];
            attempt.end = attempt.error == 0 ? MailIo::Done : MailIo::Failed;
            return attempt;
        }
    }
}

} // namespace

CWinsockSession::CWinsockSession() {
    if (MailFunctions() == nullptr) {
        // Missing functions are reported as a socket error, so Open has one check for both cases.
        // That check must come before its first MailApi call, which would dereference null here.
        startError_ = WSASYSNOTREADY;
        return;
    }
    WSADATA data{};
    // WSAStartup returns its error directly; WSAGetLastError is not available when the start has
    // failed.
    startError_ = MailApi().WSAStartup(MAKEWORD(2, 2), &data);
}

CWinsockSession::~CWinsockSession() {
    // Windows counts the successful starts and wants one cleanup for each; a failed start must
    // have none.
    if (startError_ == 0) {
        MailApi().WSACleanup();
    }
}

CNetworkConnector::CNetworkConnector(std::chrono::milliseconds waitBound, HANDLE cancelEvent)
    : waitBound_(waitBound), cancelEvent_(cancelEvent) {}

// Gives a connected stream, already encrypted when the endpoint asks for it, or null with the
// reason in `failure`. Each address gets the full bound: with 30 seconds and two silent addresses,
// the attempts take 60 seconds. When all fail, `failure` tells of the last one.
std::unique_ptr<MailConnection> CNetworkConnector::Open(const MailEndpoint& endpoint,
                                                        std::string& failure) {
    if (winsock_.StartError() != 0) {
        failure = SocketErrorText(winsock_.StartError());
        return nullptr;
    }
    ADDRINFOA hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    ADDRINFOA* found = nullptr;
    const int lookup = MailApi().getaddrinfo(endpoint.host.c_str(),
                                             std::to_string(endpoint.port).c_str(), &hints, &found);
    // Owned before the lookup's result is tested, so that every return from here on frees the
    // list.
    const UniqueAddressInfo addresses(found);
    if (lookup != 0) {
        failure = SocketErrorText(lookup);
        return nullptr;
    }
    // Remains only if the list is empty, since each failed address overwrites it.
    failure = SocketErrorText(WSAHOST_NOT_FOUND);
    // Each address of the host in turn (a name may stand for an IPv6 and an IPv4 address).
    for (const ADDRINFOA* address = addresses.get(); address != nullptr;
         address = address->ai_next) {
        Attempt attempt = ConnectTo(*address, waitBound_, cancelEvent_);
        // A stop ends the search, while a timeout or an error only moves on to the next address.
        if (attempt.end == MailIo::Cancelled) {
            failure = StoppedText(endpoint.host);
            return nullptr;
        }
        if (attempt.end == MailIo::TimedOut) {
            failure = SilenceText(endpoint.host, waitBound_);
            continue;
        }
        if (attempt.end != MailIo::Done) {
            failure = SocketErrorText(attempt.error);
            continue;
        }
        // Loopback is judged by the address that was reached, as one name may stand for several.
        auto connection = std::make_unique<CNetworkConnection>(
            std::move(attempt.socket), std::move(attempt.event), endpoint.host,
            IsLoopback(address->ai_addr), waitBound_, cancelEvent_);
        // A failed start of TLS ends Open without trying the remaining addresses.
        if (endpoint.tlsFromStart && connection->StartTls() != MailIo::Done) {
            failure = connection->FailureText();
            return nullptr;
        }
        // Removes the text set before the loop or left by an earlier address.
        failure.clear();
        return connection;
    }
    return nullptr;
}

} // namespace tessaly
