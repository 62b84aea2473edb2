// The mail dialogues' cost against the real servers that mail-servers.sh starts. Listing a
// mailbox of 500 messages of 200 KB each with TOP, against listing 500 messages of 2 KB (the
// headers-only floor); the same large mailbox by RETR for comparison; and sending one message to
// smtp-sink, against a bare socket saying the same dialogue. The goals: the large mailbox lists
// within 2 times the floor, and a send costs at most 2 times the bare dialogue.
// Windows Sockets 2 before <windows.h>, which would bring the first version.
#include <winsock2.h>

#include "../../support/loopback_mail_servers.h"
#include "mail/NetworkConnectionWin32.h"
#include "mail/Pop3Client.h"
#include "mail/SmtpClient.h"

#include <benchmark/benchmark.h>

#include <ws2tcpip.h>

#include <chrono>
#include <filesystem>

namespace tessaly {
namespace {

namespace fs = std::filesystem;

constexpr int kMessages = 500;

// The empty line ends the headers; after it come lines of 78 bytes until `size` is reached, so a
// message is at most 77 bytes longer than asked.
std::string Message(int number, size_t size) {
    std::string message = "From: sender" + std::to_string(number) +
                          "@example.com\r\nSubject: Message " + std::to_string(number) +
                          "\r\nDate: Wed, 16 Dec 2026 10:00:00 +0100\r\n\r\n";
    const std::string line(76, 'x');
    while (message.size() < size) {
        message += line + "\r\n";
    }
    return message;
}

// The mailboxes, filled once: alice holds the large messages, bob the small ones.
void FillMailboxes() {
    // The static's initialiser runs once per process, so the benchmark that comes first fills both
    // mailboxes and the later ones find them ready.
    static const bool filled = [] {
        for (const auto& [user, size] :
             {std::pair{"alice", size_t{200} * 1024}, std::pair{"bob", size_t{2} * 1024}}) {
            const fs::path mailbox = mail_test::ServerPath("TESSALY_MAILDIR") / user;
            // Messages left from an earlier run would change the count, and List accepts exactly
            // kMessages. Both folders are emptied because a mail server moves messages it has seen
            // from "new" to "cur".
            for (const char* folder : {"new", "cur"}) {
                for (const fs::directory_entry& entry : fs::directory_iterator(mailbox / folder)) {
                    fs::remove(entry.path());
                }
            }
            for (int number = 1; number <= kMessages; ++number) {
                mail_test::DeliverToMailbox(user, "bench-" + std::to_string(number),
                                            Message(number, size));
            }
        }
        return true;
    }();
    (void)filled;
}

// A connection to a server that seems not to offer some of its capabilities: STLS, so that the
// dialogue is measured and not the encryption; TOP too, so that every header comes by RETR.
class Hiding final : public MailConnection {
  public:
    Hiding(std::unique_ptr<MailConnection> inner, std::vector<std::string> hidden)
        : inner_(std::move(inner)), hidden_(std::move(hidden)) {}
    MailIo Send(std::string_view bytes) override { return inner_->Send(bytes); }
    // Passes the read on, then takes the hidden capabilities out of the newly received text before
    // the client can see them. Only a line that is exactly the capability's name matches.
    MailIo Receive(std::string& into) override {
        const size_t before = into.size();
        const MailIo io = inner_->Receive(into);
        for (const std::string& capability : hidden_) {
            const std::string line = "\r\n" + capability + "\r\n";
            // The search begins two bytes before the new text, so that a line break which ended
            // the previous read still counts as the start of this line.
            if (const size_t at = into.find(line, before > 2 ? before - 2 : 0);
                at != std::string::npos) {
                // The closing line break stays, as it also begins the next line:
                // "\r\nSTLS\r\nTOP\r\n" becomes "\r\nTOP\r\n", in which TOP can still be found
                // when it is hidden too.
                into.erase(at, line.size() - 2);
            }
        }
        return io;
    }
    MailIo StartTls() override { return inner_->StartTls(); }
    bool Encrypted() const override { return inner_->Encrypted(); }
    bool Loopback() const override { return inner_->Loopback(); }
    std::string FailureText() const override { return inner_->FailureText(); }

  private:
    std::unique_ptr<MailConnection> inner_;
    std::vector<std::string> hidden_;
};

class HidingConnector final : public MailConnector {
  public:
    explicit HidingConnector(std::vector<std::string> hidden) : hidden_(std::move(hidden)) {}
    // Each connection is wrapped with its own copy of the hidden names. A failed open stays null,
    // so the caller handles it as it would without the wrapper.
    std::unique_ptr<MailConnection> Open(const MailEndpoint& endpoint,
                                         std::string& failure) override {
        std::unique_ptr<MailConnection> inner = network_.Open(endpoint, failure);
        return inner ? std::make_unique<Hiding>(std::move(inner), hidden_) : nullptr;
    }

