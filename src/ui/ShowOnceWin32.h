// Messages the user can switch off: "&Do not show me this message again."
#pragma once

#include "../system/HandlesWin32.h"
#include "SkinDialogWin32.h"

#include <string>

namespace tessaly {

class CShowOnceDlg : public CSkinDialog {
  public:
    CShowOnceDlg(std::string caption, std::string text, std::string profilePath);

    // Whether the box was checked when the dialog closed.
    bool doNotShow = false;

  protected:
    BOOL OnInitDialog() override;
    bool OnCommand(int id, int code) override;

  private:
    void FitTextHeight();

    std::string caption_;
    std::string text_;
    std::string profilePath_;
    UniqueFont boldFont_;
};

// Shows `text` unless the user switched the message `name` off; checking the box and pressing OK
// switches it off. `profilePath` is the application profile (UTF-8).
void ShowOnceMessage(HWND parent, const std::string& text, const std::string& caption,
                     const std::string& name, const std::string& profilePath);

} // namespace tessaly
