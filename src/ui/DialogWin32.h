// The dialog base every window of the program stands on: one virtual procedure per dialog, with
// handlers for the messages the program's dialogs use.
#pragma once

#include "../system/HandlesWin32.h"

#include <windows.h>

#include <string>

namespace tessaly {

// The text of a window or control.
std::string ControlText(HWND control);

// Shows `control` in a bold copy of its font; the font must live as long as the control.
UniqueFont MakeBold(HWND control);

class CDialog {
  public:
    explicit CDialog(UINT templateId) : templateId_(templateId) {}
    virtual ~CDialog();
    CDialog(const CDialog&) = delete;
    CDialog& operator=(const CDialog&) = delete;

    // Shows the dialog modally; returns the code EndDialog was given, or -1 when it could not be
    // created.
    INT_PTR DoModal(HWND owner, HINSTANCE instance = nullptr);
    // Creates the dialog modeless (it shows itself when its template says so); false on failure.
    bool Create(HWND owner, HINSTANCE instance = nullptr);
    // Ends a modal dialog, or destroys a modeless one.
    void End(INT_PTR result);

    HWND Handle() const { return hwnd_; }
    HWND Item(int id) const { return ::GetDlgItem(hwnd_, id); }

  protected:
    // Called once the window and its controls exist. Return TRUE to let the system set the focus.
    virtual BOOL OnInitDialog() { return TRUE; }
    // A command from a control, menu or accelerator. Return true when handled. The default ends a
    // modal dialog on OK and Cancel.
    virtual bool OnCommand(int id, int code);
    virtual bool OnNotify(const NMHDR& /*header*/, LRESULT& /*result*/) { return false; }
    virtual bool OnTimer(UINT_PTR /*id*/) { return false; }
    // Every other message; return true when handled. `result` is the dialog procedure's answer,
    // TRUE unless the handler sets it.
    virtual bool OnMessage(UINT /*message*/, WPARAM /*wParam*/, LPARAM /*lParam*/,
                           INT_PTR& /*result*/) {
        return false;
    }
    bool IsModal() const { return modal_; }

  private:
    static INT_PTR CALLBACK DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

    UINT templateId_;
    HWND hwnd_ = nullptr;
    bool modal_ = false;
};

} // namespace tessaly
