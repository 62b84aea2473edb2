#include "MouseClickDlgWin32.h"

#include "../resources/resource.h"

#include <iterator>

namespace tessaly {
namespace {

// In the order of their numbers: the first is click 1.
constexpr const char* kClicks[] = {"Double Click", "Left Click", "Right Click"};

} // namespace

CMouseClickDlg::CMouseClickDlg() : CSkinDialog(IDD_MOUSE_CLICK) {}

BOOL CMouseClickDlg::OnInitDialog() {
    for (const char* text : kClicks) {
        ::SendDlgItemMessageA(Handle(), IDC_CLICK_LIST, LB_ADDSTRING, 0,
                              reinterpret_cast<LPARAM>(text));
    }
    ::SendDlgItemMessageA(Handle(), IDC_CLICK_LIST, LB_SETCURSEL, 0, 0);
    return TRUE;
}

bool CMouseClickDlg::OnCommand(int id, int code) {
    if ((id == IDC_CLICK_LIST && code == LBN_DBLCLK) || id == IDOK) {
        Accept();
        return true;
    }
    return CSkinDialog::OnCommand(id, code);
}

// A list that lost its selection hands back nothing rather than a click not chosen.
void CMouseClickDlg::Accept() {
    const LRESULT chosen = ::SendDlgItemMessageA(Handle(), IDC_CLICK_LIST, LB_GETCURSEL, 0, 0);
    if (chosen < 0 || chosen >= static_cast<LRESULT>(std::size(kClicks))) {
        return;
    }
    click = static_cast<int>(chosen) + 1;
    End(IDOK);
}

} // namespace tessaly
