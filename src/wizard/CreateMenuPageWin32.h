// The wizard page "Create a menu": the entries and the title of a Menu macro, picked from the
// macros of the list.
#pragma once

#include "../store/MacroRecord.h"
#include "../system/HandlesWin32.h"
#include "../ui/MacroListViewWin32.h"
#include "../ui/SkinPropertySheetWin32.h"
#include "WizardContext.h"

#include <string>
#include <vector>

namespace tessaly {

class CCreateMenuPage : public CSkinPropertyPage {
  public:
    explicit CCreateMenuPage(WizardContext& context);

    // The menu's entries in menu order and its title; the wizard sets them for an edited macro
    // and reads them on Finish.
    std::vector<MenuEntry> entries;
    std::string title;

    // Shows the macro list and the menu again; does nothing while the page has no window.
    void Refill();

  protected:
    BOOL OnInitDialog() override;
    bool OnCommand(int id, int code) override;
    bool OnNotify(const NMHDR& header, LRESULT& result) override;
    bool OnSetActive() override;
    LRESULT OnWizardNext() override;
    LRESULT OnWizardBack() override;

  private:
    HWND Menu() const;
    void FillMenu();
    void ShowTitle();
    void UpdateButtons();

    void Add();
    void Remove();
    void Clear();
    void AskTitle();

    WizardContext& context_;
    CMacroListView macros_;
    UniqueFont boldFont_;
};

} // namespace tessaly
