// "Pick a Macro": one macro of the collection, for a macro to call or to run after a restart.
#pragma once

#include "../ui/SkinDialogWin32.h"

#include <string>
#include <vector>

namespace tessaly {

// One line of the main macro list, as its "Trigger" and "Description" columns show it.
struct PickMacroRow {
    std::string trigger;
    std::string description;
};

class CPickMacroDlg : public CSkinDialog {
  public:
    CPickMacroDlg();

    // Set by the caller: the lines to choose from, in the main list's order.
    std::vector<PickMacroRow> rows;
    // On OK: the chosen line's texts.
    std::string trigger;
    std::string description;

  protected:
    BOOL OnInitDialog() override;
    bool OnCommand(int id, int code) override;
    bool OnNotify(const NMHDR& header, LRESULT& result) override;

  private:
    HWND List() const;
    void Accept();
};

} // namespace tessaly
