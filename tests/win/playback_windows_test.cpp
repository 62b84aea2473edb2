// The windows a playing macro shows: "Macro Progress" beside the target program, the pause window
// and "Enter your data", created from their real templates.
#include "../support/dialog_controls.h"
#include "../support/modal_script.h"
#include "resources/resource.h"
#include "ui/EnterDataDlgWin32.h"
#include "ui/PauseWindowDlgWin32.h"
#include "ui/ProgressDlgWin32.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace tessaly {
namespace {

using test::ItemText;
using test::MessageBoxText;
using test::ModalScript;
using test::Press;
using test::ScreenRect;

LONG Width(const RECT& rect) {
    return rect.right - rect.left;
}
LONG Height(const RECT& rect) {
    return rect.bottom - rect.top;
}

// The size a dialog's template gives, from a hidden copy of it.
SIZE TemplateSize(UINT templateId) {
    CSkinDialog copy(templateId);
    EXPECT_TRUE(copy.Create(nullptr));
    const RECT rect = ScreenRect(copy.Handle());
    return {Width(rect), Height(rect)};
}

RECT WorkArea() {
    RECT area{};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    return area;
}

// A top-level window standing for the program a macro types into: it counts how often it lost
// the activation or the keyboard focus.
struct TargetLosses {
    int deactivations = 0;
    int focusLosses = 0;
};

LRESULT CALLBACK TargetProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* losses = reinterpret_cast<TargetLosses*>(::GetWindowLongPtrA(window, GWLP_USERDATA));
    if (losses != nullptr && message == WM_ACTIVATE && LOWORD(wParam) == WA_INACTIVE) {
        ++losses->deactivations;
    }
    if (losses != nullptr && message == WM_KILLFOCUS) {
        ++losses->focusLosses;
    }
    return ::DefWindowProcA(window, message, wParam, lParam);
}

class ProgressWindow : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_PROGRESS_CLASS};
        ::InitCommonControlsEx(&controls);
        WNDCLASSA target{};
        target.lpfnWndProc = TargetProc;
        target.hInstance = ::GetModuleHandleA(nullptr);
        target.lpszClassName = kTargetClass;
        ::RegisterClassA(&target);
    }

    static constexpr char kTargetClass[] = "TessalyMacroTarget";
};

