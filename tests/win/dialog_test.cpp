#include "../support/dialog_controls.h"
#include "resources/resource.h"
#include "ui/SkinDialogWin32.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessaly {
namespace {

using test::ItemText;

// The show-once dialog, told a text on opening, recording the commands it receives.
class RecordingDialog : public CSkinDialog {
  public:
    RecordingDialog() : CSkinDialog(IDD_SHOW_ONCE) {}

    std::vector<int> commands;
    int closeRequests = 0;
    bool closeOnOpen = false;

  protected:
    BOOL OnInitDialog() override {
        ::SetDlgItemTextA(Handle(), IDC_PROMPT, "Hello from the dialog");
        // Posted rather than sent, so the Cancel waits in the queue until OnInitDialog has
        // returned and the modal loop fetches it.
        if (closeOnOpen) {
            ::PostMessageW(Handle(), WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        }
        return TRUE;
    }
    bool OnCommand(int id, int code) override {
        // Recorded before the base class acts, so a command that ends the dialog is still in the
        // list.
        commands.push_back(id);
        return CSkinDialog::OnCommand(id, code);
    }
    // Takes the title-bar close for itself, as the main window does.
    bool OnMessage(UINT message, WPARAM wParam, LPARAM, INT_PTR&) override {
        // Windows uses the low four bits of wParam itself, so they are masked off: 0xF063 still
        // compares equal to SC_CLOSE, 0xF060.
        if (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_CLOSE) {
            ++closeRequests;
            return true;
        }
        return false;
    }
};

TEST(Dialog, ModelessDialogRoutesItsMessagesToTheObject) {
    RecordingDialog dialog;
    ASSERT_TRUE(dialog.Create(nullptr));
    const HWND hwnd = dialog.Handle();
    ASSERT_TRUE(::IsWindow(hwnd));
    EXPECT_EQ(ItemText(hwnd, IDC_PROMPT), "Hello from the dialog");

    ::SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(IDC_DONT_SHOW, BN_CLICKED), 0);
    ::SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    EXPECT_EQ(dialog.commands, (std::vector<int>{IDC_DONT_SHOW, IDOK}));
    EXPECT_FALSE(::IsWindow(hwnd));
    EXPECT_EQ(dialog.Handle(), nullptr);
}

TEST(Dialog, AHandledMessageGetsNoDefaultHandlingAfterwards) {
    RecordingDialog dialog;
    ASSERT_TRUE(dialog.Create(nullptr));
    ::SendMessageW(dialog.Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_EQ(dialog.closeRequests, 1);
    // The system's own close would have sent Cancel and ended the dialog.
    EXPECT_TRUE(dialog.commands.empty());
    EXPECT_TRUE(::IsWindow(dialog.Handle()));
}

TEST(Dialog, ModalDialogReturnsTheCodeItEndedWith) {
    RecordingDialog dialog;
    dialog.closeOnOpen = true;
    EXPECT_EQ(dialog.DoModal(nullptr), IDCANCEL);
    EXPECT_EQ(dialog.commands, (std::vector<int>{IDCANCEL}));
}

// The program's filter answers before the dialog's handlers, and what it leaves reaches them.
TEST(Dialog, TheDialogFilterAnswersFirst) {
    struct Painting : DialogFilter {
        // A stock brush belongs to the system and needs no DeleteObject.
        HBRUSH brush = static_cast<HBRUSH>(::GetStockObject(GRAY_BRUSH));
        bool Filter(HWND, UINT message, WPARAM wParam, LPARAM, INT_PTR& result) override {
            if (message == WM_CTLCOLORDLG) {
                result = reinterpret_cast<INT_PTR>(brush);
                return true;
            }
            // Claims the check box command without setting a result, which is why only IDOK is
            // recorded below.
            return message == WM_COMMAND && LOWORD(wParam) == IDC_DONT_SHOW;
        }
    } filter;
    SetDialogFilter(&filter);
    RecordingDialog dialog;
    ASSERT_TRUE(dialog.Create(nullptr));
    const HWND hwnd = dialog.Handle();
    // A dialog procedure returns the brush for this message directly, so the filter's result
    // should come back unchanged.
    const auto answer = ::SendMessageW(hwnd, WM_CTLCOLORDLG, 0, reinterpret_cast<LPARAM>(hwnd));
    ::SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(IDC_DONT_SHOW, BN_CLICKED), 0);
    ::SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    // The filter is a local, so it is unset before it goes out of scope.
    SetDialogFilter(nullptr);
    EXPECT_EQ(answer, reinterpret_cast<LRESULT>(filter.brush));
    EXPECT_EQ(dialog.commands, std::vector<int>{IDOK});
}

TEST(Dialog, AMissingTemplateFailsCleanly) {
    class Missing : public CSkinDialog {
      public:
        // The number must stay unused by the dialog templates in the resources, or creation would
        // succeed.
        Missing() : CSkinDialog(9999) {}
    } dialog;
    EXPECT_FALSE(dialog.Create(nullptr));
    EXPECT_EQ(dialog.DoModal(nullptr), -1);
}

} // namespace
} // namespace tessaly
