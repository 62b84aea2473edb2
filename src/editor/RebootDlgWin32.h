// "Reboot": log off, shut down or restart at this point of the macro, and optionally the macro to
// run when the computer starts again.
#pragma once

#include "../ui/SkinDialogWin32.h"
#include "PickMacroDlgWin32.h"

#include <string>
#include <vector>

namespace tessaly {

class CRebootDlg : public CSkinDialog {
  public:
    CRebootDlg();

    // Set by the caller: the macros "&Choose a Macro" offers, and the full name of the file they
    // are kept in (UTF-8, as every file name inside the program; empty while the collection has
    // never been saved).
    std::vector<PickMacroRow> rows;
    std::string macroFileName;
    // On OK: IDC_LOGOFF, IDC_SHUTDOWN or IDC_RESTART, and the arguments that run the chosen macro
    // after the restart (-r"trigger" "file", macro text), empty for none.
    int action = 0;
    std::string restartCommand;

  protected:
    BOOL OnInitDialog() override;
    bool OnCommand(int id, int code) override;

  private:
    int CheckedAction() const;
    void ApplyRunAfterRestart();
    void ChooseMacro();
    void Accept();
};

} // namespace tessaly
