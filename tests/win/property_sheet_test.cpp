/*
 * Runs real property sheets and wizards modally and checks the order in which their pages are
 * called. The pages and the dialog filter append to the shared events list, while a timer callback
 * presses the buttons queued in presses. ShowPressing ties these together: it clears the events,
 * loads the presses, starts the timer and returns the sheet's result once it has closed. Each test
 * then compares the whole event list, so an extra or misplaced call fails as surely as an absent
 * one.
 */
#include "resources/resource.h"
#include "ui/SkinPropertySheetWin32.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessaly {
namespace {

std::vector<std::string> events;

class RecordingPage : public CSkinPropertyPage {
  public:
    // Zero for wizardButtons marks a page of an ordinary sheet, which sends no button message.
    RecordingPage(UINT templateId, std::string name, DWORD wizardButtons = 0)
        : CSkinPropertyPage(templateId), name_(std::move(name)), wizardButtons_(wizardButtons) {}

  protected:
    BOOL OnInitDialog() override {
        events.push_back(name_ + " init");
        return TRUE;
    }
    // A wizard page says which of Back, Next and Finish it offers.
    bool OnSetActive() override {
        events.push_back(name_ + " active");
        // Back, Next and Finish belong to the sheet and are shared by its pages, so each wizard
        // page sets them again whenever it becomes active.
        if (wizardButtons_ != 0) {
            ::SendMessageW(Sheet(), PSM_SETWIZBUTTONS, 0, wizardButtons_);
        }
        return true;
    }
    bool OnApply() override {
        events.push_back(name_ + " apply");
        return true;
    }
    LRESULT OnWizardNext() override {
        events.push_back(name_ + " next");
        // Zero lets the wizard go on to the following page.
        return 0;
    }
    bool OnWizardFinish() override {
        events.push_back(name_ + " finish");
        return true;
    }

  private:
    std::string name_;
    DWORD wizardButtons_;
};

// Presses the sheet's buttons from inside its modal loop, one per timer tick; once they are all
// pressed, Cancel, so a sheet that ignored a press ends the test instead of hanging it.
std::vector<WPARAM> presses;

BOOL CALLBACK FirstVisible(HWND hwnd, LPARAM found) {
    if (!::IsWindowVisible(hwnd)) {
        return TRUE;
    }
    *reinterpret_cast<HWND*>(found) = hwnd;
    // FALSE ends the enumeration at the first visible window; if there is none, the caller's
    // handle stays null.
    return FALSE;
}

void CALLBACK Press(HWND, UINT, UINT_PTR, DWORD) {
    // The sheet is this thread's only top-level window (a wizard may carry its page's caption).
    HWND sheet = nullptr;
    ::EnumThreadWindows(::GetCurrentThreadId(), FirstVisible, reinterpret_cast<LPARAM>(&sheet));
    if (!sheet) {
        // Returns before touching the queue, so a tick without a visible sheet loses no press.
        return;
    }
    // With Next and Finish queued, the first tick sends Next, the second Finish, and any later one
    // Cancel.
    const WPARAM button = presses.empty() ? PSBTN_CANCEL : presses.front();
    if (!presses.empty()) {
        presses.erase(presses.begin());
    }
    ::SendMessageW(sheet, PSM_PRESSBUTTON, button, 0);
}

INT_PTR ShowPressing(CPropertySheet& sheet, std::vector<WPARAM> buttons) {
    events.clear();
    presses = std::move(buttons);
    // Has to start before DoModal, which returns only after the sheet closes; its message loop
    // dispatches the ticks. Without a window, the timer is known only by the returned id, which
    // KillTimer needs.
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 100, Press);
    const INT_PTR result = sheet.DoModal(nullptr);
    ::KillTimer(nullptr, timer);
    return result;
}

TEST(SkinPropertySheet, OkAppliesEveryPageThatWasShown) {
    RecordingPage first(IDD_SHOW_ONCE, "first");
    RecordingPage second(IDD_SAMPLE_MACROS, "second");
    CSkinPropertySheet sheet(L"Test sheet", false);
    sheet.AddPage(first);
    sheet.AddPage(second);
    EXPECT_EQ(ShowPressing(sheet, {PSBTN_OK}), IDOK);
    // The second page was never shown, so it is neither initialised nor applied.
    EXPECT_EQ(events, (std::vector<std::string>{"first init", "first active", "first apply"}));
}

TEST(SkinPropertySheet, CancelAppliesNothing) {
    RecordingPage only(IDD_SHOW_ONCE, "only");
    CSkinPropertySheet sheet(L"Test sheet", false);
    sheet.AddPage(only);
    EXPECT_EQ(ShowPressing(sheet, {PSBTN_CANCEL}), IDCANCEL);
    EXPECT_EQ(events, (std::vector<std::string>{"only init", "only active"}));
}

TEST(SkinPropertySheet, WizardGoesNextThenFinishes) {
    RecordingPage first(IDD_SHOW_ONCE, "first", PSWIZB_NEXT);
    RecordingPage second(IDD_SAMPLE_MACROS, "second", PSWIZB_BACK | PSWIZB_FINISH);
    CSkinPropertySheet sheet(L"Test sheet", true);
    sheet.AddPage(first);
    sheet.AddPage(second);
    EXPECT_EQ(ShowPressing(sheet, {PSBTN_NEXT, PSBTN_FINISH}), IDOK);
    // Finishing calls only the finish handler of the last page; neither page gets an apply.
    EXPECT_EQ(events, (std::vector<std::string>{"first init", "first active", "first next",
                                                "second init", "second active", "second finish"}));
}

// The program's filter sees the sheet's own messages and its pages' before their handlers.
TEST(SkinPropertySheet, TheDialogFilterSeesTheSheetAndItsPages) {
    struct Seen : DialogFilter {
        bool Filter(HWND window, UINT message, WPARAM wParam, LPARAM, INT_PTR&) override {
            // Pages are child windows and the sheet is not, so the style tells them apart.
            const bool child = (::GetWindowLongPtrW(window, GWL_STYLE) & WS_CHILD) != 0;
            if (message == WM_INITDIALOG && child) {
                events.push_back("filter page init");
            } else if (message == PSM_PRESSBUTTON && wParam == PSBTN_OK && !child) {
                events.push_back("filter sheet OK");
            }
            // False passes the message on, so the page's own handler still runs and "only init"
            // follows "filter page init".
            return false;
        }
    } filter;
    SetDialogFilter(&filter);
    RecordingPage only(IDD_SHOW_ONCE, "only");
    CSkinPropertySheet sheet(L"Test sheet", false);
    sheet.AddPage(only);
    const INT_PTR result = ShowPressing(sheet, {PSBTN_OK});
    // The filter is a local object, so it must be unregistered before the test ends and its
    // pointer dangles.
    SetDialogFilter(nullptr);
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(events, (std::vector<std::string>{"filter page init", "only init", "only active",
                                                "filter sheet OK", "only apply"}));
    EXPECT_EQ(sheet.Handle(), nullptr);
}

} // namespace
} // namespace tessaly
