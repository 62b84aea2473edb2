#include "HookThread.h"

#include <future>
#include <memory>
#include <string>
#include <type_traits>

namespace tessaly {

namespace {

// Thread messages of the hook thread.
constexpr UINT kProbe = WM_APP + 1;
constexpr UINT kReinstall = WM_APP + 2;
// wParam 1 removes the hooks, 0 sets them again.
constexpr UINT kSuspend = WM_APP + 3;

using DesktopHandle = std::unique_ptr<std::remove_pointer_t<HDESK>, decltype(&::CloseDesktop)>;

HMODULE ThisModule() {
    HMODULE module = nullptr;
    ::GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                             GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                         reinterpret_cast<LPCSTR>(&ThisModule), &module);
    return module;
}

// Empty when the name cannot be read.
std::string DesktopName(HDESK desktop) {
    char name[MAX_PATH + 1] = {};
    DWORD needed = 0;
    if (!::GetUserObjectInformationA(desktop, UOI_NAME, name, MAX_PATH, &needed)) {
        return {};
    }
    return name;
}

void UnhookAll(std::vector<HHOOK>& handles) {
    for (HHOOK handle : handles) {
        ::UnhookWindowsHookEx(handle);
    }
    handles.clear();
}

// Sets the hooks afresh and only then removes the ones held before, so no input passes unseen in
// between (no callback runs meanwhile: callbacks come through this thread's message loop). When a
// hook cannot be set, the ones held before stay.
bool SetAll(const std::vector<HookThread::Hook>& hooks, const HookWatch& watch,
            std::vector<HHOOK>& handles) {
    std::vector<HHOOK> fresh;
    for (const HookThread::Hook& hook : hooks) {
        HHOOK handle = watch.setHook(hook.kind, hook.procedure);
        if (handle == nullptr) {
            UnhookAll(fresh);
            return false;
        }
        fresh.push_back(handle);
    }
    UnhookAll(handles);
    handles = std::move(fresh);
    return true;
}

} // namespace

bool InputOnDesktopOf(DWORD threadId) {
    // A thread's desktop handle is the thread's own and is not closed here.
    const HDESK own = ::GetThreadDesktop(threadId);
    // Opening the input desktop is refused while a secure desktop holds the input.
    const DesktopHandle input(::OpenInputDesktop(0, FALSE, DESKTOP_READOBJECTS), &::CloseDesktop);
    if (own == nullptr || input == nullptr) {
        return false;
    }
    const std::string name = DesktopName(input.get());
    // Desktop names, like the other names of the object manager, ignore case.
    return !name.empty() && ::lstrcmpiA(name.c_str(), DesktopName(own).c_str()) == 0;
}

HHOOK SetLowLevelHook(int kind, HOOKPROC procedure) {
    return ::SetWindowsHookExA(kind, procedure, ThisModule(), 0);
}

HookThread::HookThread()
    : stopWatching_(::CreateEventA(nullptr, TRUE, FALSE, nullptr)),
      answered_(::CreateEventA(nullptr, FALSE, FALSE, nullptr)),
      resumed_(::CreateEventA(nullptr, FALSE, FALSE, nullptr)) {}

HookThread::~HookThread() {
    Stop();
    ::CloseHandle(stopWatching_);
    ::CloseHandle(answered_);
    ::CloseHandle(resumed_);
}

bool HookThread::Start(std::vector<Hook> hooks, HookWatch watch, std::function<void()> inputLost) {
    Stop();
    installs_ = 0;
    reinstallFailed_ = false;
    watch_ = std::move(watch);
    std::promise<DWORD> started;
    std::future<DWORD> threadId = started.get_future();
    thread_ = std::thread(
        [this, hooks = std::move(hooks), &started]() mutable { Run(std::move(hooks), started); });
    threadId_ = threadId.get();
    if (threadId_ == 0) {
        thread_.join();
        return false;
    }
    ::ResetEvent(stopWatching_);
    watchdog_ = std::thread(
        [this, inputLost = std::move(inputLost)]() mutable { WatchOver(std::move(inputLost)); });
    return true;
}

