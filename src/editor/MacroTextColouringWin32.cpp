/*
 * Keeps a rich edit box coloured by the categories that ColourSpans finds in its text. SetText
 * replaces everything by streaming in RTF; Recolour reads the box back, compares new spans with
 * those last shown, and formats the difference or streams it all again. Spans exist in two
 * measures: byteSpans_ counts bytes for building the RTF, while spans_ and fresh_ count the box's
 * own positions for comparing and selecting. Changes to the box's content or formatting run inside
 * a QuietBox, which puts the user's view back.
 */
#include "MacroTextColouringWin32.h"

#include <richedit.h>

#include <algorithm>

namespace tessaly {
namespace {

// Beyond this many changed spans one read of the whole text is quicker than formatting each.
constexpr size_t kMostSpansFormatted = 64;

// Screen updates and change notifications stop while the box is coloured, and come back with
// the selection, scroll position and modified flag it had.
class QuietBox {
  public:
    explicit QuietBox(HWND box) : box_(box) {
        ::SendMessageW(box_, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&selection_));
        ::SendMessageW(box_, EM_GETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&scroll_));
        modified_ = ::SendMessageW(box_, EM_GETMODIFY, 0, 0);
        // Setting the mask returns the previous one, so this single call both silences the
        // notifications and saves what the destructor restores.
        eventMask_ = ::SendMessageW(box_, EM_SETEVENTMASK, 0, 0);
        ::SendMessageW(box_, WM_SETREDRAW, FALSE, 0);
    }
    // The scroll position follows the selection because setting a selection may scroll the box.
    // Notifications and drawing return last, so the restoring itself stays unseen, and the box is
    // then invalidated because nothing was painted meanwhile.
    ~QuietBox() {
        ::SendMessageW(box_, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&selection_));
        ::SendMessageW(box_, EM_SETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&scroll_));
        ::SendMessageW(box_, EM_SETMODIFY, modified_, 0);
        ::SendMessageW(box_, EM_SETEVENTMASK, 0, eventMask_);
        ::SendMessageW(box_, WM_SETREDRAW, TRUE, 0);
        ::InvalidateRect(box_, nullptr, FALSE);
    }
    // A copy would restore the box a second time, from its own saved state.
    QuietBox(const QuietBox&) = delete;
    QuietBox& operator=(const QuietBox&) = delete;

    // Replaces the saved selection; the box itself gets it when the destructor runs.
    void SetSelection(CHARRANGE selection) { selection_ = selection; }
    void SetScroll(POINT scroll) { scroll_ = scroll; }

  private:
    HWND box_;
    CHARRANGE selection_{};
    POINT scroll_{};
    LRESULT modified_ = 0;
    LRESULT eventMask_ = 0;
};

struct StreamSource {
    std::string_view rest;
};

// The box calls this repeatedly until it gives 0 bytes. With 10,000 bytes left and 4,096 wanted
// each time, it gives 4,096, 4,096, 1,808 and then 0. The return value 0 means no error, not the
// end.
DWORD CALLBACK ReadStream(DWORD_PTR cookie, LPBYTE buffer, LONG wanted, LONG* given) {
    auto& source = *reinterpret_cast<StreamSource*>(cookie);
    const size_t count = std::min(source.rest.size(), static_cast<size_t>(wanted));
    std::copy_n(source.rest.data(), count, buffer);
    source.rest.remove_prefix(count);
    *given = static_cast<LONG>(count);
    return 0;
}

// The end of the last span, which relies on the spans being in text order: a last span at 12 of
// length 5 gives 17.
size_t CoveredLength(const std::vector<ColouredSpan>& spans) {
    return spans.empty() ? 0 : spans.back().begin + spans.back().length;
}

} // namespace

