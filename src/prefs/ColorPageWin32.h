// The Preferences page "Colors": how the macro editor colours each kind of text, tried out on a
// sample macro.
#pragma once

#include "../editor/MacroTextColouringWin32.h"
#include "../system/HandlesWin32.h"
#include "../ui/SkinPropertySheetWin32.h"
#include "PreferencesCommit.h"

#include <array>
#include <cstdint>
#include <optional>

namespace tessaly {

class CColorPage : public CSkinPropertyPage {
  public:
    // Loads the rich edit library the sample needs, so the page must be built before the sheet
    // creates its window. The values and the services must outlive the page.
    CColorPage(PreferencesPages& values, const LanguageServices& services);

    // Controls to values; nothing while the page's window does not exist.
    void Read();

  protected:
    BOOL OnInitDialog() override;
    bool OnCommand(int id, int code) override;
    bool OnApply() override { return true; }

  private:
    void ShowBoldFlags();
    void ColourSample();
    void ChooseColour(std::int32_t& colour);
    void Reset();

    PreferencesPages& values_;
    const LanguageServices& services_;
    UniqueModule richEdit_;
    // Rebuilt for each colouring, as it keeps the colours it was made with.
    std::optional<CMacroTextColouring> sample_;
    // The colour dialog's sixteen custom colours, kept while the page lives.
    std::array<COLORREF, 16> customColours_{};
};

} // namespace tessaly
