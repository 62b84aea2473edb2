// The Preferences page "Macro Type": the type a new macro's wizard starts on.
#pragma once

#include "../system/HandlesWin32.h"
#include "../ui/SkinPropertySheetWin32.h"
#include "PreferencesCommit.h"

namespace tessaly {

class CMacroTypePage : public CSkinPropertyPage {
  public:
    // The values must outlive the page.
    explicit CMacroTypePage(PreferencesPages& values);

    // Controls to values; nothing while the page's window does not exist.
    void Read();

  protected:
    BOOL OnInitDialog() override;
    bool OnCommand(int id, int code) override;
    bool OnApply() override;

  private:
    PreferencesPages& values_;
    UniqueFont boldFont_;
};

} // namespace tessaly
