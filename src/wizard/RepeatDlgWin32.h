// "Repeat": how often the recording page's macro plays, a number of times, until it is stopped,
// or for a length of time.
#pragma once

#include "../store/MacroRecord.h"
#include "../ui/SkinDialogWin32.h"

#include <string>

namespace tessaly {

class CRepeatDlg : public CSkinDialog {
  public:
    // `stopHotKeyText` names the key that stops a macro repeating forever; `profilePath` is the
    // application profile that keeps the note's show-once switch.
    CRepeatDlg(std::string stopHotKeyText, std::string profilePath);

    // In and, on OK, out. A type other than the three opens as kRepeatCount.
    int repeatType = kRepeatCount;
    int repeatCount = 1;
    int repeatHours = 0;
    int repeatMinutes = 0;
    int repeatSeconds = 0;

  protected:
    BOOL OnInitDialog() override;
    bool OnCommand(int id, int code) override;

  private:
    void ApplyType(int type);
    void Accept();

    std::string stopHotKeyText_;
    std::string profilePath_;
};

} // namespace tessaly
