/*
 * Fills a list box with the engine's skin names and keeps the preview in step with the selected
 * one. The list box itself holds the selection; SelectedName reads it back both for the preview
 * and for the result on OK.
 */
#include "ChangeSkinDlgWin32.h"

#include "../resources/resource.h"

namespace tessaly {

CChangeSkinDlg::CChangeSkinDlg(const CSkinEngine& engine, std::string current)
    : CSkinDialog(IDD_CHANGE_SKIN), engine_(engine), current_(std::move(current)) {}

HWND CChangeSkinDlg::List() const {
    return Item(IDC_SKIN_LIST);
}

// The list sorts itself; the current skin is found whatever its capitals, as "skins.ini" names
// sections.
BOOL CChangeSkinDlg::OnInitDialog() {
    preview_.Attach(Item(IDC_SKIN_PREVIEW));
    for (const std::string& name : engine_.SkinNames()) {
        ::SendMessageA(List(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    }
    // Starting at -1 searches the whole list from the top, and only a full match counts, so "Blue"
    // does not stop at "Blue Steel".
    const LRESULT current = ::SendMessageA(List(), LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                           reinterpret_cast<LPARAM>(current_.c_str()));
    ::SendMessageA(List(), LB_SETCURSEL, current == LB_ERR ? 0 : current, 0);
    // LB_SETCURSEL sends no LBN_SELCHANGE, so the first preview has to be asked for here.
    ShowPreview();
    return TRUE;
}

bool CChangeSkinDlg::OnCommand(int id, int code) {
    if (id == IDC_SKIN_LIST && code == LBN_SELCHANGE) {
        ShowPreview();
        return true;
    }
    if (id == IDOK || (id == IDC_SKIN_LIST && code == LBN_DBLCLK)) {
        chosen_ = SelectedName();
        End(IDOK);
        return true;
    }
    return CSkinDialog::OnCommand(id, code);
}

std::string CChangeSkinDlg::SelectedName() const {
    const LRESULT selected = ::SendMessageA(List(), LB_GETCURSEL, 0, 0);
    if (selected == LB_ERR) {
        return {};
    }
    // LB_GETTEXTLEN leaves out the terminator that LB_GETTEXT writes: "Blue" gets 4 characters,
    // and the null falls on the string's own terminator.
    std::string name(static_cast<size_t>(::SendMessageA(List(), LB_GETTEXTLEN, selected, 0)), '\0');
    ::SendMessageA(List(), LB_GETTEXT, selected, reinterpret_cast<LPARAM>(name.data()));
    return name;
}

void CChangeSkinDlg::ShowPreview() {
    const std::string name = SelectedName();
    const std::string path = name.empty() ? std::string() : engine_.PreviewPath(name);
    preview_.SetImage(path.empty() ? nullptr : LoadSkinImage(path));
}

} // namespace tessaly
