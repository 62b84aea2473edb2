// "Date/Time": the editor's command that types the current date or time in a chosen format. The
// formats are listed with what each would type now.
#pragma once

#include "../ui/SkinDialogWin32.h"

#include <string>

namespace tessaly {

class CDateTimeDlg : public CSkinDialog {
  public:
    CDateTimeDlg();

    // On OK: the chosen format's name.
    std::string format;

  protected:
    BOOL OnInitDialog() override;
    bool OnCommand(int id, int code) override;
    bool OnNotify(const NMHDR& header, LRESULT& result) override;

  private:
    HWND List() const;
    void Fill();
    void Accept();
};

} // namespace tessaly
