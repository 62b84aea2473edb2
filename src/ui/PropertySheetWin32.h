// Property sheets (tabbed or wizard) and their pages, in the manner of CDialog: one object per
// page, reached through the same dialog procedure; the sheet's own window reaches its object
// through a subclass.
#pragma once

#include "DialogWin32.h"

#include <string>
#include <vector>

namespace tessaly {

class CPropertyPage : public CDialogWindow {
  public:
    explicit CPropertyPage(UINT templateId) : CDialogWindow(templateId) {}

    // The page as the sheet takes it.
    PROPSHEETPAGEW Describe() { return CDialogWindow::Describe(nullptr); }

  protected:
    // The page comes to the front; false keeps the sheet from showing it.
    virtual bool OnSetActive() { return true; }
    // The page is left; false keeps it (a failed check).
    virtual bool OnKillActive() { return true; }
    // OK or Apply; false keeps the sheet open on this page.
    virtual bool OnApply() { return true; }
    // Wizard buttons: the page to go to instead (0: the next one), or -1 to stay.
    virtual LRESULT OnWizardNext() { return 0; }
    virtual LRESULT OnWizardBack() { return 0; }
    // Finish; false keeps the wizard open.
    virtual bool OnWizardFinish() { return true; }
    HWND Sheet() const { return ::GetParent(Handle()); }

  private:
    bool OnOwnerNotify(const NMHDR& header, LRESULT& result) override;
};

// The command a tabbed sheet's "Apply" button sends; the system has no public name for it.
constexpr int kApplyButtonId = 0x3021;

class CPropertySheet : public CDialogWindow {
  public:
    CPropertySheet(std::wstring caption, bool wizard)
        : CDialogWindow(0), caption_(std::move(caption)), wizard_(wizard) {}

    // The pages in their order; they must outlive the sheet's showing.
    void AddPage(CPropertyPage& page) { pages_.push_back(&page); }
    // Shows the sheet modally: IDOK when it closed with OK or Finish, IDCANCEL otherwise, -1 when
    // it could not be shown.
    INT_PTR DoModal(HWND owner, HINSTANCE instance = nullptr);

  private:
    static int CALLBACK SheetCallback(HWND hwnd, UINT message, LPARAM lParam);
    static LRESULT CALLBACK SheetSubclass(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                          UINT_PTR id, DWORD_PTR object);

    std::wstring caption_;
    bool wizard_;
    std::vector<CPropertyPage*> pages_;
};

} // namespace tessaly
