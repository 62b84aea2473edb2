// `CPop3Client`: reads the From, Subject and Date of every message in the user's mailbox. It only
// reads: nothing is deleted or marked.
#pragma once

#include "MailConnection.h"
#include "MailHeaders.h"
#include "MailOutcome.h"
#include "MailReader.h"
#include "SmtpClient.h"

#include <functional>
#include <string>
#include <vector>

namespace tessaly {

class CPop3Client {
  public:
    CPop3Client(MailConnection& connection, int waitSeconds);

    // The greeting, the capabilities, STLS when offered, USER and PASS. A refused login fails
    // without a message of its own: the caller has its words for it.
    MailOutcome Login(const MailLogin& login);
    // STAT, then each message's header: "TOP n 0" where the server offers TOP, else the whole
    // message by RETR. `onCount` hears the number of messages first; `onMessage` hears each
    // message that has all three fields, in order.
    MailOutcome ListMessages(const std::function<void(long)>& onCount,
                             const std::function<void(const MailHeader&)>& onMessage);
    void Quit();

  private:
    // A command and its status line; `positive` when it starts "+OK".
    MailIo Command(std::string_view line, std::string& status, bool& positive);
    MailIo ReadCapabilities();
    MailOutcome StartTls();
    MailIo ReadHeader(long number, std::optional<MailHeader>& header);
    MailOutcome Failed(MailIo io, std::string_view step);

    MailConnection& connection_;
    CMailReader reader_;
    int waitSeconds_;
    std::string password_;                  // hidden in what the server says
    std::vector<std::string> capabilities_; // upper case
    bool loggedIn_ = false;
    bool broken_ = false;
};

// Where a mailbox check ended: `loggedIn` tells a refused or failed login from a failure while
// listing, after which the messages heard so far stand.
struct MailboxCheck {
    MailOutcome outcome;
    bool loggedIn = false;
};

// The whole check: connect, log in, list, quit.
MailboxCheck CheckMailbox(MailConnector& connector, const MailEndpoint& endpoint,
                          const MailLogin& login, int waitSeconds,
                          const std::function<void(long)>& onCount,
                          const std::function<void(const MailHeader&)>& onMessage);

} // namespace tessaly
