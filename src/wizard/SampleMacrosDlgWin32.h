// "Sample Macros?": asked at start-up while the sample file is the current file. OK (Yes) runs
// the first sample macro, Cancel (No) does nothing.
#pragma once

#include "../resources/resource.h"
#include "../ui/SkinDialogWin32.h"

namespace tessaly {

class CSampleMacrosDlg : public CSkinDialog {
  public:
    CSampleMacrosDlg() : CSkinDialog(IDD_SAMPLE_MACROS) {}
};

} // namespace tessaly
