/*
 * Converts text between UTF-8, UTF-16 and the ANSI code page, with UTF-16 as the meeting point of
 * all paths. Two helpers that take a code page do the work for the named functions, and a separate
 * check finds the characters that ANSI would lose.
 */
#include "WideTextWin32.h"

#include <windows.h>

#include <algorithm>

namespace tessaly {
namespace {

std::wstring WideFrom(UINT codePage, std::string_view text) {
    // The system function treats a size of 0 as an error, so empty text is answered here.
    if (text.empty()) {
        return {};
    }
    const int size = static_cast<int>(text.size());
    // The first call only measures. Because the size is passed explicitly, no terminator is
    // counted and the view needs none.
    const int length = ::MultiByteToWideChar(codePage, 0, text.data(), size, nullptr, 0);
    // A failed measurement gives 0, which ends as an empty string.
    std::wstring wide(static_cast<std::size_t>(std::max(length, 0)), L'\0');
    ::MultiByteToWideChar(codePage, 0, text.data(), size, wide.data(), length);
    return wide;
}

std::string NarrowFrom(UINT codePage, std::wstring_view text) {
    if (text.empty()) {
        return {};
    }
    const int size = static_cast<int>(text.size());
    const int length =
        ::WideCharToMultiByte(codePage, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(std::max(length, 0)), '\0');
    ::WideCharToMultiByte(codePage, 0, text.data(), size, narrow.data(), length, nullptr, nullptr);
    return narrow;
}

} // namespace

std::wstring WideFromUtf8(std::string_view text) {
    return WideFrom(CP_UTF8, text);
}

std::string Utf8FromWide(std::wstring_view text) {
    return NarrowFrom(CP_UTF8, text);
}

std::wstring WideFromAnsi(std::string_view text) {
    return WideFrom(CP_ACP, text);
}

std::string AnsiFromWide(std::wstring_view text) {
    return NarrowFrom(CP_ACP, text);
}

// Windows converts only to or from UTF-16, so this takes two steps.
std::string Utf8FromAnsi(std::string_view text) {
    return Utf8FromWide(WideFromAnsi(text));
}

std::string AnsiFromUtf8(std::string_view text) {
    return AnsiFromWide(WideFromUtf8(text));
}

std::wstring CharactersOutsideAnsi(std::wstring_view text) {
    std::wstring outside;
    // The usual answer, nothing, comes from one conversion of the whole text.
    BOOL anyLost = FALSE;
    // Without WC_NO_BEST_FIT_CHARS, a similar-looking letter could replace a missing one and the
    // loss would go unreported.
    if (text.empty() ||
        (::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(),
                               static_cast<int>(text.size()), nullptr, 0, nullptr, &anyLost) > 0 &&
         !anyLost)) {
        return outside;
    }
    for (size_t at = 0; at < text.size(); ++at) {
        // A surrogate pair is one character.
        const size_t length =
            at + 1 < text.size() && IS_HIGH_SURROGATE(text[at]) && IS_LOW_SURROGATE(text[at + 1])
                ? 2
                : 1;
        const std::wstring_view character = text.substr(at, length);
        // The loop's own increment takes the last unit: a pair at 4 moves to 5 here, then to 6.
        at += length - 1;
        char bytes[8] = {};
        BOOL lost = FALSE;
        const int written = ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, character.data(),
                                                  static_cast<int>(character.size()), bytes,
                                                  sizeof bytes, nullptr, &lost);
        // The search keeps a repeated character from being listed twice.
        if ((written == 0 || lost) && outside.find(character) == std::wstring::npos) {
            outside += character;
        }
    }
    return outside;
}

} // namespace tessaly
