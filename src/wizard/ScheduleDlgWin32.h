// "Schedule a Macro": the user chooses what to do with the selected macro's schedule. The result
// is the button's id (IDC_SCHEDULE_NEW, IDC_SCHEDULE_EDIT, IDC_SCHEDULE_DELETE), or IDCANCEL for
// "&Close"; the caller does the scheduling.
#pragma once

#include "../resources/resource.h"
#include "../ui/SkinDialogWin32.h"

namespace tessaly {

class CScheduleDlg : public CSkinDialog {
  public:
    CScheduleDlg() : CSkinDialog(IDD_SCHEDULE) {}

  protected:
    // There is no OK: only the three choices and "&Close" (Cancel, also Escape) end it.
    bool OnCommand(int id, int /*code*/) override {
        if (id != IDC_SCHEDULE_NEW && id != IDC_SCHEDULE_EDIT && id != IDC_SCHEDULE_DELETE &&
            id != IDCANCEL) {
            return false;
        }
        End(id);
        return true;
    }
};

} // namespace tessaly
