// "Select a program to run": one program of a Program macro, with its parameters and the way
// its window is shown.
#pragma once

#include "../ui/SkinDialogWin32.h"

#include <string>

namespace tessaly {

class CProgramEntryDlg : public CSkinDialog {
  public:
    CProgramEntryDlg();

    // Set by the caller before the dialog is shown, read back on OK.
    std::string program;
    std::string parameters;
    // 0 normal, 1 minimised, 2 maximised: the entry's `show` less one.
    int showIndex = 0;

  protected:
    BOOL OnInitDialog() override;
    bool OnCommand(int id, int code) override;

  private:
    void LocateProgram();
    void Browse();
    void Accept();
};

} // namespace tessaly
