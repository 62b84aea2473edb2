// tessaly_target.exe: a window with an edit control that logs every key and mouse message it
// receives, so that tests can see what playback really delivered.
// Usage: tessaly_target LOGFILE [TITLE]
// Each line: the message number, its name, the virtual key (keys) or the screen position (mouse),
// and the message time; every line is flushed at once so a test reads it while the target runs.
#include <windows.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

const char* MessageName(UINT message) {
    switch (message) {
    case WM_KEYDOWN:
        return "WM_KEYDOWN";
    case WM_KEYUP:
        return "WM_KEYUP";
    case WM_CHAR:
        return "WM_CHAR";
    case WM_SYSKEYDOWN:
        return "WM_SYSKEYDOWN";
    case WM_SYSKEYUP:
        return "WM_SYSKEYUP";
    case WM_MOUSEMOVE:
        return "WM_MOUSEMOVE";
    case WM_LBUTTONDOWN:
        return "WM_LBUTTONDOWN";
    case WM_LBUTTONUP:
        return "WM_LBUTTONUP";
    case WM_LBUTTONDBLCLK:
        return "WM_LBUTTONDBLCLK";
    case WM_RBUTTONDOWN:
        return "WM_RBUTTONDOWN";
    case WM_RBUTTONUP:
        return "WM_RBUTTONUP";
    default:
        return "OTHER";
    }
}

bool IsKey(UINT message) {
    return message >= WM_KEYFIRST && message <= WM_KEYLAST;
}

bool IsMouse(UINT message) {
    return message >= WM_MOUSEFIRST && message <= WM_MOUSELAST;
}

struct FileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};

void LogMessage(FILE* log, const MSG& msg) {
    if (IsKey(msg.message)) {
        std::fprintf(log, "%u %s vk=%u time=%lu\n", msg.message, MessageName(msg.message),
                     static_cast<unsigned>(msg.wParam), msg.time);
    } else if (IsMouse(msg.message)) {
        std::fprintf(log, "%u %s x=%ld y=%ld time=%lu\n", msg.message, MessageName(msg.message),
                     msg.pt.x, msg.pt.y, msg.time);
    } else {
        return;
    }
    std::fflush(log);
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SIZE: {
        HWND edit = ::GetWindow(window, GW_CHILD);
        ::MoveWindow(edit, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
        return 0;
    }
    case WM_SETFOCUS:
        // As in any editor window, the text box takes the keys whenever the window is activated.
        ::SetFocus(::GetWindow(window, GW_CHILD));
        return 0;
    case WM_DESTROY:
        ::PostQuitMessage(0);
        return 0;
    default:
        return ::DefWindowProcA(window, message, wParam, lParam);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: tessaly_target LOGFILE [TITLE]\n");
        return 2;
    }
    std::unique_ptr<FILE, FileCloser> log(std::fopen(argv[1], "w"));
    if (!log) {
        std::fprintf(stderr, "tessaly_target: cannot write %s\n", argv[1]);
        return 1;
    }
    const std::string title = argc > 2 ? argv[2] : "Tessaly Target";
    HINSTANCE instance = ::GetModuleHandleA(nullptr);
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = &WindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
    windowClass.lpszClassName = "TessalyTarget";
    ::RegisterClassA(&windowClass);
    HWND window = ::CreateWindowA("TessalyTarget", title.c_str(), WS_OVERLAPPEDWINDOW, 100, 100,
                                  400, 300, nullptr, nullptr, instance, nullptr);
    HWND edit = ::CreateWindowA("EDIT", "", WS_CHILD | WS_VISIBLE | ES_MULTILINE, 0, 0, 400, 300,
                                window, nullptr, instance, nullptr);
    if (window == nullptr || edit == nullptr) {
        return 1;
    }
    ::ShowWindow(window, SW_SHOWNORMAL);
    ::SetForegroundWindow(window);
    ::SetFocus(edit);

    MSG msg;
    while (::GetMessageA(&msg, nullptr, 0, 0) > 0) {
        LogMessage(log.get(), msg);
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    return 0;
}
