// The Preferences page "Recording" on its real template inside a real sheet: the values it shows
// and reads back, the repeat fields each choice enables, and picking the progress window's
// position with real mouse and keyboard input.
#include "../support/bounded_waits.h"
#include "../support/dialog_controls.h"
#include "../support/modal_script.h"
#include "../support/user_input.h"
#include "prefs/RecordingPageWin32.h"
#include "resources/resource.h"
#include "ui/SkinPropertySheetWin32.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

namespace tessaly {
namespace {

using test::Checked;
using test::Click;
using test::ClickAt;
using test::CurrentPage;
using test::Enabled;
using test::ItemText;
using test::MessageBoxText;
using test::ModalScript;
using test::PressSheet;
using test::TopLeftOf;

// Both message boxes of a pick carry the same title, "Tessaly", so the tests tell them apart by
// comparing the whole text with this prompt or the next one.
constexpr char kClickPrompt[] = "Click the location on the screen where you want the Playback "
                                "Progress window to appear when you are playing your macros.";
constexpr char kMovePrompt[] = "Move the progress window to where you want it.  Then click 'I "
                               "like where the Progress window is'.";

// Finds the progress preview among the top-level windows by the standard dialog class and its
// title. Null means that no such window exists, which the tests use as proof that no preview is
// open.
HWND Preview() {
    return ::FindWindowA("#32770", "Macro Progress");
}

// A topmost window of another thread, with its own input queue, under the point the user picks:
// it stands for another program's window, which would take a click the page only captured for.
class ForeignWindow {
  public:
    // Starts the window's thread and waits for it to publish the window, so that the window is in
    // place before the test clicks over it.
    explicit ForeignWindow(RECT bounds) {
        thread_ = std::thread([this, bounds] { Run(bounds); });
        test::WaitUntil([this] { return window_.load() != nullptr; });
    }
    // The window belongs to the other thread, which alone may destroy it, so it is asked to close
    // by a posted message. WM_CLOSE leads to WM_DESTROY, that to WM_QUIT, and the loop in Run
    // ends.
    ~ForeignWindow() {
        if (const HWND window = window_.load(); window != nullptr) {
            ::PostMessageW(window, WM_CLOSE, 0, 0);
        }
        // The thread uses the members of this object, so it must have ended before they go;
        // destroying a thread that is still joinable would also terminate the process.
        thread_.join();
    }
    bool Clicked() const { return clicked_.load(); }

  private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        // Null for the messages that arrive during creation, because Run stores the pointer only
        // after CreateWindowExW has returned.
        auto* self = reinterpret_cast<ForeignWindow*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        if (self != nullptr && message == WM_LBUTTONDOWN) {
            self->clicked_ = true;
        }
        if (message == WM_DESTROY) {
            ::PostQuitMessage(0);
        }
        // The default handling of WM_CLOSE destroys the window, which is what brings the
        // WM_DESTROY handled above.
        return ::DefWindowProcW(hwnd, message, wParam, lParam);
    }

    // Runs wholly on the second thread: a window's messages go to the queue of the thread that
    // created it, so creation and message loop must stay together here.
    void Run(RECT bounds) {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = Proc;
        windowClass.hInstance = ::GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"RecordingPageTestForeign";
        windowClass.hbrBackground = static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
        ::RegisterClassW(&windowClass);
        const HWND window = ::CreateWindowExW(
            WS_EX_TOPMOST, windowClass.lpszClassName, L"Another program", WS_POPUP | WS_VISIBLE,
            bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top,
            nullptr, nullptr, windowClass.hInstance, nullptr);
        ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        // Published only after the object pointer is stored in the window, so a click made once
        // the constructor's wait is over finds its way to clicked_.
        window_ = window;
        MSG message;
        // Ends on WM_QUIT, which returns 0, and also on an error, which returns -1.
        while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
            ::DispatchMessageW(&message);
        }
        // Cleared so that the destructor does not post to a handle whose window is already gone.
        window_ = nullptr;
    }

    // Written by the window's thread and read by the test's, hence atomic, as is clicked_.
    std::atomic<HWND> window_{nullptr};
    std::atomic<bool> clicked_{false};
    std::thread thread_;
};

class RecordingPageTest : public ::testing::Test {
  protected:
    RecordingPageTest() {
        values_.recording.progressX = 10;
        values_.recording.progressY = 20;
    }

