// The Preferences page "Program": the program's own hot keys, the secure password and the mail
// account.
#pragma once

#include "../language/KeyVocabulary.h"
#include "../system/HandlesWin32.h"
#include "../ui/SkinPropertySheetWin32.h"
#include "PreferencesCommit.h"

#include <string>

namespace tessaly {

// The program's hot keys as the settings keep them, as texts ("Ctrl + F9"); empty for none.
struct ProgramHotKeyTexts {
    std::string activation;
    std::string enableDisable;
    std::string stop;
};

class CProgramPage : public CSkinPropertyPage {
  public:
    // The values and the vocabulary must outlive the page.
    CProgramPage(PreferencesPages& values, const KeyVocabulary& vocabulary);

    // Controls to values, the three hot keys included; nothing while the page's window does
    // not exist, so a page never shown leaves `values.program.hotKeys` empty.
    void Read();

    // The keys the hot key controls show when the page opens.
    ProgramHotKeyTexts hotKeyTexts;

  protected:
    BOOL OnInitDialog() override;
    bool OnCommand(int id, int code) override;
    bool OnApply() override;

  private:
    void PasswordTyped();

    PreferencesPages& values_;
    const KeyVocabulary& vocabulary_;
    UniqueFont boldFont_;
    // Set while the page fills its own edits, whose change notes are not the user's typing.
    bool filling_ = false;
};

} // namespace tessaly
