// The dialog base every window of the program stands on: dialogs, property pages and property
// sheets all reach their object through one dialog procedure, with handlers for the messages the
// program's windows use, and a filter that sees every message first.
#pragma once

#include "../system/HandlesWin32.h"

#include <windows.h>

#include <commctrl.h>
#include <prsht.h>

#include <span>
#include <string>

namespace tessaly {

// The text of a window or control.
std::string ControlText(HWND control);

// Whether a check box or radio button is checked; and checking or clearing it.
bool IsChecked(HWND dialog, int id);
void SetChecked(HWND dialog, int id, bool checked);

// The first of `buttons` that is checked; `none` when none is.
int CheckedButton(HWND dialog, std::span<const int> buttons, int none);

// Shows `control` in a bold copy of its font; the font must live as long as the control.
UniqueFont MakeBold(HWND control);

// Sees every message of every dialog, page and sheet of the program before the window's own
// handlers: the skin paints backgrounds, control colours and buttons through it, and follows
// resizing.
class DialogFilter {
  public:
    virtual ~DialogFilter() = default;
    // True when the message is answered; `result` is then the dialog procedure's answer.
    virtual bool Filter(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                        INT_PTR& result) = 0;
};

// The program's one filter (the skin is one per process); null for none. It must outlive every
// window it filters.
void SetDialogFilter(DialogFilter* filter);

// What dialogs, pages and sheets share: the window, and the handlers its messages go to.
class CDialogWindow {
  public:
    virtual ~CDialogWindow() = default;
    CDialogWindow(const CDialogWindow&) = delete;
    CDialogWindow& operator=(const CDialogWindow&) = delete;

    HWND Handle() const { return hwnd_; }
    HWND Item(int id) const { return ::GetDlgItem(hwnd_, id); }

  protected:
    explicit CDialogWindow(UINT templateId) : templateId_(templateId) {}

    // Called once the window and its controls exist. Return TRUE to let the system set the focus.
    virtual BOOL OnInitDialog() { return TRUE; }
    // A command from a control, menu or accelerator. Return true when handled.
    virtual bool OnCommand(int /*id*/, int /*code*/) { return false; }
    // Notifications of the window's own controls; true when handled, with the answer in `result`.
    virtual bool OnNotify(const NMHDR& /*header*/, LRESULT& /*result*/) { return false; }
    virtual bool OnTimer(UINT_PTR /*id*/) { return false; }
    // Every other message; return true when handled. `result` is the dialog procedure's answer,
    // TRUE unless the handler sets it.
    virtual bool OnMessage(UINT /*message*/, WPARAM /*wParam*/, LPARAM /*lParam*/,
                           INT_PTR& /*result*/) {
        return false;
    }

    // The window as the system creates it: a dialog by DialogBoxParam or CreateDialogParam, a page
    // by its sheet. Either way the description's lParam names this object.
    PROPSHEETPAGEW Describe(HINSTANCE instance);
    // The dialog procedure of every dialog and page.
    static INT_PTR CALLBACK DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    // The answer of the filter and the handlers to one message; false when none answered.
    bool Dispatch(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result);
    void Attach(HWND hwnd);
    void Detach();

  private:
    // A notification from outside the window's controls (a sheet's to its pages); true when
    // handled.
    virtual bool OnOwnerNotify(const NMHDR& /*header*/, LRESULT& /*result*/) { return false; }
    bool DispatchNotify(const NMHDR& header, INT_PTR& result);

    UINT templateId_;
    HWND hwnd_ = nullptr;
};

class CDialog : public CDialogWindow {
  public:
    explicit CDialog(UINT templateId) : CDialogWindow(templateId) {}
    ~CDialog() override;

    // Shows the dialog modally; returns the code EndDialog was given, or -1 when it could not be
    // created.
    INT_PTR DoModal(HWND owner, HINSTANCE instance = nullptr);
    // Creates the dialog modeless (it shows itself when its template says so); false on failure.
    bool Create(HWND owner, HINSTANCE instance = nullptr);
    // Ends a modal dialog, or destroys a modeless one.
    void End(INT_PTR result);

  protected:
    // The default ends a modal dialog on OK and Cancel.
    bool OnCommand(int id, int code) override;
    bool IsModal() const { return modal_; }

  private:
    bool modal_ = false;
};

} // namespace tessaly