UniqueModule LoadRichEdit() {
    return UniqueModule(::LoadLibraryExA("riched20.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32));
}

CMacroTextColouring::CMacroTextColouring(HWND box, const LanguageServices& services,
                                         EditorColours colours)
    : box_(box), services_(services), colours_(colours) {
    for (int c = 0; c < 256; ++c) {
        leadBytes_[c] = ::IsDBCSLeadByte(static_cast<BYTE>(c)) != FALSE;
    }
    // The default limit is 32,767 characters: a long recording would lose its end.
    ::SendMessageW(box_, EM_EXLIMITTEXT, 0, 0x7FFFFFFE);
    ::SendMessageW(box_, EM_SETBKGNDCOLOR, 0, colours_.back);
}

std::string CMacroTextColouring::Text() const {
    GETTEXTLENGTHEX length{GTL_USECRLF | GTL_PRECISE | GTL_NUMBYTES, CP_ACP};
    const auto bytes =
        ::SendMessageW(box_, EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&length), 0);
    // One extra byte for the terminator that EM_GETTEXTEX writes; the resize below drops it again.
    std::string text(static_cast<size_t>(bytes) + 1, '\0');
    GETTEXTEX request{static_cast<DWORD>(text.size()), GT_USECRLF, CP_ACP, nullptr, nullptr};
    const auto copied = ::SendMessageW(box_, EM_GETTEXTEX, reinterpret_cast<WPARAM>(&request),
                                       reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(copied));
    return text;
}

std::wstring CMacroTextColouring::WideText() const {
    constexpr UINT kUtf16 = 1200;
    GETTEXTLENGTHEX length{GTL_USECRLF | GTL_PRECISE, kUtf16};
    const auto characters =
        ::SendMessageW(box_, EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&length), 0);
    std::wstring text(static_cast<size_t>(characters) + 1, L'\0');
    // The size is in bytes though the length above is in characters: 10 characters need 11
    // wchar_t, so 22 bytes.
    GETTEXTEX request{static_cast<DWORD>(text.size() * sizeof(wchar_t)), GT_USECRLF, kUtf16,
                      nullptr, nullptr};
    const auto copied = ::SendMessageW(box_, EM_GETTEXTEX, reinterpret_cast<WPARAM>(&request),
                                       reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(copied));
    return text;
}

void CMacroTextColouring::StreamIn(const std::string& rtf) {
    // A local is enough, since EM_STREAMIN makes its ReadStream calls before SendMessage returns.
    StreamSource source{rtf};
    EDITSTREAM stream{reinterpret_cast<DWORD_PTR>(&source), 0, ReadStream};
    ::SendMessageW(box_, EM_STREAMIN, SF_RTF, reinterpret_cast<LPARAM>(&stream));
}

void CMacroTextColouring::SetText(std::string_view text) {
    text_.assign(text);
    ColourSpans(services_, text_, byteSpans_);
    {
        QuietBox quiet(box_);
        quiet.SetSelection({0, 0});
        quiet.SetScroll({0, 0});
        StreamIn(ColouredRtf(text_, byteSpans_, colours_, ::GetACP()));
    }
    spans_ = byteSpans_;
    // The text has CR LF where the box counts one position, and a double-byte character is one
    // position too. In "ab", CR LF, "cd" the c is at byte 4 but at position 3.
    ToControlPositions(text_, leadBytes_, spans_);
}

// Moves the selection to the span, so it must run while a QuietBox holds the user's own.
void CMacroTextColouring::Format(const ColouredSpan& span) {
    const CategoryStyle& style = colours_.Of(span.category);
    CHARRANGE range{static_cast<LONG>(span.begin), static_cast<LONG>(span.begin + span.length)};
    ::SendMessageW(box_, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
    CHARFORMAT2W format{};
    format.cbSize = sizeof format;
    // With CFM_BOLD in the mask, an effects value of 0 removes bold instead of leaving it; font
    // and size are not touched.
    format.dwMask = CFM_COLOR | CFM_BOLD;
    format.crTextColor = style.colour;
    format.dwEffects = style.bold ? CFE_BOLD : 0;
    ::SendMessageW(box_, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
}

void CMacroTextColouring::Recolour() {
    const size_t before = CoveredLength(spans_);
    text_ = Text();
    ColourSpans(services_, text_, byteSpans_);
    fresh_ = byteSpans_;
    ToControlPositions(text_, leadBytes_, fresh_);
    const SpanRange changed = ChangedSpans(spans_, before, fresh_, CoveredLength(fresh_));
    // 64 changed spans are still formatted singly; 65 cause a full read.
    if (changed.end - changed.first > kMostSpansFormatted) {
        QuietBox quiet(box_);
        StreamIn(ColouredRtf(text_, byteSpans_, colours_, ::GetACP()));
    } else if (!changed.Empty()) {
        QuietBox quiet(box_);
        for (size_t i = changed.first; i < changed.end; ++i) {
            Format(fresh_[i]);
        }
    }
    // Needed even when nothing was formatted, since positions may have moved. Swapping keeps the
    // memory of both vectors for the next call.
    spans_.swap(fresh_);
}

} // namespace tessaly
