/*
 * Picks the From, Subject and Date fields out of a message's header. ReadMailHeader cuts the text
 * into lines and feeds them to CHeaderScan::Add, which gathers one field at a time in name_ and
 * value_; Finish moves that field into raw_ once the next field or the empty line shows that it is
 * complete. Decoding waits until Header, so it sees a folded value in one piece.
 */
#include "MailHeaders.h"

#include "../language/TextCase.h"
#include "MailCoding.h"

namespace tessaly {
namespace {

std::string_view TrimLeadingBlanks(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t");
    return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

} // namespace

bool CHeaderScan::Add(std::string_view line) {
    if (ended_) {
        return false;
    }
    if (line.empty()) {
        Finish();
        ended_ = true;
        return false;
    }
    // After a line without a colon name_ is empty, so a continuation gathered here is dropped by
    // Finish.
    if (line.front() == ' ' || line.front() == '\t') {
        value_ += line; // unfolding keeps the blank that starts the continuation
        return true;
    }
    Finish();
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos) {
        return true; // not a field; what follows may still be
    }
    name_ = LowerCopy(line.substr(0, colon));
    value_.assign(line.substr(colon + 1));
    return true;
}

void CHeaderScan::Finish() {
    std::string* field = name_ == "from"      ? &raw_.from
                         : name_ == "subject" ? &raw_.subject
                         : name_ == "date"    ? &raw_.date
                                              : nullptr;
    if (field != nullptr) {
        *field = TrimLeadingBlanks(value_);
    }
    name_.clear();
    value_.clear();
}

MailHeader CHeaderScan::Header() const {
    // Finishes a copy: the field still being gathered counts, while the scan itself can go on
    // taking lines.
    CHeaderScan finished = *this;
    finished.Finish();
    return MailHeader{DecodeHeaderValue(finished.raw_.from),
                      DecodeHeaderValue(finished.raw_.subject),
                      DecodeHeaderValue(finished.raw_.date)};
}

MailHeader ReadMailHeader(std::string_view message) {
    CHeaderScan scan;
    while (!message.empty()) {
        const size_t feed = message.find('\n');
        std::string_view line = message.substr(0, feed);
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        // Without a line feed this was the last line, and feed + 1 would wrap to 0 and leave the
        // loop on the same text for good.
        if (!scan.Add(line) || feed == std::string_view::npos) {
            break;
        }
        message.remove_prefix(feed + 1);
    }
    return scan.Header();
}

} // namespace tessaly