    // Shows the sheet with the page while `script` acts on it.
    void Show(ModalScript& script) {
        // Each call builds a new sheet around the same page. DoModal returns only when the sheet
        // closes, so the last step of the script has to close it.
        CSkinPropertySheet sheet(L"Preferences", false);
        sheet.AddPage(page_);
        script.Run([&] { sheet.DoModal(nullptr); });
        EXPECT_TRUE(script.Finished()) << "steps done: " << script.StepsDone();
    }

    // The page's window, for use inside a step, while the sheet is up.
    HWND Page() const { return page_.Handle(); }

    // Up to the catcher waiting for the click: the button pressed and its prompt answered.
    static void StartPicking(ModalScript& script, HWND& page) {
        script
            .Then("Preferences",
                  [&page](HWND sheet) {
                      page = CurrentPage(sheet);
                      test::Press(page, IDC_CHANGE_POSITION);
                  })
            .Then("Tessaly", [](HWND box) {
                EXPECT_EQ(MessageBoxText(box), kClickPrompt);
                test::Press(box, IDOK);
            });
    }

    // Declared before page_, which is constructed from it.
    PreferencesPages values_;
    CRecordingPage page_{values_};
};

TEST_F(RecordingPageTest, ShowsTheValuesAndReadsThemBack) {
    struct Case {
        const char* name;
        RecordingPageValues values;
        int sliderAt;
    };
    RecordingPageValues recorded;
    recorded.recordKeyboard = 1;
    recorded.recordMouse = 0;
    recorded.showProgress = 1;
    recorded.recordedSpeed = true;
    recorded.speed = 0;
    recorded.repeatType = 1206;
    recorded.repeatCount = 3;
    recorded.progressX = 10;
    recorded.progressY = 20;
    RecordingPageValues timed;
    timed.recordKeyboard = 0;
    timed.recordMouse = 1;
    timed.speed = 9;
    timed.repeatType = 1207;
    timed.repeatHours = 2;
    timed.repeatMinutes = 30;
    timed.repeatSeconds = 5;
    timed.progressX = -4;
    timed.progressY = 700;
    for (const Case& test : {Case{"recorded speed, forever", recorded, 6},
                             Case{"slider speed, for a time", timed, 9}}) {
        SCOPED_TRACE(test.name);
        values_.recording = test.values;
        const RecordingPageValues& shown = test.values;
        RecordingPageValues read;
        ModalScript script;
        script.Then("Preferences", [&](HWND sheet) {
            const HWND page = Page();
            EXPECT_EQ(::SendDlgItemMessageW(page, IDC_SPEED, TBM_GETPOS, 0, 0), test.sliderAt);
            EXPECT_EQ(Enabled(page, IDC_SPEED), !shown.recordedSpeed);
            EXPECT_EQ(Enabled(page, IDC_SPEED_SLOW), !shown.recordedSpeed);
            EXPECT_TRUE(Checked(page, shown.repeatType));
            EXPECT_EQ(ItemText(page, IDC_PROGRESS_POSITION),
                      "x=" + std::to_string(shown.progressX) +
                          ", y=" + std::to_string(shown.progressY));
            values_.recording = {};
            page_.Read();
            read = values_.recording;
            PressSheet(sheet, PSBTN_CANCEL);
        });
        Show(script);
        EXPECT_EQ(read.recordKeyboard, shown.recordKeyboard);
        EXPECT_EQ(read.recordMouse, shown.recordMouse);
        EXPECT_EQ(read.showProgress, shown.showProgress);
        EXPECT_EQ(read.recordedSpeed, shown.recordedSpeed);
        if (!shown.recordedSpeed) {
            EXPECT_EQ(read.speed, shown.speed);
        }
        EXPECT_EQ(read.repeatType, shown.repeatType);
        EXPECT_EQ(read.repeatCount, shown.repeatCount);
        EXPECT_EQ(read.repeatHours, shown.repeatHours);
        EXPECT_EQ(read.repeatMinutes, shown.repeatMinutes);
        EXPECT_EQ(read.repeatSeconds, shown.repeatSeconds);
        EXPECT_EQ(read.progressX, shown.progressX);
        EXPECT_EQ(read.progressY, shown.progressY);
    }
}

