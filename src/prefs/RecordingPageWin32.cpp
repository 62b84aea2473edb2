/*
 * Moves the recording defaults between controls and shared values, and lets the user place the
 * progress window by clicking on the screen. The position button opens a nearly invisible catcher
 * window over all monitors, which sends the page either the click or a cancellation. A click swaps
 * the catcher for a movable preview, and closing the preview reports its last corner. picking_
 * holds the current step and position, and the handlers ask it first, because messages can arrive
 * late or while a window is being destroyed. Nothing reaches the shared values until Read.
 */
#include "RecordingPageWin32.h"

#include "../resources/resource.h"
#include "../store/MacroRecord.h"
#include "../system/MessageBoxWin32.h"
#include "../ui/DialogWin32.h"
#include "../ui/PlaybackControlsWin32.h"

#include <windowsx.h>

#include <string>

namespace tessaly {

namespace {

constexpr UINT_PTR kPickingTimer = 1;
// While picking, the position text is refreshed from the cursor at most about 20 times a second.
constexpr UINT kPickingTickMs = 50;

// What the click catcher tells the page: the click (lParam: the ScreenPoint), or that the
// picking was given up (Escape, the mouse taken away).
constexpr UINT kPickedMessage = WM_APP + 1;
constexpr UINT kPickingCancelledMessage = WM_APP + 2;

constexpr wchar_t kCatcherClass[] = L"TessalyPositionCatcher";

constexpr char kChangeText[] = "&Change Progress Window Position";
constexpr char kKeepText[] = "&I like where the Progress window is";

// The page handle is stored only after the catcher is created, so messages sent during creation
// find null and are dropped. SendMessageW returns only when the page has finished, and by then the
// page may have destroyed the catcher, so callers must not use the window afterwards.
void TellPage(HWND catcher, UINT message, LPARAM lParam = 0) {
    const auto page = reinterpret_cast<HWND>(::GetWindowLongPtrW(catcher, GWLP_USERDATA));
    if (page != nullptr) {
        ::SendMessageW(page, message, 0, lParam);
    }
}

// The click catcher: a window of its own over the whole screen, nearly transparent and topmost,
// so the click that places the progress window reaches the page wherever it lands. Capturing the
// mouse alone misses clicks over other programs' windows.
LRESULT CALLBACK CatcherProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_LBUTTONDOWN: {
        // The coordinates are relative to the catcher, whose origin can be negative. With a
        // monitor 1920 pixels wide to the left of the primary one, the catcher starts at x =
        // -1920, and a click at client x = 100 becomes screen x = -1820.
        POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ::ClientToScreen(hwnd, &point);
        // A local is enough here: the message is sent, not posted, so the point outlives the
        // page's handling of it.
        ScreenPoint picked{point.x, point.y};
        TellPage(hwnd, kPickedMessage, reinterpret_cast<LPARAM>(&picked));
        return 0;
    }
    case WM_KEYDOWN:
        if (wParam == VK_ESCAPE) {
            TellPage(hwnd, kPickingCancelledMessage);
        }
        return 0;
    case WM_CAPTURECHANGED:
        // lParam is the window gaining the capture; the catcher taking it again is no loss.
        if (reinterpret_cast<HWND>(lParam) != hwnd) {
            TellPage(hwnd, kPickingCancelledMessage);
        }
        return 0;
    // Switching to another window, with Alt+Tab for instance, also gives up the picking.
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) {
            TellPage(hwnd, kPickingCancelledMessage);
        }
        return 0;
    case WM_CLOSE:
        // Not passed on to DefWindowProcW, which would destroy the window itself; the page does
        // that through catcher_.
        TellPage(hwnd, kPickingCancelledMessage);
        return 0;
    case WM_SETCURSOR:
        ::SetCursor(::LoadCursorA(nullptr, IDC_CROSS));
        return TRUE;
    case WM_ERASEBKGND:
        // Claims the background is erased, so nothing is painted for a window that is hardly
        // visible.
        return 1;
    default:
        return ::DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

// Registering again is refused once the class exists, which is as good.
void RegisterCatcherClass() {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = CatcherProc;
    windowClass.hInstance = ::GetModuleHandleW(nullptr);
    windowClass.lpszClassName = kCatcherClass;
    ::RegisterClassExW(&windowClass);
}

// The catcher over every monitor, owned by `owner` (the sheet) so it goes with it, telling `page`.
UniqueWindow OpenCatcher(HWND owner, HWND page) {
    RegisterCatcherClass();
    const int left = ::GetSystemMetrics(SM_XVIRTUALSCREEN);
    const int top = ::GetSystemMetrics(SM_YVIRTUALSCREEN);
    const int width = ::GetSystemMetrics(SM_CXVIRTUALSCREEN);
    const int height = ::GetSystemMetrics(SM_CYVIRTUALSCREEN);
    // WS_EX_LAYERED is what allows the alpha below, and WS_EX_TOOLWINDOW keeps the catcher off the
    // taskbar. The page handle is stored before the window is shown, so a loss of activation from
    // then on can be reported. The focus is needed for Escape to arrive.
    UniqueWindow catcher(::CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_LAYERED,
                                           kCatcherClass, L"", WS_POPUP, left, top, width, height,
                                           owner, nullptr, ::GetModuleHandleW(nullptr), nullptr));
    if (!catcher) {
        return nullptr;
    }
    // Alpha 1, not 0: a fully transparent window lets the clicks through.
    ::SetLayeredWindowAttributes(catcher.get(), 0, 1, LWA_ALPHA);
    ::SetWindowLongPtrW(catcher.get(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(page));
    ::ShowWindow(catcher.get(), SW_SHOW);
    ::SetForegroundWindow(catcher.get());
    ::SetFocus(catcher.get());
    ::SetCapture(catcher.get());
    return catcher;
}

// Each window comes in front of the others by being topmost for a moment.
void RaiseAboveAll(HWND window) {
    // The flags make the zero position and size ignored. HWND_NOTOPMOST then leaves the window
    // above the ordinary ones without keeping it always on top.
    constexpr UINT kKeep = SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW;
    ::SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, kKeep);
    ::SetWindowPos(window, HWND_NOTOPMOST, 0, 0, 0, 0, kKeep);
}

} // namespace

