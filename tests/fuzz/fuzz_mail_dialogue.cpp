// Any bytes as a mail server's side of the dialogues, split into packets where the input says:
// both dialogues end (no endless wait, no growth without bound), and a refusal or failure always
// comes with words for the user, never with the password.
#include "../support/scripted_mail_connection.h"
#include "mail/Pop3Client.h"
#include "mail/SmtpClient.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

using namespace tessaly;

void Require(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "broken: %s\n", what);
        std::abort();
    }
}

// The input's bytes as packets: a byte 0x01 ends a packet; a byte 0x02 makes the server close.
void Script(ScriptedConnection& server, std::string_view input) {
    std::string packet;
    for (const char c : input) {
        if (c == '\x01' || c == '\x02') {
            server.Arrive(packet);
            packet.clear();
            if (c == '\x02') {
                server.Then(MailIo::Closed);
            }
        } else {
            packet += c;
        }
    }
    server.Arrive(packet);
}

constexpr std::string_view kPassword = "pa55-w0rd";

void CheckOutcome(const MailOutcome& outcome, const ScriptedConnection& server) {
    Require(outcome.message.find(kPassword) == std::string::npos, "the password in a message");
    Require(server.sent.size() < (1u << 22), "a dialogue that never ends");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    {
        ScriptedConnection server;
        server.loopback = true;
        Script(server, input);
        CSmtpClient client(server, SmtpOptions{"PC", {"alice", std::string(kPassword)}, 30});
        MailOutcome outcome = client.Connect();
        if (outcome.Done()) {
            outcome = client.SendMail(EmailFields{"b@x", "a@x", "s", "body\r\n.\r\nend"}, "D");
        }
        client.Quit();
        Require(outcome.Done() || outcome.kind == MailOutcome::Kind::Cancelled ||
                    !outcome.message.empty(),
                "a failed send without words");
        CheckOutcome(outcome, server);
    }
    {
        ScriptedConnection server;
        Script(server, input);
        CPop3Client client(server, 30);
        MailOutcome outcome = client.Login({"alice", std::string(kPassword)});
        if (outcome.Done()) {
            outcome =
                client.ListMessages([](long count) { Require(count >= 0, "a negative count"); },
                                    [](const MailHeader& header) {
                                        Require(header.Complete(), "an incomplete header listed");
                                    });
        }
        client.Quit();
        CheckOutcome(outcome, server);
    }
    return 0;
}
