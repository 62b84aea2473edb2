/*
 * Cuts the received bytes into lines. ReadLine takes them from buffer_, where start_ marks the
 * first byte not yet handed out, and asks the connection for more only when no complete line is
 * waiting. ReadDataLine adds the period rules of multi-line answers.
 */
#include "MailReader.h"

namespace tessaly {

MailIo CMailReader::ReadLine(std::string& line) {
    size_t scanned = start_;
    for (;;) {
        const size_t feed = buffer_.find('\n', scanned);
        if (feed != std::string::npos) {
            size_t end = feed;
            if (end > start_ && buffer_[end - 1] == '\r') {
                --end;
            }
            line.assign(buffer_, start_, end - start_);
            start_ = feed + 1;
            if (start_ == buffer_.size()) {
                buffer_.clear();
                start_ = 0;
            }
            return MailIo::Done;
        }
        if (buffer_.size() - start_ > kLongestLine) {
            return Garble();
        }
        if (start_ > 0) {
            buffer_.erase(0, start_);
            start_ = 0;
        }
        // Only new bytes are searched next: with "+O" left over, the search goes on at index 2.
        scanned = buffer_.size();
        if (const MailIo io = connection_.Receive(buffer_); io != MailIo::Done) {
            return io;
        }
    }
}

MailIo CMailReader::ReadDataLine(std::string& line, bool& end) {
    const MailIo io = ReadLine(line);
    if (io != MailIo::Done) {
        return io;
    }
    end = line == ".";
    // The lone period was tested first; here "..x" becomes ".x".
    if (!end && line.starts_with('.')) {
        line.erase(0, 1);
    }
    return MailIo::Done;
}

} // namespace tessaly