bool CRecordingPage::Preview::OnMessage(UINT message, WPARAM /*wParam*/, LPARAM /*lParam*/,
                                        INT_PTR& /*result*/) {
    // The window still has its rectangle during WM_DESTROY, so this is the last moment to read it,
    // and it is reached however the preview is closed.
    if (message == WM_DESTROY) {
        RECT bounds{};
        ::GetWindowRect(Handle(), &bounds);
        closed_({bounds.left, bounds.top});
    }
    return false;
}

CRecordingPage::CRecordingPage(PreferencesPages& values)
    : CSkinPropertyPage(IDD_PREFS_RECORDING), values_(values),
      preview_([this](ScreenPoint topLeft) { PreviewClosed(topLeft); }) {}

CRecordingPage::~CRecordingPage() {
    // Closed here, while the members its callback uses still exist.
    preview_.Close();
}

BOOL CRecordingPage::OnInitDialog() {
    const HWND page = Handle();
    const RecordingPageValues& recording = values_.recording;
    filling_ = true;
    SetChecked(page, IDC_RECORD_KEYBOARD, recording.recordKeyboard != 0);
    SetChecked(page, IDC_RECORD_MOUSE, recording.recordMouse != 0);
    SetChecked(page, IDC_SHOW_PROGRESS, recording.showProgress != 0);
    InitSpeedSlider(page);
    ShowSpeed(page, recording.recordedSpeed ? 0 : recording.speed);
    InitRepeatFields(page);
    ShowRepeatFields(page, recording.repeatCount, recording.repeatHours, recording.repeatMinutes,
                     recording.repeatSeconds);
    // A stored type that is not one of the radio buttons falls back to the count, so one of them
    // is always checked.
    ApplyRepeatType(page, IsRepeatType(recording.repeatType) ? recording.repeatType : kRepeatCount);
    // Each opening starts in Idle with the stored position, whatever step an earlier window ended
    // in.
    picking_ = ProgressPositionPicking({recording.progressX, recording.progressY});
    ShowPosition(picking_.Position());
    filling_ = false;
    return TRUE;
}