void HookThread::Run(std::vector<Hook> hooks, std::promise<DWORD>& started) {
    MSG msg;
    // Creates the thread's message queue before anyone posts to it.
    ::PeekMessageA(&msg, nullptr, WM_USER, WM_USER, PM_NOREMOVE);
    std::vector<HHOOK> handles;
    if (!SetAll(hooks, watch_, handles)) {
        started.set_value(0);
        return;
    }
    installs_ = 1;
    started.set_value(::GetCurrentThreadId());
    bool suspended = false;
    while (::GetMessageA(&msg, nullptr, 0, 0) > 0) {
        if (msg.hwnd == nullptr && msg.message == kProbe) {
            ::SetEvent(answered_);
        } else if (msg.hwnd == nullptr && msg.message == kSuspend) {
            ApplySuspension(msg.wParam != 0, hooks, handles, suspended);
        } else if (msg.hwnd == nullptr && msg.message == kReinstall && !suspended) {
            // A failed attempt keeps the hooks held, though Windows may have dropped them: the
            // watchdog reports the loss, and the next late answer tries again.
            if (SetAll(hooks, watch_, handles)) {
                ++installs_;
            } else {
                reinstallFailed_ = true;
            }
        } else {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
    }
    UnhookAll(handles);
}

void HookThread::ApplySuspension(bool suspend, const std::vector<Hook>& hooks,
                                 std::vector<HHOOK>& handles, bool& suspended) {
    MSG next;
    // A suspension ended before it began, as around the program's own keys, changes nothing.
    const bool endsAtOnce = suspend &&
                            ::PeekMessageA(&next, nullptr, kSuspend, kSuspend, PM_NOREMOVE) &&
                            next.wParam == 0;
    if (suspend && !suspended && !endsAtOnce) {
        UnhookAll(handles);
        suspended = true;
    } else if (!suspend && suspended) {
        // A refusal is reported as a failed re-installation would be.
        if (SetAll(hooks, watch_, handles)) {
            suspended = false;
        } else {
            reinstallFailed_ = true;
        }
    }
    if (!suspend) {
        ::SetEvent(resumed_);
    }
}

void HookThread::Suspend(bool suspended) {
    if (threadId_ == 0) {
        return;
    }
    ::ResetEvent(resumed_);
    ::PostThreadMessageA(threadId_, kSuspend, suspended ? 1 : 0, 0);
    if (!suspended) {
        // Bounded like the watchdog's wait: a stalled hook thread is the watchdog's to report.
        ::WaitForSingleObject(resumed_, watch_.lateAfterMs);
    }
}

bool HookThread::InputLost() const {
    return reinstallFailed_ || !watch_.inputOnDesktopOf(threadId_);
}

void HookThread::WatchOver(std::function<void()> inputLost) {
    const HANDLE stopOrAnswer[] = {stopWatching_, answered_};
    while (::WaitForSingleObject(stopWatching_, watch_.intervalMs) == WAIT_TIMEOUT) {
        // Checked here rather than on the hook thread, which must stay free for its callbacks.
        if (inputLost && InputLost()) {
            inputLost();
            inputLost = nullptr; // once per start
        }
        ::ResetEvent(answered_);
        ::PostThreadMessageA(threadId_, kProbe, 0, 0);
        DWORD result = ::WaitForMultipleObjects(2, stopOrAnswer, FALSE, watch_.lateAfterMs);
        if (result == WAIT_OBJECT_0) {
            return;
        }
        if (result == WAIT_TIMEOUT) {
            // Late: wait for the thread to come back, then set the hooks again, since Windows
            // may have removed them meanwhile.
            if (::WaitForMultipleObjects(2, stopOrAnswer, FALSE, INFINITE) == WAIT_OBJECT_0) {
                return;
            }
            ::PostThreadMessageA(threadId_, kReinstall, 0, 0);
        }
    }
}

void HookThread::Stop() {
    if (!thread_.joinable()) {
        return;
    }
    ::SetEvent(stopWatching_);
    if (watchdog_.joinable()) {
        watchdog_.join();
    }
    ::PostThreadMessageA(threadId_, WM_QUIT, 0, 0);
    thread_.join();
    threadId_ = 0;
}

} // namespace tessaly
