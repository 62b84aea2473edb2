// Property sheets (tabbed or wizard) and their pages, in the manner of CDialog: one object per
// page, reached from the page's own dialog procedure.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <string>
#include <vector>

namespace tessaly {

class CPropertyPage {
  public:
    explicit CPropertyPage(UINT templateId) : templateId_(templateId) {}
    virtual ~CPropertyPage() = default;
    CPropertyPage(const CPropertyPage&) = delete;
    CPropertyPage& operator=(const CPropertyPage&) = delete;

    HWND Handle() const { return hwnd_; }
    HWND Item(int id) const { return ::GetDlgItem(hwnd_, id); }
    // The page as the sheet takes it.
    PROPSHEETPAGEW Describe();

  protected:
    virtual BOOL OnInitDialog() { return TRUE; }
    virtual bool OnCommand(int /*id*/, int /*code*/) { return false; }
    // Notifications of the page's own controls (not the sheet's); true when handled.
    virtual bool OnNotify(const NMHDR& /*header*/, LRESULT& /*result*/) { return false; }
    // Every other message; true when handled, with the dialog procedure's answer in `result`.
    virtual bool OnMessage(UINT /*message*/, WPARAM /*wParam*/, LPARAM /*lParam*/,
                           INT_PTR& /*result*/) {
        return false;
    }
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
    HWND Sheet() const { return ::GetParent(hwnd_); }

  private:
    static INT_PTR CALLBACK PageProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR HandleNotify(const NMHDR& header);
    LRESULT Notify(const NMHDR& header);

    UINT templateId_;
    HWND hwnd_ = nullptr;
};

class CPropertySheet {
  public:
    CPropertySheet(std::wstring caption, bool wizard)
        : caption_(std::move(caption)), wizard_(wizard) {}
    virtual ~CPropertySheet() = default;
    CPropertySheet(const CPropertySheet&) = delete;
    CPropertySheet& operator=(const CPropertySheet&) = delete;

    // The pages in their order; they must outlive the sheet's showing.
    void AddPage(CPropertyPage& page) { pages_.push_back(&page); }
    // Shows the sheet modally: IDOK when it closed with OK or Finish, IDCANCEL otherwise, -1 when
    // it could not be shown.
    INT_PTR DoModal(HWND owner, HINSTANCE instance = nullptr);

  private:
    std::wstring caption_;
    bool wizard_;
    std::vector<CPropertyPage*> pages_;
};

} // namespace tessaly
