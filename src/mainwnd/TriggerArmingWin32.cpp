#include "TriggerArmingWin32.h"

#include "../triggers/HotKeys.h"

#include <optional>

namespace tessaly {

bool CWindowHotKeys::Register(int id, PlatformHotKey key) {
    return ::RegisterHotKey(window_.Handle(), id, key.modifiers, key.virtualKey) != FALSE;
}

void CWindowHotKeys::Unregister(int id) {
    ::UnregisterHotKey(window_.Handle(), id);
}

CTriggerArming::CTriggerArming(const CDialogWindow& window, CHookLibraries& hooks,
                               const LanguageServices& services)
    : window_(window), hooks_(hooks), vocabulary_(services.keys), matcher_(services) {}

void CTriggerArming::FollowRetries() {
    if (holder_.Waiting()) {
        ::SetTimer(window_.Handle(), kHotKeyRetryTimer, HotKeyHolder::kRetryMilliseconds, nullptr);
    } else {
        ::KillTimer(window_.Handle(), kHotKeyRetryTimer);
    }
}

// Both keys go before either is held again: a swap of the two keys would otherwise find the new
// stop key still held as the old enable/disable key.
void CTriggerArming::HoldAlwaysOnKeys(std::string_view stopKey, std::string_view enableDisableKey) {
    ReleaseAlwaysOnKeys();
    holder_.Hold(kStopHotKeyId, stopKey);
    holder_.Hold(kEnableDisableHotKeyId, enableDisableKey);
    FollowRetries();
}

bool CTriggerArming::KeyAvailable(std::string_view text) {
    const std::optional<PlatformHotKey> key = PlatformHotKeyOf(text, vocabulary_);
    if (!key || !windowKeys_.Register(kProbeHotKeyId, *key)) {
        return text.empty();
    }
    windowKeys_.Unregister(kProbeHotKeyId);
    return true;
}

void CTriggerArming::ReleaseAlwaysOnKeys() {
    holder_.Release(kStopHotKeyId);
    holder_.Release(kEnableDisableHotKeyId);
    FollowRetries();
}

void CTriggerArming::Arm(const TriggerPlan& plan) {
    Disarm();
    armed_ = true;
    for (const ArmedHotKey& key : plan.hotKeys) {
        holder_.Hold(key.id, key.text);
        armedIds_.push_back(key.id);
    }
    FollowRetries();
    ::SetTimer(window_.Handle(), kWindowTriggerTimer, 250, nullptr);
    matcher_.SetSequences(plan.sequences);
    if (plan.NeedsKeyReports()) {
        hooks_.EnableKeyReports(true);
    }
}

void CTriggerArming::Disarm() {
    if (!armed_) {
        return;
    }
    hooks_.EnableKeyReports(false);
    for (const int id : armedIds_) {
        holder_.Release(id);
    }
    armedIds_.clear();
    FollowRetries();
    ::KillTimer(window_.Handle(), kWindowTriggerTimer);
    armed_ = false;
}

std::vector<std::string> CTriggerArming::OnRetryTick() {
    std::vector<std::string> givenUp = holder_.Tick();
    FollowRetries();
    return givenUp;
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
