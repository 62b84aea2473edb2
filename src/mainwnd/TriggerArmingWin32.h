// Hot-key mode as the window system sees it: a trigger plan's hot keys registered on the main
// window, its typed sequences watched through the key reports, and the windows in front watched
// on a timer; besides, the stop and enable/disable hot keys, registered all the time. A key the
// system refuses is asked for again on a timer of its own until it is held or given up.
#pragma once

#include "../store/MacroCollection.h"
#include "../system/HookLibrariesWin32.h"
#include "../triggers/AlphaMatcher.h"
#include "../triggers/HotKeyHolder.h"
#include "../triggers/TriggerPlan.h"
#include "../triggers/WindowTrigger.h"
#include "../ui/DialogWin32.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessaly {

// The main window's hot keys as the system registers them.
class CWindowHotKeys final : public HotKeyPlatform {
  public:
    explicit CWindowHotKeys(const CDialogWindow& window) : window_(window) {}

    bool Register(int id, PlatformHotKey key) override;
    void Unregister(int id) override;

  private:
    const CDialogWindow& window_;
};

class CTriggerArming {
  public:
    // The main window's timer that watches the windows in front while armed.
    static constexpr UINT_PTR kWindowTriggerTimer = 2;
    // The main window's timer that asks again for refused hot keys, running while one waits.
    static constexpr UINT_PTR kHotKeyRetryTimer = 7;

    CTriggerArming(const CDialogWindow& window, CHookLibraries& hooks,
                   const LanguageServices& services);

    // The stop and enable/disable hot keys, in place of the ones held.
    void HoldAlwaysOnKeys(std::string_view stopKey, std::string_view enableDisableKey);
    // Whether the system would give the main window the key `text` names (none: nothing to
    // give); the key is not kept.
    bool KeyAvailable(std::string_view text);
    void ReleaseAlwaysOnKeys();

    // Arms what `plan` says, in place of whatever was armed.
    void Arm(const TriggerPlan& plan);
    void Disarm();
    bool Armed() const { return armed_; }

    // The retry timer's tick: the texts of the keys given up, which the user must be told of.
    std::vector<std::string> OnRetryTick();
    // Whether the program holds exactly `key` now.
    bool Holds(PlatformHotKey key) const { return holder_.Holds(key); }

    // A key report while armed: the row whose typed sequence it completed, once the sequence is
    // erased from where it was typed; nothing otherwise.
    std::optional<size_t> OnKeyReport(WPARAM key, LPARAM flags);
    // The timer's tick: the row to start for a window that came to the front.
    std::optional<size_t> OnWindowTick(const MacroCollection& macros);

  private:
    // Runs the retry timer while a refused key waits, and only then.
    void FollowRetries();

    const CDialogWindow& window_;
    CHookLibraries& hooks_;
    const KeyVocabulary& vocabulary_;
    CWindowHotKeys windowKeys_{window_};
    HotKeyHolder holder_{windowKeys_, vocabulary_};
    AlphaMacroMatcher matcher_;
    WindowTriggerWatch windowWatch_;
    std::vector<int> armedIds_;
    bool armed_ = false;
};

} // namespace tessaly
