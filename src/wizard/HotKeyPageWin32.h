// The Macro Wizard's hot key page: the key that starts the macro, and whether it does so in any
// program or only while a given window is in front.
#pragma once

#include "TriggerPageWin32.h"

#include <string>

namespace tessaly {

class CHotKeyPage : public CTriggerValuePage {
  public:
    // The context must outlive the page.
    explicit CHotKeyPage(WizardContext& context);

    // The chosen key as "Ctrl + Alt + Shift + " prefixes and the key's name.
    std::string hotKeyText;
    // The key and the program title a changed macro had, which it may keep although it holds them.
    std::string startingHotKeyText;
    // The (partial) window title of the one program the macro works with; empty for any program.
    std::string programTitle;
    std::string startingProgramTitle;
    // 1 while the macro works with any program, 0 for a specific one.
    int anyProgram = 1;

  protected:
    BOOL OnInitDialog() override;
    bool OnCommand(int id, int code) override;
    LRESULT OnWizardNext() override;

  private:
    void ChooseAnyProgram();
    void ChooseSpecificProgram();
    bool KeepsOwnKey() const;

    HWND HotKeyControl() const { return Item(IDC_HOTKEY); }
};

} // namespace tessaly
