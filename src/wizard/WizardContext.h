// What the pages of the Macro Wizard share: whether a macro is being created or changed, its type
// text, the moves that depend on more than one page, and what the pages need of the main window.
// The wizard implements it; page tests give the pages a stand-in.
#pragma once

#include "../language/KeyVocabulary.h"
#include "../resources/resource.h"
#include "../store/MacroCollection.h"
#include "../store/MacroRecord.h"
#include "../triggers/HotKeyRules.h"

#include <windows.h>

#include <string>
#include <string_view>

namespace tessaly {

enum WizardModeValue : int {
    kWizardCreating = 1,
    kWizardEditing = 2,
};

// The page that gives a macro of this type text its content: the program list, the menu, or (for
// a keystroke macro) the recording page.
inline UINT ContentPageOf(std::string_view typeText) {
    switch (ContentKindOfTypeText(typeText)) {
    case ContentKind::Programs:
        return IDD_CMDLIST_PAGE;
    case ContentKind::Menu:
        return IDD_CREATE_MENU_PAGE;
    default:
        return IDD_MACRO_PAGE;
    }
}

class WizardContext {
  public:
    virtual ~WizardContext() = default;

    // WizardMode.
    virtual int Mode() const = 0;
    // WizardTypeText: "Program" and "Menu" are those types, any other text a keystroke macro.
    virtual const std::string& TypeText() const = 0;
    virtual void SetTypeText(std::string text) = 0;

    // The moves as a page answers the sheet's Next and Back: the dialog id of the page to go to,
    // or 0 to leave the move to the sheet.
    virtual LRESULT GoToContentPage() = 0;
    virtual LRESULT GoBackToTriggerValuePage() = 0;
    // The activate page names a window title or a program.
    virtual bool HasActivation() const = 0;

    // The macro list of the main window, the hot keys are checked against and the menu page lists.
    virtual const MacroCollection& Macros() const = 0;
    // Secure macros' triggers are shown blank.
    virtual bool SecureHidden() const = 0;
    virtual const KeyVocabulary& Vocabulary() const = 0;
    // The macro file's full name; empty while the macros were never saved.
    virtual std::string MacroFileName() const = 0;
    // What the hot key page checks a key against.
    HotKeyScope HotKeys() const { return {Macros(), SecureHidden(), Vocabulary()}; }

    // Shows `menu` as a Menu macro shows it, centred on the screen; the choice is not used.
    virtual void TestMenu(const CMacroMenu& menu) = 0;
};

} // namespace tessaly
