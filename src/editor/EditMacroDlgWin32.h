// "Edit Macro": a keystroke macro as macro text in a coloured rich edit box, with key buttons and
// a list of commands that insert tags, and recordings inserted or appended where the user wants
// them. OK gives the macro the text's events.
#pragma once

#include "../language/MacroText.h"
#include "../system/HandlesWin32.h"
#include "../system/Settings.h"
#include "../ui/RecordingWin32.h"
#include "../ui/SkinDialogWin32.h"
#include "EditorCommandsWin32.h"
#include "MacroTextColouringWin32.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tessaly {

class CEditMacroDlg : public CSkinDialog, public RecordingTarget, private MacroTextInsertion {
  public:
    // `context` gives the commands what they ask about: the macro list, the file, the settings.
    CEditMacroDlg(const LanguageServices& services, const Settings& settings,
                  RecordingHost& recording, const EditorContext& context);

    // In: the macro's events and its text (empty for a recording never edited as text). Out on
    // OK: the events of the text, and the text the macro keeps.
    EventList events;
    std::string macroText;

    // Runs the editor; IDOK or IDCANCEL.
    INT_PTR DoModal(HWND owner);

    HWND RecordingWindow() const override { return Handle(); }
    void RecordingEnded() override;

  protected:
    BOOL OnInitDialog() override;
    bool OnCommand(int id, int code) override;
    bool OnTimer(UINT_PTR id) override;

  private:
    enum class RecordInto { Caret, End };

    HWND Box() const;
    void FillCommandList();
    void Insert(std::string_view tag, Placement placement) override;
    void Record(RecordInto where);
    void Finish();

    const LanguageServices& services_;
    const Settings& settings_;
    RecordingHost& recording_;
    CEditorCommands commands_;
    UniqueModule richEdit_;
    std::optional<CMacroTextColouring> colouring_;
    // The text as the box showed it at opening: OK keeps the events while it is unchanged.
    std::string shownText_;
    bool hadText_ = false;
    // What a recording started here records into, and where its text goes.
    EventList recorded_;
    RecordInto recordInto_ = RecordInto::Caret;
    LONG recordCaret_ = 0;
};

} // namespace tessaly
