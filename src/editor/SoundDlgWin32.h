// "Sound": the editor's command that beeps or plays a .wav file in the middle of a macro.
#pragma once

#include "../ui/SkinDialogWin32.h"

#include <string>

namespace tessaly {

class CSoundDlg : public CSkinDialog {
  public:
    CSoundDlg();

    // On OK. Without a beep the file name is where the file was found: as typed, on the system
    // search path, or among the system's sounds.
    bool beep = true;
    std::string fileName;
    bool wait = false;

  protected:
    BOOL OnInitDialog() override;
    bool OnCommand(int id, int code) override;

  private:
    void ApplyChoice(bool beepChosen);
    void Browse();
    void Accept();
};

} // namespace tessaly
