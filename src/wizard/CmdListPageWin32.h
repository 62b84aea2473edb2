// The wizard page "List programs to launch": the programs of a Program macro, in the order they
// are started.
#pragma once

#include "../store/MacroRecord.h"
#include "../ui/SkinPropertySheetWin32.h"
#include "WizardContext.h"

#include <vector>

namespace tessaly {

class CCmdListPage : public CSkinPropertyPage {
  public:
    explicit CCmdListPage(WizardContext& context);

    // The programs in list order; the wizard sets them for an edited macro and reads them on
    // Finish.
    std::vector<ProgramEntry> entries;

  protected:
    BOOL OnInitDialog() override;
    bool OnCommand(int id, int code) override;
    bool OnSetActive() override;
    LRESULT OnWizardNext() override;
    LRESULT OnWizardBack() override;

  private:
    HWND List() const;
    int Selected() const;
    int LineCount() const;
    void InsertLine(int index, const ProgramEntry& entry);
    void UpdateWizardButtons();

    void Add();
    void Edit();
    void Delete();
    void Move(int offset);

    WizardContext& context_;
    // The entry of each line of the list box, in line order; the list box shows their programs.
    std::vector<ProgramEntry> lines_;
};

} // namespace tessaly