TEST_F(ProgressWindow, AppearsTopmostAtItsPlaceWithoutTakingTheFocus) {
    const SIZE size = TemplateSize(IDD_PROGRESS);
    TargetLosses losses;
    const HWND target =
        ::CreateWindowExA(0, kTargetClass, "Target", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 400, 300,
                          300, 200, nullptr, nullptr, ::GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(target, nullptr);
    ::SetForegroundWindow(target);
    ::SetFocus(target);
    ASSERT_EQ(::GetForegroundWindow(), target);
    ::SetWindowLongPtrA(target, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&losses));

    CProgressDlg progress;
    ASSERT_TRUE(progress.Create(nullptr, 120, 80));
    const HWND window = progress.Handle();
    ASSERT_NE(window, nullptr);

    EXPECT_TRUE(::IsWindowVisible(window));
    const RECT placed = ScreenRect(window);
    EXPECT_EQ(placed.left, 120);
    EXPECT_EQ(placed.top, 80);
    EXPECT_EQ(Width(placed), size.cx);
    EXPECT_EQ(Height(placed), size.cy);
    EXPECT_TRUE(::GetWindowLongPtrA(window, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_EQ(::GetForegroundWindow(), target);
    EXPECT_EQ(::GetFocus(), target);
    EXPECT_EQ(losses.deactivations, 0);
    EXPECT_EQ(losses.focusLosses, 0);

    PBRANGE range{};
    ::SendDlgItemMessageA(window, IDC_PROGRESS_BAR, PBM_GETRANGE, FALSE,
                          reinterpret_cast<LPARAM>(&range));
    EXPECT_EQ(range.iLow, 0);
    EXPECT_EQ(range.iHigh, 100);

    progress.SetBar(42);
    progress.SetRepeatText("2 of 3");
    progress.SetMousePosition(-5, 768);
    EXPECT_EQ(::SendDlgItemMessageA(window, IDC_PROGRESS_BAR, PBM_GETPOS, 0, 0), 42);
    EXPECT_EQ(ItemText(window, IDC_PROGRESS_REPEAT), "2 of 3");
    EXPECT_EQ(ItemText(window, IDC_PROGRESS_MOUSE), "x=-5 y=768");

    // A second start of the same playback keeps the one window.
    EXPECT_TRUE(progress.Create(nullptr, 0, 0));
    EXPECT_EQ(progress.Handle(), window);
    EXPECT_EQ(ScreenRect(window).left, 120);

    progress.Close();
    EXPECT_FALSE(::IsWindow(window));
    EXPECT_EQ(progress.Handle(), nullptr);
    EXPECT_EQ(::GetForegroundWindow(), target);
    ::SetWindowLongPtrA(target, GWLP_USERDATA, 0);
    ::DestroyWindow(target);
}

// Shown at the event's point with the event's text; Continue and Cancel are the results the
// playback acts on. A point beyond the screen still leaves the whole window on it.
TEST(PauseWindow, ShowsTheEventsTextAtItsPointAndClosesWithTheButtonPressed) {
    const SIZE size = TemplateSize(IDD_PAUSE_WINDOW);
    const RECT area = WorkArea();
    const struct {
        const char* message; // null: the dialog's own
        POINT at;
        POINT expected;
        const char* shown;
        int button;
    } cases[] = {
        {nullptr, {100, 200}, {100, 200}, "Your macro is pausing.", IDOK},
        {"", {100, 200}, {100, 200}, "", IDCANCEL},
        {"Save & close",
         {5000, 5000},
         {area.right - size.cx, area.bottom - size.cy},
         "Save & close",
         IDOK},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        CPauseWindowDlg dialog;
        if (c.message != nullptr) {
            dialog.message = c.message;
        }
        dialog.x = c.at.x;
        dialog.y = c.at.y;
        std::string text;
        std::string continueText;
        RECT placed{};
        ModalScript script;
        script.Then("Tessaly Pause", [&](HWND window) {
            text = ItemText(window, IDC_PAUSE_MESSAGE);
            continueText = ItemText(window, IDOK);
            placed = ScreenRect(window);
            Press(window, c.button);
        });
        INT_PTR result = 0;
        script.Run([&] { result = dialog.DoModal(nullptr); });
        EXPECT_TRUE(script.Finished());
        EXPECT_EQ(text, c.shown);
        EXPECT_EQ(continueText, "&Continue");
        EXPECT_EQ(placed.left, c.expected.x);
        EXPECT_EQ(placed.top, c.expected.y);
        EXPECT_EQ(Width(placed), size.cx);
        EXPECT_EQ(Height(placed), size.cy);
        EXPECT_EQ(result, c.button);
    }
}

// A line as the user types it into the field, ended with Enter as the dialog's message loop sees
// the key. The loop posts Enter's character behind the keys already queued, so a step types one
// line.
void TypeLine(HWND field, const std::string& line) {
    for (char key : line) {
        ::PostMessageA(field, WM_CHAR, static_cast<unsigned char>(key), 1);
    }
    ::PostMessageA(field, WM_KEYDOWN, VK_RETURN, 0x001C0001);
    ::PostMessageA(field, WM_KEYUP, VK_RETURN, 0xC01C0001);
}

// Puts text at the end of the field as an edit by the user would, notifying the dialog.
void Append(HWND field, const char* text) {
    const int end = ::GetWindowTextLengthA(field);
    ::SendMessageA(field, EM_SETSEL, end, end);
    ::SendMessageA(field, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text));
}

void ReplaceAll(HWND field, const char* text) {
    ::SendMessageA(field, EM_SETSEL, 0, -1);
    ::SendMessageA(field, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text));
}

