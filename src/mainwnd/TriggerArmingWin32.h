// Hot-key mode as the window system sees it: a trigger plan's hot keys registered on the main
// window, its typed sequences watched through the key reports, and the windows in front watched
// on a timer; besides, the stop and enable/disable hot keys, registered all the time.
#pragma once

#include "../store/MacroCollection.h"
#include "../system/HookLibrariesWin32.h"
#include "../triggers/AlphaMatcher.h"
#include "../triggers/TriggerPlan.h"
#include "../triggers/WindowTrigger.h"
#include "../ui/DialogWin32.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessaly {

class CTriggerArming {
  public:
    // The main window's timer that watches the windows in front while armed.
    static constexpr UINT_PTR kWindowTriggerTimer = 2;

    CTriggerArming(const CDialogWindow& window, CHookLibraries& hooks,
                   const LanguageServices& services);

    // The stop and enable/disable hot keys; a key another program holds is left to it. The texts
    // of the keys the system refused.
    std::vector<std::string> RegisterAlwaysOnKeys(std::string_view stopKey,
                                                  std::string_view enableDisableKey);
    // Whether the system would give the main window the key `text` names (none: nothing to
    // give); the key is not kept.
    bool KeyAvailable(std::string_view text);
    void UnregisterAlwaysOnKeys();

    // Arms what `plan` says, in place of whatever was armed.
    void Arm(const TriggerPlan& plan);
    void Disarm();
    bool Armed() const { return armed_; }

    // A key report while armed: the row whose typed sequence it completed, once the sequence is
    // erased from where it was typed; nothing otherwise.
    std::optional<size_t> OnKeyReport(WPARAM key, LPARAM flags);
    // The timer's tick: the row to start for a window that came to the front.
    std::optional<size_t> OnWindowTick(const MacroCollection& macros);

  private:
    bool Register(int id, std::string_view text);

    const CDialogWindow& window_;
    CHookLibraries& hooks_;
    const KeyVocabulary& vocabulary_;
    AlphaMacroMatcher matcher_;
    WindowTriggerWatch windowWatch_;
    std::vector<int> registered_;
    bool armed_ = false;
};

} // namespace tessaly
