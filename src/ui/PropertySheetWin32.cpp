#include "PropertySheetWin32.h"

namespace tessaly {

PROPSHEETPAGEW CPropertyPage::Describe() {
    PROPSHEETPAGEW page = {};
    page.dwSize = sizeof page;
    page.hInstance = ::GetModuleHandleW(nullptr);
    page.pszTemplate = MAKEINTRESOURCEW(templateId_);
    page.pfnDlgProc = PageProc;
    page.lParam = reinterpret_cast<LPARAM>(this);
    return page;
}

// At WM_INITDIALOG the sheet hands over its copy of the page description, whose lParam is the
// page object; from then on the object rides in the window's user data.
INT_PTR CALLBACK CPropertyPage::PageProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        auto* page = reinterpret_cast<CPropertyPage*>(
            reinterpret_cast<const PROPSHEETPAGEW*>(lParam)->lParam);
        page->hwnd_ = hwnd;
        ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(page));
        return page->OnInitDialog();
    }
    auto* page = reinterpret_cast<CPropertyPage*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!page) {
        return FALSE;
    }
    switch (message) {
    case WM_COMMAND:
        return page->OnCommand(LOWORD(wParam), HIWORD(wParam)) ? TRUE : FALSE;
    case WM_NOTIFY:
        return page->HandleNotify(*reinterpret_cast<const NMHDR*>(lParam));
    case WM_NCDESTROY:
        ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        page->hwnd_ = nullptr;
        return FALSE;
    default: {
        INT_PTR result = TRUE;
        return page->OnMessage(message, wParam, lParam, result) ? result : FALSE;
    }
    }
}

// The sheet talks to the page through its own notifications (PSN_*, sent with the sheet as the
// sender); everything else comes from the page's controls.
INT_PTR CPropertyPage::HandleNotify(const NMHDR& header) {
    LRESULT result = 0;
    if (header.hwndFrom == Sheet()) {
        result = Notify(header);
    } else if (!OnNotify(header, result)) {
        return FALSE;
    }
    ::SetWindowLongPtrW(hwnd_, DWLP_MSGRESULT, result);
    return TRUE;
}

// The sheet's notifications, answered as the sheet expects: 0 to go on, -1 or TRUE to refuse.
LRESULT CPropertyPage::Notify(const NMHDR& header) {
    switch (header.code) {
    case PSN_SETACTIVE:
        return OnSetActive() ? 0 : -1;
    case PSN_KILLACTIVE:
        return OnKillActive() ? FALSE : TRUE;
    case PSN_APPLY:
        return OnApply() ? PSNRET_NOERROR : PSNRET_INVALID_NOCHANGEPAGE;
    case PSN_WIZNEXT:
        return OnWizardNext();
    case PSN_WIZBACK:
        return OnWizardBack();
    case PSN_WIZFINISH:
        return OnWizardFinish() ? FALSE : TRUE;
    default:
        return 0;
    }
}

INT_PTR CPropertySheet::DoModal(HWND owner, HINSTANCE instance) {
    std::vector<PROPSHEETPAGEW> pages;
    pages.reserve(pages_.size());
    for (CPropertyPage* page : pages_) {
        pages.push_back(page->Describe());
    }
    PROPSHEETHEADERW header = {};
    header.dwSize = sizeof header;
    header.dwFlags = PSH_PROPSHEETPAGE | PSH_NOAPPLYNOW | (wizard_ ? PSH_WIZARD : 0);
    header.hwndParent = owner;
    header.hInstance = instance ? instance : ::GetModuleHandleW(nullptr);
    header.pszCaption = caption_.c_str();
    header.nPages = static_cast<UINT>(pages.size());
    header.ppsp = pages.data();
    const INT_PTR result = ::PropertySheetW(&header);
    if (result < 0) {
        return -1;
    }
    return result > 0 ? IDOK : IDCANCEL;
}

} // namespace tessaly
