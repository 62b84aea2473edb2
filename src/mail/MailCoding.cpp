/*
 * Turns mail header values into UTF-8 and converts bytes to and from Base64. DecodeHeaderValue
 * tries ReadEncodedWord at each position it reaches; a word passes through Base64Decode or QDecode
 * to bytes, then through CharsetToUtf8 to text. A failure anywhere in that chain comes back as an
 * empty optional, and the characters are then kept as ordinary text. Such text is gathered and
 * goes through RawToUtf8.
 */
#include "MailCoding.h"

#include "../language/TextCase.h"
#include "../language/Windows1252.h"

#include <array>
#include <cstdint>

namespace tessaly {
namespace {

constexpr std::string_view kBase64 =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The position in the alphabet is the value: "A" is 0, "a" is 26, "/" is 63. The padding sign "="
// is not in it and gives -1.
int Base64Value(char c) {
    const size_t at = kBase64.find(c);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

// Writes one to three bytes, which is enough for codes up to 0xFFFF; callers pass nothing larger.
// 0x20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

std::string Windows1252ToUtf8(std::string_view bytes) {
    std::string out;
    for (const char c : bytes) {
        const auto byte = static_cast<uint8_t>(c);
        // The five unassigned bytes stay the Latin-1 controls they are numbered as.
        const char16_t mapped = Windows1252Character(byte);
        AppendUtf8(out, mapped != 0 ? mapped : byte);
    }
    return out;
}

std::string Latin9ToUtf8(std::string_view bytes) {
    std::string out;
    for (const char c : bytes) {
        uint32_t code = static_cast<uint8_t>(c);
        // ISO-8859-15 differs from Latin-1 in these eight bytes only; every other byte is its own
        // code point.
        switch (code) {
        case 0xA4:
            code = 0x20AC;
            break;
        case 0xA6:
            code = 0x0160;
            break;
        case 0xA8:
            code = 0x0161;
            break;
        case 0xB4:
            code = 0x017D;
            break;
        case 0xB8:
            code = 0x017E;
            break;
        case 0xBC:
            code = 0x0152;
            break;
        case 0xBD:
            code = 0x0153;
            break;
        case 0xBE:
            code = 0x0178;
            break;
        default:
            break;
        }
        AppendUtf8(out, code);
    }
    return out;
}

bool IsUtf8(std::string_view bytes) {
    size_t i = 0;
    while (i < bytes.size()) {
        // Bytes 0x80 to 0xC1 cannot begin a character: they are continuation bytes or would start
        // an overlong form. From 0xF5 on, the code would lie beyond Unicode. Both ranges end in
        // the last branch.
        const auto lead = static_cast<uint8_t>(bytes[i]);
        size_t follow = 0;
        if (lead < 0x80) {
            follow = 0;
        } else if (lead >= 0xC2 && lead < 0xE0) {
            follow = 1;
        } else if (lead >= 0xE0 && lead < 0xF0) {
            follow = 2;
        } else if (lead >= 0xF0 && lead < 0xF5) {
            follow = 3;
        } else {
            return false;
        }
        // i + follow is the index of the character's last byte, so a sequence cut off by the end
        // of the text is refused before it is read.
        if (follow > 0 && i + follow >= bytes.size()) {
            return false;
        }
        for (size_t k = 1; k <= follow; ++k) {
            if ((static_cast<uint8_t>(bytes[i + k]) & 0xC0) != 0x80) {
                return false;
            }
        }
        i += follow + 1;
    }
    return true;
}

// UTF-8 is tried first because accented Windows-1252 text rarely happens to be well-formed UTF-8.
// A lone E9 fails the test and becomes C3 A9.
std::string RawToUtf8(std::string_view bytes) {
    return IsUtf8(bytes) ? std::string(bytes) : Windows1252ToUtf8(bytes);
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    const char lower = LowerAscii(c);
    return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}

std::optional<std::string> QDecode(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '_') {
            out += ' ';
        } else if (text[i] == '=') {
            // Both hex digits must be present: "=E9" gives 14 * 16 + 9 = 233, while "=E" at the
            // end makes the whole word undecodable.
            if (i + 2 >= text.size()) {
                return std::nullopt;
            }
            const int high = HexValue(text[i + 1]);
            const int low = HexValue(text[i + 2]);
            if (high < 0 || low < 0) {
                return std::nullopt;
            }
            out += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// One encoded word at the start of `text`: its length and its decoded UTF-8 text.
struct EncodedWord {
    size_t length = 0;
    std::string text;
};

std::optional<EncodedWord> ReadEncodedWord(std::string_view text) {
    if (!text.starts_with("=?")) {
        return std::nullopt;
    }
    const size_t charsetEnd = text.find('?', 2);
    // Exactly one character, the encoding, may stand between the second and third "?". In
    // "=?utf-8?B?SGk=?=" charsetEnd is 7, the "B" is at 8 and the next "?" at 9.
    if (charsetEnd == std::string_view::npos || charsetEnd + 2 >= text.size() ||
        text[charsetEnd + 2] != '?') {
        return std::nullopt;
    }
    // The search starts behind the third "?", since a Q text that begins with "=" would otherwise
    // form a false "?=" with it. In the example above, end is 14, the encoded part is "SGk=" and
    // the word's length is 16.
    const size_t end = text.find("?=", charsetEnd + 3);
    if (end == std::string_view::npos) {
        return std::nullopt;
    }
    std::string_view charset = text.substr(2, charsetEnd - 2);
    charset = charset.substr(0, charset.find('*')); // a language tag ("utf-8*en")
    const std::string_view encoded = text.substr(charsetEnd + 3, end - charsetEnd - 3);
    // An encoded word contains no blanks, so a match that spans some is ordinary text.
    if (encoded.find_first_of(" \t") != std::string_view::npos) {
        return std::nullopt;
    }
    const char encoding = LowerAscii(text[charsetEnd + 1]);
    const std::optional<std::string> bytes = encoding == 'b'   ? Base64Decode(encoded)
                                             : encoding == 'q' ? QDecode(encoded)
                                                               : std::nullopt;
    if (!bytes) {
        return std::nullopt;
    }
    std::optional<std::string> decoded = CharsetToUtf8(charset, *bytes);
    if (!decoded) {
        return std::nullopt;
    }
    return EncodedWord{end + 2, std::move(*decoded)};
}

} // namespace

std::string Base64Encode(std::string_view bytes) {
    std::string out;
    // Four characters for every group of three bytes begun: 4 bytes give (4 + 2) / 3 * 4 = 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        uint32_t group = static_cast<uint8_t>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) {
            group |= static_cast<uint8_t>(bytes[i + 1]) << 8;
        }
        if (i + 2 < bytes.size()) {
            group |= static_cast<uint8_t>(bytes[i + 2]);
        }
        out += kBase64[(group >> 18) & 0x3F];
        out += kBase64[(group >> 12) & 0x3F];
        // Bytes missing from the last group count as zero bits, and "=" replaces the characters
        // that would hold nothing else: "Hi" becomes "SGk=".
        out += i + 1 < bytes.size() ? kBase64[(group >> 6) & 0x3F] : '=';
        out += i + 2 < bytes.size() ? kBase64[group & 0x3F] : '=';
    }
    return out;
}

std::optional<std::string> Base64Decode(std::string_view text) {
    std::string out;
    uint32_t bits = 0;
    int count = 0;
    bool padded = false;
    for (const char c : text) {
        if (c == '\r' || c == '\n' || c == ' ' || c == '\t') {
            continue;
        }
        if (c == '=') {
            // Padding is only noted, and data after it is refused. The number of leftover
            // characters decides the final bytes, so text without its padding decodes too.
            padded = true;
            continue;
        }
        const int value = Base64Value(c);
        if (value < 0 || padded) {
            return std::nullopt;
        }
        bits = (bits << 6) | static_cast<uint32_t>(value);
        if (++count == 4) {
            out += static_cast<char>((bits >> 16) & 0xFF);
            out += static_cast<char>((bits >> 8) & 0xFF);
            out += static_cast<char>(bits & 0xFF);
            bits = 0;
            count = 0;
        }
    }
    // One leftover character carries six bits, too few for a byte.
    if (count == 1) {
        return std::nullopt;
    }
    // Two characters hold 12 bits, one byte and 4 spare; three hold 18, two bytes and 2 spare. The
    // shifts drop the spare low bits.
    if (count == 2) {
        out += static_cast<char>((bits >> 4) & 0xFF);
    } else if (count == 3) {
        out += static_cast<char>((bits >> 10) & 0xFF);
        out += static_cast<char>((bits >> 2) & 0xFF);
    }
    return out;
}

std::optional<std::string> CharsetToUtf8(std::string_view charset, std::string_view bytes) {
    const std::string name = LowerCopy(charset);
    if (name == "utf-8" || name == "utf8") {
        // Bytes that contradict their declared UTF-8 are refused rather than guessed at, so the
        // encoded word stays visible as written.
        return IsUtf8(bytes) ? std::optional<std::string>(bytes) : std::nullopt;
    }
    if (name == "us-ascii" || name == "iso-8859-1" || name == "latin1" || name == "windows-1252" ||
        name == "cp1252") {
        // Windows-1252 is what senders that say Latin-1 mean in practice.
        return Windows1252ToUtf8(bytes);
    }
    if (name == "iso-8859-15") {
        return Latin9ToUtf8(bytes);
    }
    return std::nullopt;
}

std::string DecodeHeaderValue(std::string_view value) {
    std::string out;
    std::string raw; // undecoded text waiting to be converted as a whole
    bool lastWasWord = false;
    size_t i = 0;
    while (i < value.size()) {
        if (const std::optional<EncodedWord> word = ReadEncodedWord(value.substr(i))) {
            // White space between two encoded words is not part of the text.
            const bool onlyBlanks = raw.find_first_not_of(" \t") == std::string::npos;
            // Blanks are dropped only between two words; before the first word, or next to other
            // text, they are kept. An empty raw adds nothing either way.
            if (!(lastWasWord && onlyBlanks)) {
                out += RawToUtf8(raw);
            }
            raw.clear();
            out += word->text;
            i += word->length;
            lastWasWord = true;
            continue;
        }
        // Bytes are collected one at a time but converted together, because a multi-byte character
        // converted in pieces would fail the UTF-8 test.
        raw += value[i];
        // Blanks leave the flag set, so a word, a space and another word still count as adjacent;
        // any other character ends that.
        if (value[i] != ' ' && value[i] != '\t') {
            lastWasWord = false;
        }
        ++i;
    }
    // Text after the last word is kept, trailing blanks included.
    out += RawToUtf8(raw);
    return out;
}

} // namespace tessaly
