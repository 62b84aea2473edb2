// `CSmtpClient`: sends the one message of an Email command to the mail server. Every reply is
// read whole and judged; a refusal ends the dialogue with the server's own words.
#pragma once

#include "../language/CommandFields.h"
#include "MailConnection.h"
#include "MailOutcome.h"
#include "MailReader.h"

#include <string>
#include <vector>

namespace tessaly {

struct MailLogin {
    std::string userId;
    std::string password;
};

struct SmtpOptions {
    // How this computer names itself in EHLO / HELO.
    std::string helloName;
    // Used when the server offers AUTH; never sent unencrypted beyond this computer.
    MailLogin login;
    // The bound of every wait, for the timeout message.
    int waitSeconds = 30;
};

// One reply: its code and its lines without the code.
struct SmtpReply {
    int code = 0;
    std::vector<std::string> lines;

    std::string Text() const;
};

// Reads one reply to its final line ("250 ..." after any "250-..." lines).
MailIo ReadSmtpReply(CMailReader& reader, SmtpReply& reply);

class CSmtpClient {
  public:
    CSmtpClient(MailConnection& connection, SmtpOptions options);

    // The greeting, EHLO (HELO for a server without extensions), STARTTLS when offered, and the
    // login when offered and a user id is set.
    MailOutcome Connect();
    // MAIL, RCPT, DATA and the message; the data goes only after DATA's 354.
    MailOutcome SendMail(const EmailFields& message, std::string_view date);
    // QUIT, its answer awaited; after a refusal RSET goes first.
    void Quit();

  private:
    MailIo Command(std::string_view line, SmtpReply& reply);
    MailOutcome Step(std::string_view line, std::string_view step, std::string_view what,
                     int expected);
    MailOutcome Hello();
    MailOutcome StartTls();
    MailOutcome Login();
    MailOutcome Failed(MailIo io, std::string_view step);

    MailConnection& connection_;
    CMailReader reader_;
    SmtpOptions options_;
    std::vector<std::string> extensions_; // EHLO's lines after the first, upper case
    bool refused_ = false;                // a step was refused: RSET before QUIT
    bool broken_ = false;                 // the connection failed: nothing more to say
    bool loginWithheld_ = false;          // AUTH offered, but only over a clear connection
};

// The Email command's dialogue: connect, send, quit.
MailOutcome SendEmail(MailConnector& connector, const MailEndpoint& endpoint,
                      const SmtpOptions& options, const EmailFields& message,
                      std::string_view date);

} // namespace tessaly