TEST_F(RecordingPageTest, EditingTheControlsChangesWhatIsRead) {
    values_.recording.recordedSpeed = true;
    values_.recording.speed = 0;
    ModalScript script;
    script.Then("Preferences", [&](HWND sheet) {
        const HWND page = Page();
        Click(page, IDC_RECORDED_SPEED);
        EXPECT_TRUE(Enabled(page, IDC_SPEED));
        EXPECT_TRUE(Enabled(page, IDC_SPEED_FAST));
        Click(page, IDC_RECORD_MOUSE);
        Click(page, IDC_REPEAT_TIMES);
        ::SetDlgItemInt(page, IDC_REPEAT_COUNT, 42, FALSE);
        page_.Read();
        PressSheet(sheet, PSBTN_CANCEL);
    });
    Show(script);
    EXPECT_FALSE(values_.recording.recordedSpeed);
    EXPECT_EQ(values_.recording.speed, 6);
    EXPECT_EQ(values_.recording.recordMouse, 0);
    EXPECT_EQ(values_.recording.repeatType, 1205);
    EXPECT_EQ(values_.recording.repeatCount, 42);
}

// The speed is a change like any other: Apply comes alive for it.
TEST_F(RecordingPageTest, ChangingTheSpeedEnablesApply) {
    const struct {
        const char* name;
        std::function<void(HWND)> change;
    } changes[] = {
        {"recorded speed", [](HWND page) { Click(page, IDC_RECORDED_SPEED); }},
        {"slider",
         [](HWND page) {
             ::SendDlgItemMessageW(page, IDC_SPEED, WM_KEYDOWN, VK_RIGHT, 0);
             ::SendDlgItemMessageW(page, IDC_SPEED, WM_KEYUP, VK_RIGHT, 0);
         }},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.name);
        ModalScript script;
        script.Then("Preferences", [&](HWND sheet) {
            const HWND apply = ::GetDlgItem(sheet, kApplyButtonId);
            EXPECT_FALSE(::IsWindowEnabled(apply));
            change.change(Page());
            EXPECT_TRUE(::IsWindowEnabled(apply));
            PressSheet(sheet, PSBTN_CANCEL);
        });
        Show(script);
    }
}

TEST_F(RecordingPageTest, EachRepeatChoiceEnablesOnlyItsFields) {
    struct Case {
        int radio;
        bool count;
        bool time;
    };
    ModalScript script;
    script.Then("Preferences", [&](HWND sheet) {
        const HWND page = Page();
        for (const Case& test :
             {Case{1207, false, true}, Case{1206, false, false}, Case{1205, true, false}}) {
            SCOPED_TRACE(test.radio);
            Click(page, test.radio);
            EXPECT_EQ(Enabled(page, IDC_REPEAT_COUNT), test.count);
            for (const int id : {IDC_REPEAT_HOURS, IDC_HOURS_SPIN, IDC_REPEAT_MINUTES,
                                 IDC_MINUTES_SPIN, IDC_REPEAT_SECONDS, IDC_SECONDS_SPIN}) {
                EXPECT_EQ(Enabled(page, id), test.time) << id;
            }
            // The label under each time field follows it.
            EXPECT_EQ(::IsWindowEnabled(
                          ::GetWindow(::GetDlgItem(page, IDC_SECONDS_SPIN), GW_HWNDNEXT)) != FALSE,
                      test.time);
        }
        PressSheet(sheet, PSBTN_CANCEL);
    });
    Show(script);
}

