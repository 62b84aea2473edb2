/*
 * Edits the editor's colours and bold flags in the page values and shows their effect at once. A
 * colour button writes the chosen colour straight into the values, while a click on a bold box
 * reads the boxes back into them. Either way the sample is then rebuilt from the values and the
 * sheet is told that the page has changed. Nothing here writes to the program's settings.
 */
#include "ColorPageWin32.h"

#include "../editor/EditorText.h"
#include "../resources/resource.h"
#include "../ui/DialogWin32.h"

#include <commdlg.h>

namespace tessaly {
namespace {

constexpr char kSampleText[] = "<Comment: This macro types 'hello world'><Shift Down>h<Shift "
                               "Up>ello world<Sound:Beep>";

// Dark green comments, blue special keys, purple events, black text on white, none bold.
constexpr ColorsPageValues kResetColours{0x286000, 0xFF0000, 0x800080, 0, 0xFFFFFF, 0, 0, 0, 0};

// Ties a check box to the flag it edits, so that showing, reading and clicking all go through one
// table.
struct BoldBox {
    int id;
    std::int32_t ColorsPageValues::*flag;
};

constexpr std::array<BoldBox, 4> kBoldBoxes = {{
    {IDC_BOLD_SPECIAL, &ColorsPageValues::specialBold},
    {IDC_BOLD_EVENTS, &ColorsPageValues::eventBold},
    {IDC_BOLD_COMMENTS, &ColorsPageValues::commentBold},
    {IDC_BOLD_TEXT, &ColorsPageValues::textBold},
}};

struct ColourButton {
    int id;
    std::int32_t ColorsPageValues::*colour;
};

constexpr std::array<ColourButton, 5> kColourButtons = {{
    {IDC_COLOR_COMMENTS, &ColorsPageValues::commentColor},
    {IDC_COLOR_SPECIAL, &ColorsPageValues::specialKeyColor},
    {IDC_COLOR_EVENTS, &ColorsPageValues::eventColor},
    {IDC_COLOR_TEXT, &ColorsPageValues::textColor},
    {IDC_COLOR_BACKGROUND, &ColorsPageValues::backColor},
}};

// The sample shows the colours as the editor will, once they are settings.
EditorColours ColoursOf(const ColorsPageValues& page) {
    Settings settings;
    CopyColors(page, settings);
    return EditorColoursOf(settings);
}

} // namespace

// `richEdit_` is declared before `sample_`, so the sample is destroyed before the library it needs
// is released.
CColorPage::CColorPage(PreferencesPages& values, const LanguageServices& services)
    : CSkinPropertyPage(IDD_PREFS_COLORS), values_(values), services_(services),
      richEdit_(LoadRichEdit()) {}

BOOL CColorPage::OnInitDialog() {
    ShowBoldFlags();
    ColourSample();
    return TRUE;
}

void CColorPage::ShowBoldFlags() {
    for (const BoldBox& box : kBoldBoxes) {
        SetChecked(Handle(), box.id, values_.colors.*box.flag != 0);
    }
}

void CColorPage::ColourSample() {
    // The old colouring goes before a new one is attached to the same control.
    sample_.reset();
    sample_.emplace(Item(IDC_COLOR_SAMPLE), services_, ColoursOf(values_.colors));
    sample_->SetText(kSampleText);
}

bool CColorPage::OnCommand(int id, int code) {
    if (code != BN_CLICKED) {
        return false;
    }
    if (id == IDC_COLOR_RESET) {
        Reset();
        return true;
    }
    for (const ColourButton& button : kColourButtons) {
        if (button.id == id) {
            ChooseColour(values_.colors.*button.colour);
            return true;
        }
    }
    for (const BoldBox& box : kBoldBoxes) {
        if (box.id == id) {
            // Read must come first, because ColourSample draws from the values and not from the
            // boxes.
            Read();
            ColourSample();
            PropSheet_Changed(Sheet(), Handle());
            return true;
        }
    }
    return false;
}

// The colour dialog is bound at its first use, so the program does not load it at every start.
void CColorPage::ChooseColour(std::int32_t& colour) {
    // The lookup runs once. If it fails, the null result is kept and the colour buttons do
    // nothing.
    static const auto chooseColor =
        SystemEntryPoint<decltype(&::ChooseColorW)>("comdlg32.dll", "ChooseColorW");
    if (chooseColor == nullptr) {
        return;
    }
    CHOOSECOLORW choice{};
    choice.lStructSize = sizeof choice;
    choice.hwndOwner = Handle();
    choice.lpCustColors = customColours_.data();
    if (!chooseColor(&choice)) {
        return;
    }
    // The low 24 bits hold the colour as 0xBBGGRR, so pure red is stored as 0x0000FF.
    colour = static_cast<std::int32_t>(choice.rgbResult & 0xFFFFFF);
    ColourSample();
    PropSheet_Changed(Sheet(), Handle());
}

void CColorPage::Reset() {
    values_.colors = kResetColours;
    ShowBoldFlags();
    ColourSample();
    PropSheet_Changed(Sheet(), Handle());
}

// Colours need no reading here, since ChooseColour and Reset store them at once.
void CColorPage::Read() {
    if (Handle() == nullptr) {
        return;
    }
    for (const BoldBox& box : kBoldBoxes) {
        values_.colors.*box.flag = IsChecked(Handle(), box.id) ? 1 : 0;
    }
}

} // namespace tessaly
