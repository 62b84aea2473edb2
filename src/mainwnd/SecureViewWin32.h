// "View Secure Macros": while it is off, secure macros show their triggers blank and ask for the
// password before they are changed; the user turns it on by proving to know the password.
#pragma once

#include "../store/MacroCollection.h"
#include "../system/Settings.h"
#include "../ui/MacroListViewWin32.h"

#include <windows.h>

namespace tessaly {

class CSecureView {
  public:
    CSecureView(const Settings& settings, CMacroListView& list)
        : settings_(settings), list_(list) {}

    bool Hidden() const { return !shown_; }
    // The View Secure Macros command: on after the password (or, without one, the user's yes),
    // off at once. The menu item's check and the list follow.
    void Toggle(HWND owner);
    // Whether `row` may be changed: any plain macro, and a secure one while secure macros are
    // shown or once the password was given.
    bool MayChange(HWND owner, const MacroRow& row) const;

  private:
    bool AskPassword(HWND owner) const;

    const Settings& settings_;
    CMacroListView& list_;
    bool shown_ = false;
};

} // namespace tessaly
