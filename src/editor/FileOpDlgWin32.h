// "Copy, Rename, or Delete a File": the file operation a macro performs at this point.
#pragma once

#include "../ui/SkinDialogWin32.h"

#include <string>

namespace tessaly {

class CFileOpDlg : public CSkinDialog {
  public:
    CFileOpDlg();

    // On OK: 0 when no action was chosen (nothing is to be inserted), else IDC_FILE_COPY,
    // IDC_FILE_RENAME or IDC_FILE_DELETE; the file to act on, and the copy's or the new name
    // (empty for Delete).
    int action = 0;
    std::string source;
    std::string target;

  protected:
    BOOL OnInitDialog() override;
    bool OnCommand(int id, int code) override;

  private:
    int CheckedAction() const;
    void ApplyAction(int chosen);
    void Browse(int field);
    void Accept();
};

} // namespace tessaly
