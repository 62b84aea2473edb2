// "New Hot Key": a copied or imported macro gets a hot key of its own. It opens with a free key
// and closes with OK only on a key no other macro holds.
#pragma once

#include "../language/KeyVocabulary.h"
#include "../store/MacroCollection.h"
#include "../triggers/HotKeyRules.h"
#include "../ui/SkinDialogWin32.h"

#include <string>

namespace tessaly {

class CNewHotKeyDlg : public CSkinDialog {
  public:
    // The collection and the vocabulary must outlive the dialog. `secureHidden`: secure macros are
    // shown blank, so their keys are not looked at.
    CNewHotKeyDlg(const MacroCollection& macros, bool secureHidden,
                  const KeyVocabulary& vocabulary);

    // The chosen key's text, on OK.
    std::string hotKeyText;

  protected:
    BOOL OnInitDialog() override;
    bool OnCommand(int id, int code) override;

  private:
    HotKeyScope scope_;
};

} // namespace tessaly
