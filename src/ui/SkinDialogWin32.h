// The skinned dialog base: every dialog of the program derives from it, so the skin can draw them
// all. Until a skin is chosen it draws nothing of its own.
#pragma once

#include "DialogWin32.h"

namespace tessaly {

class CSkinDialog : public CDialog {
  public:
    using CDialog::CDialog;
};

} // namespace tessaly