void CRecordingPage::Read() {
    const HWND page = Handle();
    if (page == nullptr) {
        return;
    }
    RecordingPageValues& recording = values_.recording;
    recording.recordKeyboard = IsChecked(page, IDC_RECORD_KEYBOARD) ? 1 : 0;
    recording.recordMouse = IsChecked(page, IDC_RECORD_MOUSE) ? 1 : 0;
    recording.showProgress = IsChecked(page, IDC_SHOW_PROGRESS) ? 1 : 0;
    recording.recordedSpeed = IsChecked(page, IDC_RECORDED_SPEED);
    recording.speed = static_cast<int>(::SendDlgItemMessageW(page, IDC_SPEED, TBM_GETPOS, 0, 0));
    recording.repeatType = CheckedRepeatType(page);
    recording.repeatCount = FieldNumber(page, IDC_REPEAT_COUNT);
    recording.repeatHours = FieldNumber(page, IDC_REPEAT_HOURS);
    recording.repeatMinutes = FieldNumber(page, IDC_REPEAT_MINUTES);
    recording.repeatSeconds = FieldNumber(page, IDC_REPEAT_SECONDS);
    ScreenPoint position = picking_.Position();
    // Accepting while the preview is still open keeps it where the user has put it.
    if (preview_.Handle() != nullptr) {
        RECT bounds{};
        ::GetWindowRect(preview_.Handle(), &bounds);
        position = {bounds.left, bounds.top};
    }
    // Only the values take the preview's corner. picking_ stays in Previewing, so after Apply the
    // preview can still be moved and the button still ends it.
    recording.progressX = position.x;
    recording.progressY = position.y;
}

void CRecordingPage::Changed() {
    if (!filling_) {
        PropSheet_Changed(Sheet(), Handle());
    }
}

bool CRecordingPage::OnCommand(int id, int code) {
    // Tested before the BN_CLICKED filter, because an edit reports its changes with EN_CHANGE.
    if (id == IDC_REPEAT_COUNT) {
        if (code == EN_CHANGE) {
            Changed();
        }
        return true;
    }
    if (code != BN_CLICKED) {
        return false;
    }
    if (IsRepeatType(id)) {
        ApplyRepeatType(Handle(), id);
        Changed();
        return true;
    }
    switch (id) {
    case IDC_RECORDED_SPEED:
        ApplyRecordedSpeed(Handle());
        Changed();
        return true;
    case IDC_RECORD_KEYBOARD:
    case IDC_RECORD_MOUSE:
    case IDC_SHOW_PROGRESS:
        Changed();
        return true;
    case IDC_CHANGE_POSITION:
        PressPositionButton();
        return true;
    default:
        return false;
    }
}

void CRecordingPage::PressPositionButton() {
    switch (picking_.Step()) {
    case PickingStep::Idle:
        StartPicking();
        return;
    case PickingStep::Previewing:
        // Closing the preview reports where it was; a preview already gone reported it then.
        preview_.Close();
        return;
    // The button is disabled during this step, so a press has nothing to do.
    case PickingStep::Picking:
        return;
    }
}

void CRecordingPage::StartPicking() {
    ProgramMessageBox(Handle(),
                      "Click the location on the screen where you want the Playback Progress "
                      "window to appear when you are playing your macros.",
                      MB_OK | MB_ICONINFORMATION);
    // The box may have outlived the sheet (closed from elsewhere meanwhile).
    if (Handle() == nullptr || !picking_.StartPicking()) {
        return;
    }
    ::EnableWindow(Item(IDC_CHANGE_POSITION), FALSE);
    catcher_ = OpenCatcher(Sheet(), Handle());
    if (!catcher_) {
        // Without a catcher no click could ever arrive, so the step and the disabled button are
        // put back.
        StopPicking();
        return;
    }
    ::SetTimer(Handle(), kPickingTimer, kPickingTickMs, nullptr);
    Changed();
}

bool CRecordingPage::OnTimer(UINT_PTR id) {
    if (id != kPickingTimer) {
        return false;
    }
    // Only the text follows the cursor; picking_ keeps the old position, which StopPicking shows
    // again after a cancellation.
    POINT cursor{};
    if (::GetCursorPos(&cursor)) {
        ShowPosition({cursor.x, cursor.y});
    }
    return true;
}

