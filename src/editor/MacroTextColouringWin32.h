// The macro text in the editor's rich edit box, coloured by kind: the whole text read in at once
// when it is set, and afterwards only the spans around what changed, so that a long macro colours
// without a stall while the user types.
#pragma once

#include "../system/HandlesWin32.h"
#include "EditorText.h"

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

namespace tessaly {

// The rich edit library; the program loads it only when an editor opens. False when it is
// missing.
UniqueModule LoadRichEdit();

class CMacroTextColouring {
  public:
    CMacroTextColouring(HWND box, const LanguageServices& services, EditorColours colours);

    // Puts `text` in the box, coloured, with the caret at the start.
    void SetText(std::string_view text);
    // The box's text, line breaks as CR LF, in the ANSI code page.
    std::string Text() const;
    // The text as the box holds it, before the code page of macro text is applied.
    std::wstring WideText() const;
    // Colours the spans that changed since the last colouring; the selection, the scroll
    // position and the modified flag stay.
    void Recolour();

  private:
    void StreamIn(const std::string& rtf);
    void Format(const ColouredSpan& span);

    HWND box_;
    const LanguageServices& services_;
    EditorColours colours_;
    LeadBytes leadBytes_{};
    // Kept between colourings, so their memory is reused: the text and its spans by byte, the
    // spans the box shows in its own positions, and the new ones.
    std::string text_;
    std::vector<ColouredSpan> byteSpans_;
    std::vector<ColouredSpan> spans_;
    std::vector<ColouredSpan> fresh_;
};

} // namespace tessaly
