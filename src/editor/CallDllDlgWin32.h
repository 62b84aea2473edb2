// "Call a DLL": the library and the function a macro calls at this point.
#pragma once

#include "../ui/SkinDialogWin32.h"

#include <string>

namespace tessaly {

class CCallDllDlg : public CSkinDialog {
  public:
    CCallDllDlg();

    // On OK: the library's file name as typed (its extension is ".dll" in some case), and the
    // function's name with its letter case but without the white space around it.
    std::string dllFile;
    std::string functionName;

  protected:
    bool OnCommand(int id, int code) override;

  private:
    void Browse();
    void Accept();
};

} // namespace tessaly
