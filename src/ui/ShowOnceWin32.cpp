#include "ShowOnceWin32.h"

#include "../resources/resource.h"
#include "../system/WideTextWin32.h"

namespace tessaly {

namespace {

constexpr wchar_t kSection[] = L"Settings";

// Without a profile (no application-data folder) messages show every time and nothing is stored:
// an empty path would make the profile functions use a file in the Windows folder. The profile's
// path is UTF-8; the wide functions take it whatever the user's folder is called.
void WriteProfileNumber(const std::string& profilePath, std::string_view name, int value) {
    if (profilePath.empty()) {
        return;
    }
    ::WritePrivateProfileStringW(kSection, WideFromUtf8(name).c_str(),
                                 std::to_wstring(value).c_str(), WideFromUtf8(profilePath).c_str());
}

} // namespace

CShowOnceDlg::CShowOnceDlg(std::string caption, std::string text, std::string profilePath)
    : CSkinDialog(IDD_SHOW_ONCE), caption_(std::move(caption)), text_(std::move(text)),
      profilePath_(std::move(profilePath)) {}

BOOL CShowOnceDlg::OnInitDialog() {
    if (!caption_.empty()) {
        ::SetWindowTextA(Handle(), caption_.c_str());
    }
    const HWND textControl = Item(IDC_PROMPT);
    ::SetWindowTextA(textControl, text_.c_str());
    boldFont_ = MakeBold(textControl);
    FitTextHeight();
    ::CheckDlgButton(Handle(), IDC_DONT_SHOW, BST_UNCHECKED);
    return TRUE;
}

// Longer messages make the box taller instead of being cut off: the text grows to its height,
// and the check box, the button and the frame move down with it.
void CShowOnceDlg::FitTextHeight() {
    const HWND textControl = Item(IDC_PROMPT);
    RECT text{};
    ::GetWindowRect(textControl, &text);
    ::MapWindowPoints(nullptr, Handle(), reinterpret_cast<POINT*>(&text), 2);
    RECT needed{0, 0, text.right - text.left, 0};
    const HDC dc = ::GetDC(textControl);
    const auto font = reinterpret_cast<HFONT>(::SendMessageW(textControl, WM_GETFONT, 0, 0));
    const HGDIOBJ previous = ::SelectObject(dc, font);
    ::DrawTextA(dc, text_.c_str(), -1, &needed, DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS);
    ::SelectObject(dc, previous);
    ::ReleaseDC(textControl, dc);
    const int grow = needed.bottom - (text.bottom - text.top);
    if (grow <= 0) {
        return;
    }
    ::SetWindowPos(textControl, nullptr, 0, 0, text.right - text.left, needed.bottom,
                   SWP_NOMOVE | SWP_NOZORDER);
    for (const int below : {IDC_DONT_SHOW, IDOK}) {
        RECT place{};
        ::GetWindowRect(Item(below), &place);
        ::MapWindowPoints(nullptr, Handle(), reinterpret_cast<POINT*>(&place), 2);
        ::SetWindowPos(Item(below), nullptr, place.left, place.top + grow, 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER);
    }
    RECT frame{};
    ::GetWindowRect(Handle(), &frame);
    ::SetWindowPos(Handle(), nullptr, 0, 0, frame.right - frame.left,
                   frame.bottom - frame.top + grow, SWP_NOMOVE | SWP_NOZORDER);
}

// OK and the close box (which arrives as Cancel) both remember the box as "ShowMsgs".
bool CShowOnceDlg::OnCommand(int id, int code) {
    if (id != IDOK && id != IDCANCEL) {
        return CSkinDialog::OnCommand(id, code);
    }
    doNotShow = ::IsDlgButtonChecked(Handle(), IDC_DONT_SHOW) == BST_CHECKED;
    WriteProfileNumber(profilePath_, "ShowMsgs", doNotShow ? 0 : 1);
    End(id);
    return true;
}

void ShowOnceMessage(HWND parent, const std::string& text, const std::string& caption,
                     const std::string& name, const std::string& profilePath) {
    if (!profilePath.empty() && ::GetPrivateProfileIntW(kSection, WideFromUtf8(name).c_str(), 1,
                                                        WideFromUtf8(profilePath).c_str()) == 0) {
        return;
    }
    CShowOnceDlg dialog(caption, text, profilePath);
    if (dialog.DoModal(parent) == IDOK) {
        WriteProfileNumber(profilePath, name, dialog.doNotShow ? 0 : 1);
    }
}

} // namespace tessaly
