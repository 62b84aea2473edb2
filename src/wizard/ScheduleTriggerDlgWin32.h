// "When to Run the Macro": when the Task Scheduler runs a scheduled macro. `trigger` goes in and,
// on OK, comes out as the user set it.
#pragma once

#include "../ui/SkinDialogWin32.h"
#include "ScheduleTrigger.h"

namespace tessaly {

class CScheduleTriggerDlg : public CSkinDialog {
  public:
    explicit CScheduleTriggerDlg(const ScheduleTrigger& initial);

    ScheduleTrigger trigger;

  protected:
    BOOL OnInitDialog() override;
    bool OnCommand(int id, int code) override;

  private:
    // Only the fields the kind uses can be edited.
    void ApplyKind(RunKind kind);
    void Accept();
};

} // namespace tessaly
