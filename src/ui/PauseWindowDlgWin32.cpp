#include "PauseWindowDlgWin32.h"

#include "../resources/resource.h"

#include <algorithm>

namespace tessaly {

namespace {

// Where the window goes: the macro's point, pulled back inside the work area of the monitor
// nearest to it, so that a point off every screen cannot hide the only way to go on.
POINT ReachablePlace(HWND window, POINT wanted) {
    RECT frame{};
    ::GetWindowRect(window, &frame);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (!::GetMonitorInfoW(::MonitorFromPoint(wanted, MONITOR_DEFAULTTONEAREST), &monitor)) {
        return wanted;
    }
    const RECT& area = monitor.rcWork;
    const LONG width = frame.right - frame.left;
    const LONG height = frame.bottom - frame.top;
    return {std::max(area.left, std::min(wanted.x, area.right - width)),
            std::max(area.top, std::min(wanted.y, area.bottom - height))};
}

} // namespace

CPauseWindowDlg::CPauseWindowDlg() : CSkinDialog(IDD_PAUSE_WINDOW) {}

BOOL CPauseWindowDlg::OnInitDialog() {
    ::SetDlgItemTextA(Handle(), IDC_PAUSE_MESSAGE, message.c_str());
    const POINT place = ReachablePlace(Handle(), {x, y});
    ::SetWindowPos(Handle(), nullptr, place.x, place.y, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return TRUE;
}

} // namespace tessaly
