// "Input your data": a one-line prompt that the menu page and the editor's Enter Data command
// ask through. It cannot be confirmed while its field is empty.
#pragma once

#include "../ui/SkinDialogWin32.h"

#include <string>

namespace tessaly {

class CInputDlg : public CSkinDialog {
  public:
    CInputDlg();

    // Set by the caller before the dialog is shown.
    std::string caption;
    std::string prompt;
    std::string initialText;
    // On OK: the typed text, never empty (spaces alone are kept).
    std::string result;

  protected:
    BOOL OnInitDialog() override;
    bool OnCommand(int id, int code) override;

  private:
    HWND Field() const;
    void UpdateOk();
};

} // namespace tessaly
