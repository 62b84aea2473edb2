/*
 * Turns the way a mail dialogue broke off into a MailOutcome: IoFailure words trouble on the
 * connection from the MailStep it is given, Refusal words a server's negative answer.
 */
#include "MailOutcome.h"

namespace tessaly {

MailOutcome IoFailure(const MailStep& at, MailIo io) {
    const std::string step(at.step);
    switch (io) {
    case MailIo::Done:
        return MailOutcome::Success();
    case MailIo::Cancelled:
        return {MailOutcome::Kind::Cancelled, {}};
    case MailIo::TimedOut:
        return MailOutcome::Failure("The mail server did not answer within " +
                                    std::to_string(at.waitSeconds) + " seconds " + step + ".");
    case MailIo::Closed:
        return MailOutcome::Failure("The mail server closed the connection " + step + ".");
    case MailIo::Failed:
        // Failed has two sources. When the reader has set its garbled mark, the bytes arrived but
        // made no answer, so the connection's FailureText would not explain it; otherwise the
        // connection's own text is quoted.
        if (at.reader.Garbled()) {
            return MailOutcome::Failure("The mail server answered nonsense " + step + ".");
        }
        return MailOutcome::Failure("The connection to the mail server failed " + step +
                                    ":\r\n\r\n" + at.connection.FailureText());
    }
    // Reached only when `io` is none of the cases above.
    return MailOutcome::Failure("The connection to the mail server failed " + step + ".");
}

MailOutcome Refusal(std::string_view what, std::string_view answer, std::string_view password) {
    std::string shown(answer);
    for (size_t at = password.empty() ? std::string::npos : shown.find(password);
         at != std::string::npos; at = shown.find(password, at)) {
        shown.replace(at, password.size(), "****");
    }
    return MailOutcome::Failure("The mail server refused " + std::string(what) +
                                ".\r\n\r\nIts answer: " + shown);
}

} // namespace tessaly
