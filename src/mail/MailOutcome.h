// How a mail dialogue ended, and the words for the user when it failed.
#pragma once

#include "MailConnection.h"
#include "MailReader.h"

#include <string>
#include <string_view>

namespace tessaly {

struct MailOutcome {
    enum class Kind { Done, Failed, Cancelled };
    Kind kind = Kind::Done;
    // For Failed: what the user is told; empty where the caller has its own words.
    std::string message;

    bool Done() const { return kind == Kind::Done; }
    static MailOutcome Success() { return {}; }
    static MailOutcome Failure(std::string message) { return {Kind::Failed, std::move(message)}; }
};

// What a dialogue was doing when its connection let it down, for the messages below.
struct MailStep {
    MailConnection& connection;
    const CMailReader& reader;
    int waitSeconds;
    // What it was doing, to end "The mail server closed the connection ...": "when Tessaly gave
    // the recipient".
    std::string_view step;
};

// The steps both dialogues have.
inline constexpr std::string_view kConnecting = "when Tessaly connected";
inline constexpr std::string_view kEncrypting = "when Tessaly started the encryption";
inline constexpr std::string_view kLoggingIn = "when Tessaly logged in";

// The outcome of a send or a receive that did not end Done: a timeout, a closed or broken
// connection, an answer that is no answer, or the user's stop.
MailOutcome IoFailure(const MailStep& at, MailIo io);

// A server's refusal of a step: "The mail server refused <what>." with its own answer, in which
// the password, should the server repeat it, shows as stars.
MailOutcome Refusal(std::string_view what, std::string_view answer, std::string_view password);

} // namespace tessaly
