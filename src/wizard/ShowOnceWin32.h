// Messages the user can switch off: "&Do not show me this message again."
#pragma once

#include "../skins/SkinDialogWin32.h"
#include "../ui/HandlesWin32.h"

#include <string>

namespace tessaly {

// The application profile: the INI file, named after the program, that keeps the show-once
// switches. It lives in the user's application-data folder, which a normal user may write.
std::string ApplicationProfilePath();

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
// switches it off. `profilePath` is the application profile.
void ShowOnceMessage(HWND parent, const std::string& text, const std::string& caption,
                     const std::string& name, const std::string& profilePath);

} // namespace tessaly