// Ends the picking without a click: the position and the button are as they were.
void CRecordingPage::StopPicking() {
    // Cancelled comes before the catcher is destroyed, so any cancellation sent by its destruction
    // already finds the step Idle.
    picking_.Cancelled();
    ::KillTimer(Handle(), kPickingTimer);
    catcher_.reset();
    // When a preview is open, Cancelled changes nothing and the step stays Previewing; the button
    // and the text then belong to the preview and are left alone.
    if (Handle() != nullptr && picking_.Step() == PickingStep::Idle) {
        ::EnableWindow(Item(IDC_CHANGE_POSITION), TRUE);
        ShowPosition(picking_.Position());
    }
}

void CRecordingPage::Picked(ScreenPoint point) {
    if (!picking_.Clicked(point)) {
        return;
    }
    ::KillTimer(Handle(), kPickingTimer);
    // Destroying the catcher can make it report a cancellation. Clicked has already moved the step
    // to Previewing, so that report cannot undo the click.
    catcher_.reset();
    ShowPosition(point);
    ::EnableWindow(Item(IDC_CHANGE_POSITION), TRUE);
    BringToFront();
    preview_.Create(Sheet(), point.x, point.y);
    ::SetDlgItemTextA(Handle(), IDC_CHANGE_POSITION, kKeepText);
    SetButtonBold(true);
    // Comes last because it blocks until answered, with the button already offering to keep the
    // position. With no owner window, MB_TASKMODAL disables the thread's other top-level windows,
    // so the preview can be moved only after the box is closed.
    ProgramMessageBox(nullptr,
                      "Move the progress window to where you want it.  Then click 'I like where "
                      "the Progress window is'.",
                      MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
}

void CRecordingPage::PreviewClosed(ScreenPoint topLeft) {
    // picking_ is told first, so the final position is kept even when the page's window is gone
    // and there are no controls left to update.
    if (!picking_.PreviewClosed(topLeft) || Handle() == nullptr) {
        return;
    }
    ShowPosition(topLeft);
    ::SetDlgItemTextA(Handle(), IDC_CHANGE_POSITION, kChangeText);
    SetButtonBold(false);
}

void CRecordingPage::ShowPosition(ScreenPoint point) {
    ::SetDlgItemTextA(Handle(), IDC_PROGRESS_POSITION, PositionText(point).c_str());
}

void CRecordingPage::SetButtonBold(bool bold) {
    const HWND button = Item(IDC_CHANGE_POSITION);
    if (bold) {
        boldFont_ = MakeBold(button);
        return;
    }
    ::SendMessageW(button, WM_SETFONT, ::SendMessageW(Handle(), WM_GETFONT, 0, 0), TRUE);
    // Released only after the button has the page's font back, since a control goes on drawing
    // with the handle it was given.
    boldFont_.reset();
}

// The sheet's owner (the main window, when it owns it), the sheet and the page.
void CRecordingPage::BringToFront() {
    const HWND sheet = Sheet();
    // The owner goes first, so that the sheet raised after it ends up in front.
    if (const HWND owner = ::GetWindow(sheet, GW_OWNER); owner != nullptr) {
        RaiseAboveAll(owner);
    }
    RaiseAboveAll(sheet);
    ::BringWindowToTop(Handle());
}

bool CRecordingPage::OnMessage(UINT message, WPARAM /*wParam*/, LPARAM lParam,
                               INT_PTR& /*result*/) {
    switch (message) {
    case kPickedMessage:
        // The pointer is valid only during this message; Picked takes the point by value.
        Picked(*reinterpret_cast<const ScreenPoint*>(lParam));
        return true;
    case kPickingCancelledMessage:
        StopPicking();
        return true;
    case WM_HSCROLL:
        // A slider reports through WM_HSCROLL, not WM_COMMAND, and other controls may send the
        // same message, so the sender is checked.
        if (reinterpret_cast<HWND>(lParam) == Item(IDC_SPEED)) {
            Changed();
        }
        return false;
    case WM_DESTROY:
        // The catcher and the preview belong to the page: they go with the sheet.
        StopPicking();
        // The preview's own WM_DESTROY reports its corner, so closing it here still passes the
        // position to picking_.
        preview_.Close();
        return false;
    default:
        return false;
    }
}

} // namespace tessaly
