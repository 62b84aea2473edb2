// "Tessaly Pause": a Pause event of a playing macro waits here until the user continues (OK) or
// stops the macro (Cancel).
#pragma once

#include "SkinDialogWin32.h"

#include <string>

namespace tessaly {

class CPauseWindowDlg : public CSkinDialog {
  public:
    CPauseWindowDlg();

    // The event's text line; an empty message shows an empty line.
    std::string message = "Your macro is pausing.";
    // The screen point of the window's top left corner.
    int x = 0;
    int y = 0;

  protected:
    BOOL OnInitDialog() override;
};

} // namespace tessaly
