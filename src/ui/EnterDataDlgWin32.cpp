#include "EnterDataDlgWin32.h"

#include "../resources/resource.h"
#include "../store/MacroFile.h"
#include "../system/MessageBoxWin32.h"
#include "FileDialogsWin32.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

namespace tessaly {

namespace {

// The height of one line of the field: the edit control steps its lines by its font's height.
int LineHeight(HWND field) {
    const HDC dc = ::GetDC(field);
    const HGDIOBJ previous =
        ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(::SendMessageW(field, WM_GETFONT, 0, 0)));
    SIZE size{};
    ::GetTextExtentPoint32A(dc, "M", 1, &size);
    ::SelectObject(dc, previous);
    ::ReleaseDC(field, dc);
    return size.cy;
}

RECT WorkArea(HWND window) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    ::GetMonitorInfoW(::MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
    return monitor.rcWork;
}

// Moves a control of `dialog` down (or up) by `delta` pixels.
void MoveDown(HWND dialog, int id, int delta) {
    const HWND control = ::GetDlgItem(dialog, id);
    RECT place{};
    ::GetWindowRect(control, &place);
    ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&place), 2);
    ::SetWindowPos(control, nullptr, place.left, place.top + delta, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Files of any origin: each of "\r\n", "\n" and "\r" ends a line, and the field shows a line
// break only for "\r\n".
std::string WithFieldLineEnds(const std::string& text) {
    std::string lines;
    lines.reserve(text.size() + text.size() / 16);
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\r' && c != '\n') {
            lines += c;
            continue;
        }
        lines += "\r\n";
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            ++i;
        }
    }
    return lines;
}

} // namespace

CEnterDataDlg::CEnterDataDlg() : CSkinDialog(IDD_ENTER_DATA) {}

HWND CEnterDataDlg::Field() const {
    return Item(IDC_DATA);
}

BOOL CEnterDataDlg::OnInitDialog() {
    ::SetDlgItemTextA(Handle(), IDC_PROMPT, prompt.c_str());
    // Loaded files may be longer than what a user may type by default.
    ::SendMessageW(Field(), EM_SETLIMITTEXT, 0, 0);
    ::SetForegroundWindow(Handle());
    lineStep_ = LineHeight(Field());
    lines_ = 1;
    extra_ = 0;
    return TRUE;
}

bool CEnterDataDlg::OnCommand(int id, int code) {
    switch (id) {
    case IDC_DATA:
        if (code != EN_CHANGE) {
            return false;
        }
        FitToLines();
        return true;
    case IDC_BROWSE:
        Browse();
        return true;
    case IDOK:
        Accept();
        return true;
    default:
        return CSkinDialog::OnCommand(id, code);
    }
}

// One line step taller for every line beyond the first, never taller than the work area: past it
// the field scrolls.
void CEnterDataDlg::FitToLines() {
    const int lines = static_cast<int>(::SendMessageW(Field(), EM_GETLINECOUNT, 0, 0));
    if (lines == lines_) {
        return;
    }
    lines_ = lines;
    RECT frame{};
    ::GetWindowRect(Handle(), &frame);
    const RECT area = WorkArea(Handle());
    const int templateHeight = frame.bottom - frame.top - extra_;
    const int roomLeft = std::max(0, static_cast<int>(area.bottom - area.top) - templateHeight);
    const int extra = std::min((lines - 1) * lineStep_, roomLeft);
    const int delta = extra - extra_;
    if (delta == 0) {
        return;
    }
    extra_ = extra;

    const int height = templateHeight + extra;
    const int top = std::max(area.top, std::min(frame.top, area.bottom - height));
    ::SetWindowPos(Handle(), nullptr, frame.left, top, frame.right - frame.left, height,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    RECT field{};
    ::GetWindowRect(Field(), &field);
    ::SetWindowPos(Field(), nullptr, 0, 0, field.right - field.left,
                   field.bottom - field.top + delta, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    for (int button : {IDOK, IDCANCEL, IDC_BROWSE}) {
        MoveDown(Handle(), button, delta);
    }
}

// The file's text goes after what was typed, line ends included.
void CEnterDataDlg::Browse() {
    const std::optional<std::string> path = AskTextFileName(Handle());
    if (!path) {
        return;
    }
    const std::optional<std::string> content = ReadWholeFile(*path);
    if (!content) {
        FileErrorBox(Handle(), "The file could not be read.", *path);
        return;
    }
    const std::string text = WithFieldLineEnds(*content);
    const int end = ::GetWindowTextLengthA(Field());
    ::SendMessageA(Field(), EM_SETSEL, end, end);
    ::SendMessageA(Field(), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
    FitToLines();
}

void CEnterDataDlg::Accept() {
    std::string typed = ControlText(Field());
    if (typed.empty()) {
        ProgramMessageBox(Handle(), "Please enter some data", MB_OK | MB_ICONERROR);
        ::SendMessageW(Handle(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(Field()), TRUE);
        return;
    }
    data = std::move(typed);
    End(IDOK);
}

} // namespace tessaly
