// Any bytes as a message's header: the fields come out as UTF-8, and decoding never reads past
// what it was given.
#include "mail/MailCoding.h"
#include "mail/MailHeaders.h"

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

// Enough of UTF-8's rule to catch a byte left undecoded.
bool LooksUtf8(const std::string& text) {
    size_t follow = 0;
    for (const char c : text) {
        const auto byte = static_cast<uint8_t>(c);
        if (follow > 0) {
            if ((byte & 0xC0) != 0x80) {
                return false;
            }
            --follow;
        } else if (byte >= 0xF0) {
            follow = 3;
        } else if (byte >= 0xE0) {
            follow = 2;
        } else if (byte >= 0xC0) {
            follow = 1;
        } else if (byte >= 0x80) {
            return false;
        }
    }
    return follow == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const MailHeader header = ReadMailHeader(input);
    Require(LooksUtf8(header.from) && LooksUtf8(header.subject) && LooksUtf8(header.date),
            "a field that is not UTF-8");
    Require(LooksUtf8(DecodeHeaderValue(input)), "a decoded value that is not UTF-8");
    if (const std::optional<std::string> bytes = Base64Decode(input)) {
        Require(bytes->size() <= input.size(), "Base64 that grows");
    }
    return 0;
}
