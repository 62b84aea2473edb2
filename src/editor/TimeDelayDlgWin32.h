// "Time Delay": the editor's command that waits a number of seconds or milliseconds.
#pragma once

#include "../ui/SkinDialogWin32.h"

#include <cstdint>
#include <string>

namespace tessaly {

class CTimeDelayDlg : public CSkinDialog {
  public:
    CTimeDelayDlg();

    // In: the number the field starts with. Out on OK: the number typed.
    std::string value;
    // On OK: the delay, at least 1 ms.
    int32_t milliseconds = 0;

  protected:
    BOOL OnInitDialog() override;
    bool OnCommand(int id, int code) override;

  private:
    void Accept();
};

} // namespace tessaly
