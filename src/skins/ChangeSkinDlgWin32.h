// "Change Skin": the skins of "skins.ini" with a preview of the one selected.
#pragma once

#include "../ui/SkinDialogWin32.h"
#include "PictureCtrlWin32.h"
#include "SkinEngineWin32.h"

#include <string>

namespace tessaly {

class CChangeSkinDlg : public CSkinDialog {
  public:
    // Offers the skins of `engine` with `current` selected (the first skin when it is not
    // listed).
    CChangeSkinDlg(const CSkinEngine& engine, std::string current);

    // On OK: the skin chosen; empty when there was none to choose.
    const std::string& Chosen() const { return chosen_; }

  protected:
    BOOL OnInitDialog() override;
    bool OnCommand(int id, int code) override;

  private:
    HWND List() const;
    std::string SelectedName() const;
    void ShowPreview();

    const CSkinEngine& engine_;
    std::string current_;
    std::string chosen_;
    CPictureCtrl preview_;
};

} // namespace tessaly
