// "About Tessaly": the icon, the product name and version, and a picture that links to the
// maker's web site.
#pragma once

#include "../resources/resource.h"
#include "../ui/SkinDialogWin32.h"

namespace tessaly {

class CAboutDlg : public CSkinDialog {
  public:
    CAboutDlg() : CSkinDialog(IDD_ABOUTBOX) {}

  protected:
    bool OnCommand(int id, int code) override;
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) override;
};

} // namespace tessaly
