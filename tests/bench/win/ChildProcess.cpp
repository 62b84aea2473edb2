/*
 * Starts a program, finds its window, and closes or ends it, with some helpers for files, settings
 * and statistics. The constructor keeps the process handle and id; the window search matches
 * windows against that id, and the waits use the handle. When the start fails the handle stays
 * null, and the other methods then return at once. Waits on the process and for the foreground
 * window are bounded by kPatience, so a program that hangs cannot hold the benchmark for ever.
 */
#include "ChildProcess.h"

#include <algorithm>
#include <cmath>

namespace tessaly {

namespace {

const auto kPatienceMs = static_cast<DWORD>(std::chrono::milliseconds(kPatience).count());

// Carries the question into the EnumWindows callback and the answer back out, since the callback
// gets a single LPARAM.
struct WindowSearch {
    DWORD processId;
    std::string_view titleEnd;
    HWND found;
};

// TRUE asks for the next window, FALSE ends the enumeration. The first match therefore wins.
BOOL CALLBACK CheckWindow(HWND window, LPARAM parameter) {
    auto* search = reinterpret_cast<WindowSearch*>(parameter);
    DWORD processId = 0;
    ::GetWindowThreadProcessId(window, &processId);
    if (processId != search->processId || !::IsWindowVisible(window)) {
        return TRUE;
    }
    // A title longer than 255 characters is cut, and its end is then compared in the cut form.
    char title[256] = {};
    const int length = ::GetWindowTextA(window, title, sizeof title);
    if (!std::string_view(title, static_cast<size_t>(length)).ends_with(search->titleEnd)) {
        return TRUE;
    }
    search->found = window;
    return FALSE;
}

// The result of EnumWindows is of no use here, because it is FALSE also when the callback stops at
// a match. `found` stays null when nothing matched.
HWND FindVisibleWindow(DWORD processId, std::string_view titleEnd) {
    WindowSearch search{processId, titleEnd, nullptr};
    ::EnumWindows(&CheckWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// "C:/bench/tool.exe" gives "C:\bench"; a bare "tool.exe" gives an empty string, with which the
// child starts in this process's current folder.
std::string Folder(std::string path) {
    std::replace(path.begin(), path.end(), '/', '\\');
    const size_t slash = path.rfind('\\');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

} // namespace

ChildProcess::ChildProcess(const std::string& program, const std::string& arguments) {
    // The quotes keep a path with spaces together as the first word, from which CreateProcessA
    // takes the program, as no separate program name is passed.
    std::string commandLine = "\"" + program + "\"";
    if (!arguments.empty()) {
        commandLine += " " + arguments;
    }
    const std::string folder = Folder(program);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (!::CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                          folder.empty() ? nullptr : folder.c_str(), &startup, &started)) {
        return;
    }
    ::CloseHandle(started.hThread);
    process_.reset(started.hProcess);
    id_ = started.dwProcessId;
}

ChildProcess::~ChildProcess() {
    if (process_ == nullptr) {
        return;
    }
    ::TerminateProcess(process_.get(), 1);
    ::WaitForSingleObject(process_.get(), kPatienceMs);
}

HWND ChildProcess::WaitForVisibleWindow(std::string_view titleEnd) const {
    if (process_ == nullptr) {
        return nullptr;
    }
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (std::chrono::steady_clock::now() < deadline) {
        if (HWND window = FindVisibleWindow(id_, titleEnd)) {
            return window;
        }
        // The millisecond between two looks, cut short when the program ends.
        if (::WaitForSingleObject(process_.get(), 1) == WAIT_OBJECT_0) {
            return nullptr;
        }
    }
    return nullptr;
}

void ChildProcess::WaitUntilIdle() const {
    if (process_ != nullptr) {
        ::WaitForInputIdle(process_.get(), kPatienceMs);
    }
}

// The message is posted, not sent, so a busy window cannot block the caller; the bounded wait is
// on the process. With no process there is nothing to wait for, which counts as closed.
bool ChildProcess::Close(HWND window) const {
    if (process_ == nullptr) {
        return true;
    }
    ::PostMessageA(window, WM_CLOSE, 0, 0);
    return ::WaitForSingleObject(process_.get(), kPatienceMs) == WAIT_OBJECT_0;
}

bool FileExists(const std::string& path) {
    const DWORD attributes = ::GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

std::string TempPath(const std::string& name) {
    char folder[MAX_PATH] = {};
    ::GetTempPathA(MAX_PATH, folder);
    return std::string(folder) + "tessaly_bench_" + std::to_string(::GetCurrentProcessId()) + "_" +
           name;
}

bool BringForward(HWND window) {
    ::SetForegroundWindow(window);
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (::GetForegroundWindow() != window) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        ::Sleep(10);
    }
    return true;
}

void SkipIntroduction() {
    char appData[MAX_PATH] = {};
    const DWORD length = ::GetEnvironmentVariableA("APPDATA", appData, sizeof appData);
    // Zero means that the variable is not set or is empty. A value too long for the buffer returns
    // the size it needs, so the buffer must not be used then.
    if (length == 0 || length >= sizeof appData) {
        return;
    }
    const std::string folder = std::string(appData) + "\\Tessaly";
    ::CreateDirectoryA(folder.c_str(), nullptr);
    ::WritePrivateProfileStringA("Settings", "IntroMsg", "0", (folder + "\\tessaly.INI").c_str());
}

// With 10 values, 0.5 gives rank 5 and so index 4, and 0.95 gives rank 10, the largest. A fraction
// of 0 is lifted to rank 1, the smallest. The fraction must not exceed 1, or the index would pass
// the end. The vector is taken by value because nth_element reorders it.
double Percentile(std::vector<double> values, double fraction) {
    const auto rank = static_cast<size_t>(std::ceil(fraction * static_cast<double>(values.size())));
    const auto at = values.begin() + static_cast<std::ptrdiff_t>(std::max<size_t>(rank, 1) - 1);
    std::nth_element(values.begin(), at, values.end());
    return *at;
}

} // namespace tessaly
