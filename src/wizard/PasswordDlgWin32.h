// "Password": asked before a secure macro is shown, edited or scheduled. It closes with OK only
// for the right password.
#pragma once

#include "../ui/SkinDialogWin32.h"

#include <string>

namespace tessaly {

class CPasswordDlg : public CSkinDialog {
  public:
    // `securePassword` is the "Secure Password" setting; when it is empty no password is right.
    explicit CPasswordDlg(std::string securePassword);

  protected:
    bool OnCommand(int id, int code) override;

  private:
    void RefuseTypedPassword();

    std::string securePassword_;
};

} // namespace tessaly