// The label replaces the explanation; OK on an empty field is refused with the field focused;
// Enter starts a new line, and the text comes back with its line breaks.
TEST(EnterData, ShowsTheLabelRefusesNothingAndHandsBackTheTypedLines) {
    CEnterDataDlg dialog;
    dialog.prompt = "Type the customer's name";
    std::string label;
    std::string refusal;
    bool fieldFocused = false;
    ModalScript script;
    script
        .Then("Enter your data",
              [&](HWND window) {
                  label = ItemText(window, IDC_PROMPT);
                  Press(window, IDOK);
              })
        .Then("Tessaly",
              [&](HWND box) {
                  refusal = MessageBoxText(box);
                  Press(box, IDOK);
              })
        .Then("Enter your data",
              [&](HWND window) {
                  fieldFocused = ::GetFocus() == ::GetDlgItem(window, IDC_DATA);
                  TypeLine(::GetDlgItem(window, IDC_DATA), "Ann");
              })
        .Then("Enter your data",
              [&](HWND window) { TypeLine(::GetDlgItem(window, IDC_DATA), "Lee"); })
        .Then("Enter your data", [&](HWND window) { Press(window, IDOK); });
    INT_PTR result = 0;
    script.Run([&] { result = dialog.DoModal(nullptr); });
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(label, "Type the customer's name");
    EXPECT_EQ(refusal, "Please enter some data");
    EXPECT_TRUE(fieldFocused);
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dialog.data, "Ann\r\nLee\r\n");
}

// Where the dialog, its field and its buttons are while the field holds some text.
struct EnterDataLayout {
    RECT dialog;
    RECT field;
    RECT ok;
    RECT browse;
};

EnterDataLayout LayoutOf(HWND dialog) {
    return {ScreenRect(dialog), ScreenRect(::GetDlgItem(dialog, IDC_DATA)),
            ScreenRect(::GetDlgItem(dialog, IDOK)), ScreenRect(::GetDlgItem(dialog, IDC_BROWSE))};
}

// The whole text is in view: the first line at the top, the last line inside the field.
bool ShowsEveryLine(HWND field) {
    const int length = ::GetWindowTextLengthA(field);
    const LRESULT lastCharacter = ::SendMessageA(field, EM_POSFROMCHAR, length - 1, 0);
    RECT client{};
    ::GetClientRect(field, &client);
    TEXTMETRICA metrics{};
    const HDC dc = ::GetDC(field);
    const HGDIOBJ previous =
        ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(::SendMessageA(field, WM_GETFONT, 0, 0)));
    ::GetTextMetricsA(dc, &metrics);
    ::SelectObject(dc, previous);
    ::ReleaseDC(field, dc);
    return ::SendMessageA(field, EM_GETFIRSTVISIBLELINE, 0, 0) == 0 &&
           static_cast<short>(HIWORD(lastCharacter)) + metrics.tmHeight <= client.bottom;
}

TEST(EnterData, GrowsAndShrinksWithItsLinesWithinTheWorkArea) {
    CEnterDataDlg dialog;
    ASSERT_TRUE(dialog.Create(nullptr)); // hidden: sizes need no shown window
    const HWND window = dialog.Handle();
    const HWND field = dialog.Item(IDC_DATA);
    const EnterDataLayout one = LayoutOf(window);

    Append(field, "first\r\nsecond");
    const EnterDataLayout two = LayoutOf(window);
    Append(field, "\r\nthird");
    const EnterDataLayout three = LayoutOf(window);
    EXPECT_TRUE(ShowsEveryLine(field));

    const LONG step = Height(two.dialog) - Height(one.dialog);
    EXPECT_GT(step, 0);
    EXPECT_EQ(Height(three.dialog) - Height(one.dialog), 2 * step);
    EXPECT_EQ(Height(three.field) - Height(one.field), 2 * step);
    EXPECT_EQ(three.ok.top - one.ok.top, 2 * step);
    EXPECT_EQ(three.browse.top - one.browse.top, 2 * step);
    EXPECT_EQ(Width(three.dialog), Width(one.dialog));
    EXPECT_EQ(three.field.top, one.field.top);

    // Lines typed past the screen's height: the dialog stops at the work area.
    std::string many;
    for (int line = 0; line < 200; ++line) {
        many += "line\r\n";
    }
    ReplaceAll(field, many.c_str());
    const RECT area = WorkArea();
    const RECT tall = ScreenRect(window);
    EXPECT_EQ(Height(tall), area.bottom - area.top);
    EXPECT_GE(tall.top, area.top);
    EXPECT_LE(tall.bottom, area.bottom);
    EXPECT_LE(ScreenRect(::GetDlgItem(window, IDOK)).bottom, tall.bottom);

    // Deleting the lines gives the template's layout back.
    ReplaceAll(field, "x");
    const EnterDataLayout back = LayoutOf(window);
    EXPECT_EQ(Height(back.dialog), Height(one.dialog));
    EXPECT_EQ(Height(back.field), Height(one.field));
    EXPECT_EQ(back.ok.top - back.dialog.top, one.ok.top - one.dialog.top);
}

