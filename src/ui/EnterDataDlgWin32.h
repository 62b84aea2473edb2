// "Enter your data": an Enter Data event of a playing macro asks here for the text to type. The
// field takes several lines and the dialog grows with them; "&Browse" adds a text file's content.
#pragma once

#include "SkinDialogWin32.h"

#include <string>

namespace tessaly {

class CEnterDataDlg : public CSkinDialog {
  public:
    CEnterDataDlg();

    // The explanatory line: the event's label.
    std::string prompt;
    // The text to type, on OK: never empty, exactly as the field held it (lines end in "\r\n").
    std::string data;

  protected:
    BOOL OnInitDialog() override;
    bool OnCommand(int id, int code) override;

  private:
    HWND Field() const;
    void FitToLines();
    void Browse();
    void Accept();

    int lineStep_ = 0;
    int lines_ = 1;
    // How much taller than its template the dialog is now.
    int extra_ = 0;
};

} // namespace tessaly
