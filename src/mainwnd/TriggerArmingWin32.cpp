/*
 * Arms and disarms a plan's triggers on one window: system hot keys, a 250 ms timer and key
 * reports from the hooks. Arm starts with Disarm, and armed_ and registered_ record what Disarm
 * has to undo. Key reports go through the matcher and timer ticks through the window watch; both
 * yield a row and leave starting the macro to the caller. The stop and enable/disable keys are
 * kept apart and outlast Disarm.
 */
#include "TriggerArmingWin32.h"

#include "../system/HotKeyRegistrationWin32.h"
#include "../triggers/HotKeys.h"

namespace tessaly {

CTriggerArming::CTriggerArming(const CDialogWindow& window, CHookLibraries& hooks,
                               const LanguageServices& services)
    : window_(window), hooks_(hooks), vocabulary_(services.keys), matcher_(services) {}

bool CTriggerArming::Register(int id, std::string_view text) {
    return RegisterHotKeyText(window_.Handle(), id, text, vocabulary_);
}

std::vector<std::string> CTriggerArming::RegisterAlwaysOnKeys(std::string_view stopKey,
                                                              std::string_view enableDisableKey) {
    std::vector<std::string> refused;
    for (const auto& [id, text] : {std::pair{kStopHotKeyId, stopKey},
                                   std::pair{kEnableDisableHotKeyId, enableDisableKey}}) {
        // An empty text means no key is set: it is passed over and not counted as refused.
        if (!text.empty() && !Register(id, text)) {
            refused.emplace_back(text);
        }
    }
    return refused;
}

bool CTriggerArming::KeyAvailable(std::string_view text) {
    // Tries the key under an id of its own and gives it back at once. An empty text is true
    // without a try, a refused key false.
    if (text.empty() || !Register(kProbeHotKeyId, text)) {
        return text.empty();
    }
    ::UnregisterHotKey(window_.Handle(), kProbeHotKeyId);
    return true;
}

void CTriggerArming::UnregisterAlwaysOnKeys() {
    ::UnregisterHotKey(window_.Handle(), kStopHotKeyId);
    ::UnregisterHotKey(window_.Handle(), kEnableDisableHotKeyId);
}

void CTriggerArming::Arm(const TriggerPlan& plan) {
    Disarm();
    armed_ = true;
    for (const ArmedHotKey& key : plan.hotKeys) {
        Register(key.id, key.text);
        // The id is noted even if the system refused the key; unregistering it later then simply
        // fails.
        registered_.push_back(key.id);
    }
    ::SetTimer(window_.Handle(), kWindowTriggerTimer, 250, nullptr);
    matcher_.SetSequences(plan.sequences);
    if (plan.NeedsKeyReports()) {
        hooks_.EnableKeyReports(true);
    }
}

void CTriggerArming::Disarm() {
    // Without this check, the first Arm would switch off key reports that were never switched on
    // here.
    if (!armed_) {
        return;
    }
    hooks_.EnableKeyReports(false);
    for (const int id : registered_) {
        ::UnregisterHotKey(window_.Handle(), id);
    }
    registered_.clear();
    ::KillTimer(window_.Handle(), kWindowTriggerTimer);
    armed_ = false;
}

// A typed sequence fires on the release that completes it: what the user typed is erased, one
// Backspace per character of the sequence, unreported, and the macro starts as its hot key would.
std::optional<size_t> CTriggerArming::OnKeyReport(WPARAM key, LPARAM flags) {
    if (!armed_) {
        return std::nullopt;
    }
    // Bit 31 is set when a key goes up, as in the lparam of Windows key messages. The matcher gets
    // presses as well, but only a release may fire.
    const bool release = (static_cast<DWORD>(flags) & 0x80000000u) != 0;
    const std::optional<AlphaMacroMatcher::Sequence> match =
        matcher_.KeyReport(static_cast<unsigned>(key), release);
    if (!match || !release) {
        return std::nullopt;
    }
    // Reports are off while the Backspaces go out, two calls per character: "abc" takes six.
    hooks_.EnableKeyReports(false);
    for (size_t typed = 0; typed < match->trigger.size(); ++typed) {
        hooks_.PostVKey(VK_BACK, false);
        hooks_.PostVKey(VK_BACK, true);
    }
    hooks_.EnableKeyReports(true);
    // The erased characters must not count towards a later sequence.
    matcher_.ClearRing();
    return match->row;
}

std::optional<size_t> CTriggerArming::OnWindowTick(const MacroCollection& macros) {
    const HWND front = ::GetForegroundWindow();
    // The title is read only if Tick calls back for it; with no window in front it is empty.
    return windowWatch_.Tick(macros, reinterpret_cast<uintptr_t>(front), [front] {
        char title[261] = {};
        if (front != nullptr) {
            ::GetWindowTextA(front, title, sizeof title);
        }
        return std::string(title);
    });
}

} // namespace tessaly
