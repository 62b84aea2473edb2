// "Activate Window": the editor's command that activates a window, launches a program, or both,
// in the middle of a macro.
#pragma once

#include "../ui/SkinDialogWin32.h"

#include <string>

namespace tessaly {

class CActivateWindowDlg : public CSkinDialog {
  public:
    CActivateWindowDlg();

    // On OK. The checked radio button: 1156 activate a window, 1157 launch a program and activate
    // it, 1158 launch a program.
    int mode = 1156;
    // Without trailing white space; launching fills an empty folder with the program's folder
    // and an empty delay with "0".
    std::string windowTitle;
    std::string program;
    std::string parameters;
    std::string folder;
    // Seconds to wait, as typed.
    std::string delay;

  protected:
    BOOL OnInitDialog() override;
    bool OnCommand(int id, int code) override;

  private:
    int CheckedMode() const;
    void Accept();
};

} // namespace tessaly