  private:
    CNetworkConnector network_{std::chrono::seconds(30), nullptr};
    std::vector<std::string> hidden_;
};

// Times one complete mailbox check per pass, with the mailboxes filled before the loop so that
// writing them is not measured. The user chooses the message size, the connector the capabilities
// the client sees.
void List(benchmark::State& state, const char* user, MailConnector& connector) {
    FillMailboxes();
    const MailEndpoint endpoint{"127.0.0.1", mail_test::ServerPort("TESSALY_POP3_PORT"), false};
    for (auto _ : state) {
        long listed = 0;
        const MailboxCheck check = CheckMailbox(
            connector, endpoint, {user, "secret"}, 30, [](long) {},
            [&](const MailHeader&) { ++listed; });
        // The count is checked along with the outcome, so that a listing that stopped short cannot
        // pass as a fast one.
        if (!check.outcome.Done() || listed != kMessages) {
            state.SkipWithError(("listing failed: " + check.outcome.message).c_str());
            return;
        }
    }
}

void BM_ListLargeMailbox(benchmark::State& state) {
    HidingConnector connector({"STLS"});
    List(state, "alice", connector);
}
void BM_ListLargeMailbox_Baseline(benchmark::State& state) {
    HidingConnector connector({"STLS"});
    List(state, "bob", connector);
}
// Without TOP each header costs the whole message: 500 messages of 200 KB are about 100 MB a pass,
// against about 1 MB for all of bob's mailbox.
void BM_ListLargeMailboxByRetr(benchmark::State& state) {
    HidingConnector connector({"STLS", "TOP"});
    List(state, "alice", connector);
}
// TOP stays visible here, so this is the same floor as for the TOP listing and both large listings
// compare with one figure.
void BM_ListLargeMailboxByRetr_Baseline(benchmark::State& state) {
    HidingConnector connector({"STLS"});
    List(state, "bob", connector);
}

// BareDialogue takes only the body from here and spells out the addresses and the subject itself.
// A change to these fields must be made there too, or the two benchmarks send different messages.
const EmailFields kMail{"bob@example.com", "alice@example.com", "Benchmark",
                        "A line of the message.\r\nAnother line.\r\n"};

void BM_SendMail(benchmark::State& state) {
    const MailEndpoint endpoint{"127.0.0.1", mail_test::ServerPort("TESSALY_SMTP_PORT"), false};
    CNetworkConnector connector(std::chrono::seconds(30), nullptr);
    for (auto _ : state) {
        const MailOutcome outcome = SendEmail(connector, endpoint, SmtpOptions{"BENCH", {}, 30},
                                              kMail, "Wed, 16 Dec 2026 10:00:00 +0100");
        if (!outcome.Done()) {
            state.SkipWithError(outcome.message.c_str());
            return;
        }
    }
}

// The same dialogue said over a bare blocking socket: each reply read until its last line.
bool ReadReply(SOCKET socket) {
    std::string reply;
    char buffer[512];
    for (;;) {
        // Zero means that the server closed the connection, a negative value an error; either way
        // no complete reply can come.
        const int got = ::recv(socket, buffer, sizeof buffer, 0);
        if (got <= 0) {
            return false;
        }
        reply.append(buffer, static_cast<size_t>(got));
        // Keeps `size() - 3` below from wrapping round, as it is unsigned.
        if (reply.size() < 4) {
            continue;
        }
        // Finds the line break before the last line, passing over the one that ends the reply. For
        // "250-host\r\n250 SIZE\r\n", 20 bytes, the search starts at 17 and finds the break at 8,
        // so the last line begins at 10 and the space at 13 ends the reply.
        const size_t end = reply.rfind("\r\n", reply.size() - 3);
        const size_t last = end == std::string::npos ? 0 : end + 2;
        if (reply.ends_with("\r\n") && reply.size() - last >= 4 && reply[last + 3] == ' ') {
            return true;
        }
    }
}

// `done` carries the first failure through the whole dialogue: every later step is skipped by the
// short circuit, so nothing waits for a reply that will not come, and the socket is still closed
// at the end.
bool BareDialogue(const sockaddr_in& address) {
    const SOCKET socket = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    bool done =
        ::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
        ReadReply(socket);
    // The line with a single dot ends the message. Without it the server would go on waiting for
    // text and ReadReply would block.
    const std::string data = "Date: Wed, 16 Dec 2026 10:00:00 +0100\r\nFrom: alice@example.com\r\n"
                             "To: bob@example.com\r\nSubject:Benchmark\r\n\r\n" +
                             std::string(kMail.body) + "\r\n\r\n.\r\n";
    for (const std::string& line :
         {std::string("EHLO BENCH\r\n"), std::string("MAIL FROM:<alice@example.com>\r\n"),
          std::string("RCPT TO:<bob@example.com>\r\n"), std::string("DATA\r\n"), data,
          std::string("QUIT\r\n")}) {
        // Each line waits for its reply before the next is sent, and a partly sent line counts as
        // a failure.
        done = done &&
               ::send(socket, line.data(), static_cast<int>(line.size()), 0) ==
                   static_cast<int>(line.size()) &&
               ReadReply(socket);
    }
    ::closesocket(socket);
    return done;
}

void BM_SendMail_Baseline(benchmark::State& state) {
    // Sockets work only while Winsock is started, so the session is declared before the loop and
    // lasts through it, outside the measured time.
    const CWinsockSession winsock;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<u_short>(mail_test::ServerPort("TESSALY_SMTP_PORT")));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    for (auto _ : state) {
        if (!BareDialogue(address)) {
            state.SkipWithError("the bare dialogue failed");
            return;
        }
    }
}

// The listings run a fixed three passes, since one alone can move about 100 MB. The short sends
// repeat for at least two seconds, which evens out the differences between single dialogues.
BENCHMARK(BM_ListLargeMailbox)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ListLargeMailbox_Baseline)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ListLargeMailboxByRetr)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ListLargeMailboxByRetr_Baseline)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SendMail)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_SendMail_Baseline)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
} // namespace tessaly
