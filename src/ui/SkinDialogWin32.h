// The skinned dialog base: every dialog of the program derives from it. The skin draws them all
// through the program's dialog filter (SetDialogFilter); until a skin is chosen nothing is drawn
// but the system's own.
#pragma once

#include "DialogWin32.h"

namespace tessaly {

class CSkinDialog : public CDialog {
  public:
    using CDialog::CDialog;
};

} // namespace tessaly
