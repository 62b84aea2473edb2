// The three header fields that the mailbox window lists for a message.
#pragma once

#include <string>
#include <string_view>

namespace tessaly {

// `MailHeader`: From, Subject and Date of one message, as UTF-8, without the white space that
// follows the field's colon.
struct MailHeader {
    std::string from;
    std::string subject;
    std::string date;

    bool Complete() const { return !from.empty() && !subject.empty() && !date.empty(); }
    friend bool operator==(const MailHeader&, const MailHeader&) = default;
};

// Reads a message's header line by line, as the lines arrive. Field names are compared without
// regard to capitals, folded lines are joined, and the header ends at its first empty line: a body
// line that starts "From:" is no field. A later field of the same name replaces an earlier one.
class CHeaderScan {
  public:
    // The message's next line without its line break; false once the header has ended.
    bool Add(std::string_view line);
    // The fields read so far, encoded words decoded.
    MailHeader Header() const;

  private:
    void Finish();

    bool ended_ = false;
    std::string name_;  // the field being read, lower case
    std::string value_; // its raw value so far
    MailHeader raw_;
};

// The header of a whole message text (lines ending in CR LF or LF).
MailHeader ReadMailHeader(std::string_view message);

} // namespace tessaly
