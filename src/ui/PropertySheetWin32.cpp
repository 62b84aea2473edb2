#include "PropertySheetWin32.h"

#include <utility>

namespace tessaly {

namespace {

// The sheet being created on this thread: its callback gets no object of its own, and a sheet is
// modal, so one at a time per thread is all there can be.
thread_local CPropertySheet* sheetBeingCreated = nullptr;

// Messages whose answer a dialog procedure returns itself instead of in DWLP_MSGRESULT.
bool AnswersDirectly(UINT message) {
    return (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) ||
           message == WM_COMPAREITEM || message == WM_VKEYTOITEM || message == WM_CHARTOITEM ||
           message == WM_QUERYDRAGICON || message == WM_INITDIALOG;
}

} // namespace

// The sheet talks to the page through its own notifications (PSN_*, sent with the sheet as the
// sender), answered as the sheet expects: 0 to go on, -1 or TRUE to refuse.
bool CPropertyPage::OnOwnerNotify(const NMHDR& header, LRESULT& result) {
    if (header.hwndFrom != Sheet()) {
        return false;
    }
    switch (header.code) {
    case PSN_SETACTIVE:
        result = OnSetActive() ? 0 : -1;
        break;
    case PSN_KILLACTIVE:
        result = OnKillActive() ? FALSE : TRUE;
        break;
    case PSN_APPLY:
        result = OnApply() ? PSNRET_NOERROR : PSNRET_INVALID_NOCHANGEPAGE;
        break;
    case PSN_WIZNEXT:
        result = OnWizardNext();
        break;
    case PSN_WIZBACK:
        result = OnWizardBack();
        break;
    case PSN_WIZFINISH:
        result = OnWizardFinish() ? FALSE : TRUE;
        break;
    default:
        result = 0;
        break;
    }
    return true;
}

INT_PTR CPropertySheet::DoModal(HWND owner, HINSTANCE instance) {
    std::vector<PROPSHEETPAGEW> pages;
    pages.reserve(pages_.size());
    for (CPropertyPage* page : pages_) {
        pages.push_back(page->Describe());
    }
    PROPSHEETHEADERW header = {};
    header.dwSize = sizeof header;
    header.dwFlags = PSH_PROPSHEETPAGE | PSH_USECALLBACK | (wizard_ ? PSH_WIZARD : 0);
    header.hwndParent = owner;
    header.hInstance = instance ? instance : ::GetModuleHandleW(nullptr);
    header.pszCaption = caption_.c_str();
    header.nPages = static_cast<UINT>(pages.size());
    header.ppsp = pages.data();
    header.pfnCallback = SheetCallback;
    sheetBeingCreated = this;
    const INT_PTR result = ::PropertySheetW(&header);
    sheetBeingCreated = nullptr;
    if (result < 0) {
        return -1;
    }
    return result > 0 ? IDOK : IDCANCEL;
}

// The sheet's window belongs to the system's own dialog procedure; once it exists, a subclass
// routes its messages through the filter and the object like any dialog's.
int CALLBACK CPropertySheet::SheetCallback(HWND hwnd, UINT message, LPARAM /*lParam*/) {
    if (message == PSCB_INITIALIZED && sheetBeingCreated != nullptr) {
        CPropertySheet* sheet = std::exchange(sheetBeingCreated, nullptr);
        sheet->Attach(hwnd);
        ::SetWindowSubclass(hwnd, SheetSubclass, 0, reinterpret_cast<DWORD_PTR>(sheet));
    }
    return 0;
}

LRESULT CALLBACK CPropertySheet::SheetSubclass(HWND hwnd, UINT message, WPARAM wParam,
                                               LPARAM lParam, UINT_PTR /*id*/, DWORD_PTR object) {
    auto* sheet = reinterpret_cast<CPropertySheet*>(object);
    if (message == WM_NCDESTROY) {
        ::RemoveWindowSubclass(hwnd, SheetSubclass, 0);
        sheet->Detach();
        return ::DefSubclassProc(hwnd, message, wParam, lParam);
    }
    INT_PTR result = FALSE;
    if (sheet->Dispatch(message, wParam, lParam, result)) {
        // The sheet is a dialog: an answer a handler left in DWLP_MSGRESULT is the window's
        // answer.
        return AnswersDirectly(message) ? result : ::GetWindowLongPtrW(hwnd, DWLP_MSGRESULT);
    }
    // A button pressed by message takes the way of a click, so the sheet's own command handler
    // sees it; the system's default would go straight to its internal handling.
    if (message == PSM_PRESSBUTTON && (wParam == PSBTN_OK || wParam == PSBTN_APPLYNOW)) {
        const int id = wParam == PSBTN_OK ? IDOK : kApplyButtonId;
        ::SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                       reinterpret_cast<LPARAM>(::GetDlgItem(hwnd, id)));
        return TRUE;
    }
    return ::DefSubclassProc(hwnd, message, wParam, lParam);
}

} // namespace tessaly
