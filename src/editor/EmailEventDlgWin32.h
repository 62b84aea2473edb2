// "Email": at this point the macro either sends a message through the mail server or opens the
// user's mail program on a new message to an address.
#pragma once

#include "../resources/resource.h"
#include "../ui/SkinDialogWin32.h"

#include <string>

namespace tessaly {

class CEmailEventDlg : public CSkinDialog {
  public:
    CEmailEventDlg();

    // Set by the caller: the mail server setting, so that OK can say when none is set.
    std::string emailServer;
    // On OK: IDC_EMAIL_SEND or IDC_EMAIL_START_PROGRAM; the addresses without the white space
    // around them, subject and body as typed. Starting the mail program uses only `to`.
    int mode = IDC_EMAIL_SEND;
    std::string to;
    std::string from;
    std::string subject;
    std::string body;

  protected:
    BOOL OnInitDialog() override;
    bool OnCommand(int id, int code) override;

  private:
    void ApplyMode(int chosen);
    void RepaintLabel(int label);
    void Accept();
};

} // namespace tessaly