TEST_F(RecordingPageTest, AClickOverAnotherProgramPlacesThePreviewAndTheMovedPreviewIsKept) {
    const POINT picked{600, 500};
    const POINT moved{150, 120};
    ForeignWindow foreign({500, 400, 800, 700});
    HWND page = nullptr;
    HWND preview = nullptr;
    ModalScript script;
    StartPicking(script, page);
    script
        .Then("Preferences",
              [&](HWND) {
                  EXPECT_FALSE(Enabled(page, IDC_CHANGE_POSITION));
                  ClickAt(picked);
              })
        .Then("Tessaly",
              [&](HWND box) {
                  EXPECT_EQ(MessageBoxText(box), kMovePrompt);
                  test::Press(box, IDOK);
              })
        .Then("Preferences",
              [&](HWND) {
                  preview = Preview();
                  ASSERT_NE(preview, nullptr);
                  EXPECT_EQ(TopLeftOf(preview).x, picked.x);
                  EXPECT_EQ(TopLeftOf(preview).y, picked.y);
                  EXPECT_EQ(ItemText(page, IDC_PROGRESS_POSITION), "x=600, y=500");
                  EXPECT_EQ(ItemText(page, IDC_CHANGE_POSITION),
                            "&I like where the Progress window is");
                  EXPECT_TRUE(Enabled(page, IDC_CHANGE_POSITION));
                  ::SetWindowPos(preview, nullptr, moved.x, moved.y, 0, 0,
                                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
                  test::Press(page, IDC_CHANGE_POSITION);
              })
        .Then("Preferences", [&](HWND sheet) {
            EXPECT_FALSE(::IsWindow(preview));
            EXPECT_EQ(ItemText(page, IDC_CHANGE_POSITION), "&Change Progress Window Position");
            EXPECT_EQ(ItemText(page, IDC_PROGRESS_POSITION), "x=150, y=120");
            page_.Read();
            PressSheet(sheet, PSBTN_CANCEL);
        });
    Show(script);
    EXPECT_FALSE(foreign.Clicked());
    EXPECT_EQ(values_.recording.progressX, moved.x);
    EXPECT_EQ(values_.recording.progressY, moved.y);
}

TEST_F(RecordingPageTest, PickingGivenUpChangesNothing) {
    struct Case {
        const char* name;
        void (*giveUp)(HWND sheet);
    };
    const Case cases[] = {
        {"Escape", [](HWND) { test::PressKey(VK_ESCAPE); }},
        {"the mouse captured elsewhere", [](HWND sheet) { ::SetCapture(sheet); }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        values_.recording.progressX = 10;
        values_.recording.progressY = 20;
        HWND page = nullptr;
        ModalScript script;
        StartPicking(script, page);
        script.Then("Preferences", [&](HWND sheet) { test.giveUp(sheet); })
            .Then("Preferences", [&](HWND sheet) {
                ::ReleaseCapture();
                EXPECT_TRUE(Enabled(page, IDC_CHANGE_POSITION));
                EXPECT_EQ(ItemText(page, IDC_PROGRESS_POSITION), "x=10, y=20");
                EXPECT_EQ(Preview(), nullptr);
                // A click after giving up is not taken for a position.
                ClickAt({700, 600});
                test::PumpFor(std::chrono::milliseconds(300));
                EXPECT_EQ(Preview(), nullptr);
                page_.Read();
                PressSheet(sheet, PSBTN_CANCEL);
            });
        Show(script);
        EXPECT_EQ(values_.recording.progressX, 10);
        EXPECT_EQ(values_.recording.progressY, 20);
    }
}

TEST_F(RecordingPageTest, ThePreviewGoesWithTheSheetAndAClosedPreviewEndsThePicking) {
    HWND page = nullptr;
    HWND preview = nullptr;
    {
        ModalScript script;
        StartPicking(script, page);
        script.Then("Preferences",
                    [](HWND) {
                        ClickAt({300, 300});
                    })
            .Then("Tessaly", [](HWND box) { test::Press(box, IDOK); })
            .Then("Preferences", [&](HWND sheet) {
                preview = Preview();
                EXPECT_NE(preview, nullptr);
                PressSheet(sheet, PSBTN_CANCEL);
            });
        Show(script);
        EXPECT_FALSE(::IsWindow(preview));
        EXPECT_EQ(Preview(), nullptr);
    }
    // Opened again, the page picks anew; a preview closed on its own puts the button back, and the
    // next press starts picking instead of reaching for the window that is gone.
    ModalScript script;
    StartPicking(script, page);
    script.Then("Preferences",
                [](HWND) {
                    ClickAt({320, 330});
                })
        .Then("Tessaly", [](HWND box) { test::Press(box, IDOK); })
        .Then("Preferences",
              [&](HWND) {
                  preview = Preview();
                  ASSERT_NE(preview, nullptr);
                  EXPECT_EQ(TopLeftOf(preview).x, 320);
                  ::DestroyWindow(preview);
                  EXPECT_EQ(ItemText(page, IDC_CHANGE_POSITION),
                            "&Change Progress Window Position");
                  test::Press(page, IDC_CHANGE_POSITION);
              })
        .Then("Tessaly",
              [](HWND box) {
                  EXPECT_EQ(MessageBoxText(box), kClickPrompt);
                  test::Press(box, IDOK);
              })
        .Then("Preferences", [&](HWND sheet) {
            test::PressKey(VK_ESCAPE);
            test::PumpFor(std::chrono::milliseconds(200));
            page_.Read();
            PressSheet(sheet, PSBTN_CANCEL);
        });
    Show(script);
    EXPECT_EQ(values_.recording.progressX, 320);
    EXPECT_EQ(values_.recording.progressY, 330);
}

} // namespace
} // namespace tessaly