class EnterDataBrowse : public ::testing::Test {
  protected:
    void SetUp() override {
        file_ = (std::filesystem::temp_directory_path() /
                 ("tessaly-enter-data-" + std::to_string(::GetCurrentProcessId()) + ".txt"))
                    .string();
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove(file_, ignored);
    }

    void Write(const std::string& content) const {
        std::ofstream(file_, std::ios::binary) << content;
    }

    // Types a line, browses for the file, and reads back what the field then holds; OK closes.
    struct Outcome {
        std::string field;
        std::string errorBox; // empty when none appeared
        LONG grownBy = 0;
        std::string data;
    };
    Outcome BrowseAfterTyping(bool expectError) const {
        Outcome outcome;
        LONG heightBefore = 0;
        ModalScript script;
        script
            .Then("Enter your data",
                  [&](HWND window) {
                      Append(::GetDlgItem(window, IDC_DATA), "typed\r\n");
                      heightBefore = Height(ScreenRect(window));
                      Press(window, IDC_BROWSE);
                  })
            .Then("Browse", [&](HWND files) {
                // The file name box of either dialog style.
                ::SetDlgItemTextA(files, 1148, file_.c_str());
                ::SetDlgItemTextA(files, 1152, file_.c_str());
                Press(files, IDOK);
            });
        if (expectError) {
            script.Then("Error", [&](HWND box) {
                outcome.errorBox = MessageBoxText(box);
                Press(box, IDOK);
            });
        }
        script.Then("Enter your data", [&](HWND window) {
            outcome.field = ItemText(window, IDC_DATA);
            outcome.grownBy = Height(ScreenRect(window)) - heightBefore;
            Press(window, IDOK);
        });
        CEnterDataDlg dialog;
        script.Run([&] { dialog.DoModal(nullptr); });
        EXPECT_TRUE(script.Finished());
        outcome.data = dialog.data;
        return outcome;
    }

    std::string file_;
};

// The file's whole text follows what was typed, whatever its line ends, its last line without
// one, and a line longer than any buffer a reader might use.
TEST_F(EnterDataBrowse, AppendsTheFilesWholeTextToWhatWasTyped) {
    const std::string longLine(300, 'x');
    Write("first\nsecond\r\n" + longLine + "\rthird");
    const Outcome outcome = BrowseAfterTyping(false);
    const std::string expected = "typed\r\nfirst\r\nsecond\r\n" + longLine + "\r\nthird";
    EXPECT_EQ(outcome.errorBox, "");
    EXPECT_GT(outcome.grownBy, 0);
    EXPECT_EQ(outcome.data, expected);
}

// A file another program holds locked is reported and leaves the field as it was.
TEST_F(EnterDataBrowse, AFileThatCannotBeReadIsReportedAndChangesNothing) {
    Write("secret");
    const HANDLE lock = ::CreateFileA(file_.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(lock, INVALID_HANDLE_VALUE);
    const Outcome outcome = BrowseAfterTyping(true);
    ::CloseHandle(lock);
    EXPECT_EQ(outcome.errorBox, "The file could not be read. (" + file_ + ")");
    EXPECT_EQ(outcome.field, "typed\r\n");
    EXPECT_EQ(outcome.grownBy, 0);
    EXPECT_EQ(outcome.data, "typed\r\n");
}

} // namespace
} // namespace tessaly
