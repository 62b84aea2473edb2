// The notification area as Wine shows it on a display without a desktop, the program's icon in
// it, and clicks into windows while a menu of the icon may still be closing.
#pragma once

#include "bounded_waits.h"
#include "dialog_controls.h"
#include "user_input.h"

#include <windows.h>

#include <chrono>
#include <optional>

namespace tessaly::e2e {

// Wine draws the notification area as a window of its own when the desktop has none; the
// program's icon is the only one in it, the first.
inline HWND NotificationArea() {
    return ::FindWindowA(nullptr, "Wine System Tray");
}

// Where the program's icon is, once the area shows it: the area appears with its first icon, a
// moment after the program added it.
inline std::optional<POINT> TrayIconPoint() {
    POINT icon{};
    const bool shown = test::WaitUntil([&] {
        const HWND tray = NotificationArea();
        RECT area{};
        if (tray == nullptr || !::IsWindowVisible(tray) || !::GetWindowRect(tray, &area)) {
            return false;
        }
        icon = {area.left + 8, area.top + (area.bottom - area.top) / 2};
        return ::GetAncestor(::WindowFromPoint(icon), GA_ROOT) == tray;
    });
    return shown ? std::optional(icon) : std::nullopt;
}

// Clicks at `point` inside `window` until it is in front: a click that comes while a menu is
// still closing is not taken.
inline bool ClickIntoFront(HWND window, POINT point) {
    const auto end = std::chrono::steady_clock::now() + test::kPatience;
    while (std::chrono::steady_clock::now() < end) {
        test::ClickAt(point);
        if (test::WaitUntil([&] { return ::GetForegroundWindow() == window; },
                            std::chrono::milliseconds(500))) {
            return true;
        }
    }
    return false;
}

} // namespace tessaly::e2e
