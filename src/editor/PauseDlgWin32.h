// "Pause": the editor's command that stops a macro in a small window until the user goes on.
#pragma once

#include "../ui/SkinDialogWin32.h"

#include <string>

namespace tessaly {

class CPauseDlg : public CSkinDialog {
  public:
    CPauseDlg();

    // On OK: the screen position of the pause window's top left corner, 0 to 999 each, and the
    // message it shows (may be empty).
    int x = 0;
    int y = 0;
    std::string message;

  protected:
    BOOL OnInitDialog() override;
    bool OnCommand(int id, int code) override;

  private:
    void Accept();
};

} // namespace tessaly
