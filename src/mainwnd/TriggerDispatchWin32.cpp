#include "TriggerDispatchWin32.h"

#include "../system/ProgramLaunchWin32.h"

namespace tessaly {

CTriggerDispatch::CTriggerDispatch(const CDialogWindow& window, const CMacroDocument& document,
                                   const CPlaybackEngine& engine, const CSecureView& secureView,
                                   CPopupMenuOwner& popupOwner, PlaybackProgram& program)
    : window_(window), document_(document), engine_(engine), secureView_(secureView),
      popupOwner_(popupOwner), program_(program) {}

void CTriggerDispatch::Run(size_t index) {
    if (index >= document_.Macros().Size()) {
        return;
    }
    const MacroRow& row = document_.Macros().Row(index);
    switch (ContentKindOfTypeText(row.typeText)) {
    case ContentKind::Programs:
        if (row.record.programs) {
            LaunchProgramList(window_.Handle(), *row.record.programs);
        }
        if (engine_.RunOnce()) {
            program_.CloseMainWindow();
        }
        return;
    case ContentKind::Menu:
        ShowMenu(index);
        return;
    case ContentKind::Events:
        ::PostMessageW(window_.Handle(), MSG_START_MACRO, index, 0);
        return;
    }
}

void CTriggerDispatch::Dispatch(size_t index) {
    const MacroRow& row = document_.Macros().Row(index);
    if (row.record.programs) {
        LaunchProgramList(window_.Handle(), *row.record.programs);
    } else if (row.record.menu) {
        ShowMenu(index);
    }
}

void CTriggerDispatch::TestMenu(const CMacroMenu& menu) {
    menuPopup_.Show(popupOwner_, menu);
}

// The chosen entry runs as its own hot key would, through the window's queue once the menu is
// gone and the front is back with the window that had it; while a playback calls the menu, the
// triggers stay off until it ends. A program started only to play this menu ends when nothing is
// chosen.
void CTriggerDispatch::ShowMenu(size_t index) {
    program_.LeaveHotKeyMode();
    std::optional<size_t> chosen;
    if (const CMacroMenu* menu = document_.Macros().Row(index).record.menu.get()) {
        if (const std::optional<size_t> entry = menuPopup_.Show(popupOwner_, *menu)) {
            const MenuEntry& picked = menu->entries[*entry];
            chosen = document_.Macros().FindByTriggerAndDescription(
                picked.trigger, picked.description, secureView_.Hidden());
        }
    }
    if (chosen) {
        ::PostMessageW(window_.Handle(), WM_HOTKEY, *chosen, 0);
    }
    if (engine_.IsPlaying()) {
        return;
    }
    if (engine_.RunOnce()) {
        if (!chosen) {
            program_.CloseMainWindow();
        }
        return;
    }
    program_.EnterHotKeyMode();
}

} // namespace tessaly
