// Reads a mail server's answers line by line, whatever way the network splits them: a line ends
// at its line feed, never at a pause in the data.
#pragma once

#include "MailConnection.h"

#include <string>

namespace tessaly {

class CMailReader {
  public:
    // No line of a mail dialogue comes near this; a peer that sends more without a line break
    // is not speaking the protocol.
    static constexpr size_t kLongestLine = 1 << 20;

    explicit CMailReader(MailConnection& connection) : connection_(connection) {}

    // The next line without its CR LF (or bare LF). Failed when the line would pass
    // kLongestLine; then Garbled() is true.
    MailIo ReadLine(std::string& line);
    // A line of a POP3 multi-line answer with its added period removed; `end` is set at the
    // terminating "." line.
    MailIo ReadDataLine(std::string& line, bool& end);

    // The peer sent something that is not an answer of the protocol.
    bool Garbled() const { return garbled_; }
    // Notes that the dialogue could not read an answer; Failed, for the caller to return.
    MailIo Garble() {
        garbled_ = true;
        return MailIo::Failed;
    }
    // Bytes that arrived beyond the lines read so far. When a server switches to TLS, nothing
    // may be waiting: such bytes were sent in the clear and would pass as protected.
    bool HasUnread() const { return start_ < buffer_.size(); }

  private:
    MailConnection& connection_;
    std::string buffer_;
    size_t start_ = 0;
    bool garbled_ = false;
};

} // namespace tessaly
