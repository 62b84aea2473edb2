// "Mouse Clicks": the editor's command that clicks the mouse where it is.
#pragma once

#include "../ui/SkinDialogWin32.h"

namespace tessaly {

class CMouseClickDlg : public CSkinDialog {
  public:
    CMouseClickDlg();

    // On OK: 1 double click, 2 left click, 3 right click.
    int click = 1;

  protected:
    BOOL OnInitDialog() override;
    bool OnCommand(int id, int code) override;

  private:
    void Accept();
};

} // namespace tessaly
