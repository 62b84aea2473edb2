// A mail server played from a script: what it sends arrives in the chunks the script gives, and an
// empty script is a server that stays silent. Everything the client sends is kept in order, with
// "<TLS>" where the connection turned to TLS.
#pragma once

#include "mail/MailConnection.h"

#include <deque>
#include <string>
#include <string_view>

namespace tessaly {

class ScriptedConnection final : public MailConnection {
  public:
    struct Chunk {
        MailIo io = MailIo::Done;
        std::string bytes;
    };

    void Arrive(std::string_view bytes) { script.push_back({MailIo::Done, std::string(bytes)}); }
    void Then(MailIo io) { script.push_back({io, {}}); }

    MailIo Send(std::string_view bytes) override {
        sent += bytes;
        return MailIo::Done;
    }
    MailIo Receive(std::string& into) override {
        if (script.empty()) {
            return MailIo::TimedOut;
        }
        Chunk chunk = std::move(script.front());
        script.pop_front();
        into += chunk.bytes;
        return chunk.io;
    }
    MailIo StartTls() override {
        sent += "<TLS>";
        encrypted = tlsResult == MailIo::Done;
        return tlsResult;
    }
    bool Encrypted() const override { return encrypted; }
    bool Loopback() const override { return loopback; }
    std::string FailureText() const override { return "The connection broke."; }

    std::deque<Chunk> script;
    std::string sent;
    bool encrypted = false;
    bool loopback = false;
    MailIo tlsResult = MailIo::Done;
};

} // namespace tessaly
