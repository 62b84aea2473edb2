// "Include": the editor's command that plays the events of a macro data file as part of a macro.
#pragma once

#include "../ui/SkinDialogWin32.h"

#include <string>

namespace tessaly {

class CIncludeDlg : public CSkinDialog {
  public:
    CIncludeDlg();

    // On OK: the file's name without trailing white space, never empty. The file is not looked
    // for: it is read when the macro plays.
    std::string fileName;

  protected:
    bool OnCommand(int id, int code) override;

  private:
    void Accept();
};

} // namespace tessaly
