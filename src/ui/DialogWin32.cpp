/*
 * Connects dialog windows and property pages to C++ objects. Each is created from a page
 * description that carries the object; the shared procedure attaches the object at WM_INITDIALOG,
 * passes messages to its handlers and detaches it at WM_NCDESTROY. A single optional filter sees
 * each dispatched message before the handlers do. Small helpers read and set check boxes, text and
 * fonts.
 */
#include "DialogWin32.h"

namespace tessaly {

namespace {

// Shared by all dialogs and not owned: the filter must outlive its use, or be replaced through
// SetDialogFilter first.
DialogFilter* theFilter = nullptr;

} // namespace

bool IsChecked(HWND dialog, int id) {
    return ::IsDlgButtonChecked(dialog, id) == BST_CHECKED;
}

void SetChecked(HWND dialog, int id, bool checked) {
    ::CheckDlgButton(dialog, id, checked ? BST_CHECKED : BST_UNCHECKED);
}

// Returns the first checked button in the order given, or `none` when no button is checked.
int CheckedButton(HWND dialog, std::span<const int> buttons, int none) {
    for (const int button : buttons) {
        if (IsChecked(dialog, button)) {
            return button;
        }
    }
    return none;
}

std::string ControlText(HWND control) {
    // The length leaves out the terminator, so the read below passes one more; the terminator
    // lands on the string's own.
    std::string text(static_cast<size_t>(::GetWindowTextLengthA(control)), '\0');
    if (!text.empty()) {
        ::GetWindowTextA(control, text.data(), static_cast<int>(text.size() + 1));
    }
    return text;
}

// The control does not take ownership of the font, so the caller must keep the result for as long
// as the control uses it.
UniqueFont MakeBold(HWND control) {
    LOGFONTA font{};
    const auto shown = reinterpret_cast<HFONT>(::SendMessageW(control, WM_GETFONT, 0, 0));
    // A control that uses the system font answers null; it then keeps its look and the caller gets
    // an empty result.
    if (!shown || ::GetObjectA(shown, sizeof font, &font) != sizeof font) {
        return nullptr;
    }
    font.lfWeight = FW_BOLD;
    UniqueFont bold(::CreateFontIndirectA(&font));
    ::SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(bold.get()), TRUE);
    return bold;
}

void SetDialogFilter(DialogFilter* filter) {
    theFilter = filter;
}

// Serves property sheets directly, while DoModal and Create use the same structure to carry the
// object to DialogProc.
PROPSHEETPAGEW CDialogWindow::Describe(HINSTANCE instance) {
    PROPSHEETPAGEW page = {};
    page.dwSize = sizeof page;
    page.hInstance = instance ? instance : ::GetModuleHandleW(nullptr);
    page.pszTemplate = MAKEINTRESOURCEW(templateId_);
    page.pfnDlgProc = DialogProc;
    page.lParam = reinterpret_cast<LPARAM>(this);
    return page;
}

void CDialogWindow::Attach(HWND hwnd) {
    hwnd_ = hwnd;
}

void CDialogWindow::Detach() {
    hwnd_ = nullptr;
}

// At WM_INITDIALOG a dialog and a page alike receive the description they were created from
// (a sheet hands its pages its copy), whose lParam is the object; from then on the object rides
// in the window's user data. Messages before it (such as WM_SETFONT) get the system's handling.
INT_PTR CALLBACK CDialogWindow::DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        const LPARAM object = reinterpret_cast<const PROPSHEETPAGEW*>(lParam)->lParam;
        reinterpret_cast<CDialogWindow*>(object)->Attach(hwnd);
        ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, object);
    }
    auto* window = reinterpret_cast<CDialogWindow*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    // Still null before WM_INITDIALOG and again after WM_NCDESTROY.
    if (!window) {
        return FALSE;
    }
    INT_PTR result = FALSE;
    const bool handled = window->Dispatch(message, wParam, lParam, result);
    // This is the last message a window gets. Handlers run first so that they still have the
    // handle; the object must therefore survive its own dispatch.
    if (message == WM_NCDESTROY) {
        ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        window->Detach();
    }
    return handled ? result : FALSE;
}

// A handled message answers TRUE unless its handler says otherwise: FALSE would let the system's
// default handling run after it (a title-bar close would still close).
bool CDialogWindow::Dispatch(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) {
    result = TRUE;
    if (theFilter && theFilter->Filter(hwnd_, message, wParam, lParam, result)) {
        return true;
    }
    // The filter may have changed the answer and still declined the message, so the default is set
    // again.
    result = TRUE;
    switch (message) {
    case WM_INITDIALOG:
        // Here the answer is not about handling: TRUE lets the system set the initial focus, FALSE
        // keeps the focus the handler set.
        result = OnInitDialog();
        return true;
    case WM_COMMAND:
        return OnCommand(LOWORD(wParam), HIWORD(wParam));
    case WM_NOTIFY:
        return DispatchNotify(*reinterpret_cast<const NMHDR*>(lParam), result);
    case WM_TIMER:
        return OnTimer(wParam);
    default:
        return OnMessage(message, wParam, lParam, result);
    }
}

bool CDialogWindow::DispatchNotify(const NMHDR& header, INT_PTR& result) {
    LRESULT answer = 0;
    // The owner's handler comes first; OnNotify is asked only if that one declines.
    if (!OnOwnerNotify(header, answer) && !OnNotify(header, answer)) {
        return false;
    }
    ::SetWindowLongPtrW(hwnd_, DWLP_MSGRESULT, answer);
    // The notification's real answer travels in DWLP_MSGRESULT; TRUE only tells the system to use
    // it.
    result = TRUE;
    return true;
}

CDialog::~CDialog() {
    // Detach clears the handle, so a window that is already gone is not destroyed twice. A modal
    // window is left to EndDialog.
    if (Handle() && !modal_) {
        ::DestroyWindow(Handle());
    }
}

INT_PTR CDialog::DoModal(HWND owner, HINSTANCE instance) {
    // Set before the window exists, because OnInitDialog may already call End.
    modal_ = true;
    PROPSHEETPAGEW description = Describe(instance);
    return ::DialogBoxParamW(description.hInstance, description.pszTemplate, owner, DialogProc,
                             reinterpret_cast<LPARAM>(&description));
}

bool CDialog::Create(HWND owner, HINSTANCE instance) {
    modal_ = false;
    // A local is enough: WM_INITDIALOG arrives before CreateDialogParamW returns, and the
    // description is not read later.
    PROPSHEETPAGEW description = Describe(instance);
    return ::CreateDialogParamW(description.hInstance, description.pszTemplate, owner, DialogProc,
                                reinterpret_cast<LPARAM>(&description)) != nullptr;
}

void CDialog::End(INT_PTR result) {
    // EndDialog makes DoModal return `result`; a modeless dialog has no waiting caller, so its
    // result is dropped.
    if (modal_) {
        ::EndDialog(Handle(), result);
    } else {
        ::DestroyWindow(Handle());
    }
}

// Enter and Escape normally arrive as IDOK and IDCANCEL too, so they close the dialog unless a
// derived class handles them first.
bool CDialog::OnCommand(int id, int /*code*/) {
    if (id == IDOK || id == IDCANCEL) {
        End(id);
        return true;
    }
    return false;
}

} // namespace tessaly
