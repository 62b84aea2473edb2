// What a fired trigger does (a hot key, a typed sequence, a window in front, a menu's choice, a
// run-mode start, a macro calling another): a Program macro opens its programs, a Menu macro shows
// its menu and runs the chosen macro as its own hot key would, a keystroke macro goes to the
// playback through the main window's queue.
#pragma once

#include "../playback/PlaybackEngine.h"
#include "../ui/DialogWin32.h"
#include "../ui/PopupMenuWin32.h"
#include "MacroDocument.h"
#include "MacroMenuWin32.h"
#include "SecureViewWin32.h"

namespace tessaly {

// A macro to play: posted by the trigger dispatch and the window trigger, wparam the row index.
inline constexpr UINT MSG_START_MACRO = 1041;

class CTriggerDispatch {
  public:
    // `program` arms and disarms the triggers around a menu and ends a run-mode start.
    CTriggerDispatch(const CDialogWindow& window, const CMacroDocument& document,
                     const CPlaybackEngine& engine, const CSecureView& secureView,
                     CPopupMenuOwner& popupOwner, PlaybackProgram& program);

    // Row `index` fired as its hot key would.
    void Run(size_t index);
    // A Program or Menu macro called from a playing macro.
    void Dispatch(size_t index);
    // Shows a menu as a Menu macro shows it; the choice is not used (the wizard's test).
    void TestMenu(const CMacroMenu& menu);

  private:
    void ShowMenu(size_t index);

    const CDialogWindow& window_;
    const CMacroDocument& document_;
    const CPlaybackEngine& engine_;
    const CSecureView& secureView_;
    CPopupMenuOwner& popupOwner_;
    PlaybackProgram& program_;
    CMacroMenuPopup menuPopup_;
};

} // namespace tessaly
