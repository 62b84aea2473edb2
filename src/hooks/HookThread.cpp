#include "HookThread.h"

#include <future>

namespace tessaly {

namespace {

// Thread messages of the hook thread.
constexpr UINT kProbe = WM_APP + 1;
constexpr UINT kReinstall = WM_APP + 2;

HMODULE ThisModule() {
    HMODULE module = nullptr;
    ::GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                             GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                         reinterpret_cast<LPCSTR>(&ThisModule), &module);
    return module;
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
bool SetAll(const std::vector<HookThread::Hook>& hooks, std::vector<HHOOK>& handles) {
    std::vector<HHOOK> fresh;
    for (const HookThread::Hook& hook : hooks) {
        HHOOK handle = ::SetWindowsHookExA(hook.kind, hook.procedure, ThisModule(), 0);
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

HookThread::HookThread()
    : stopWatching_(::CreateEventA(nullptr, TRUE, FALSE, nullptr)),
      answered_(::CreateEventA(nullptr, FALSE, FALSE, nullptr)) {}

HookThread::~HookThread() {
    Stop();
    ::CloseHandle(stopWatching_);
    ::CloseHandle(answered_);
}

bool HookThread::Start(std::vector<Hook> hooks, HookWatch watch) {
    Stop();
    installs_ = 0;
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
    watchdog_ = std::thread([this, watch] { WatchOver(watch); });
    return true;
}

void HookThread::Run(std::vector<Hook> hooks, std::promise<DWORD>& started) {
    MSG msg;
    // Creates the thread's message queue before anyone posts to it.
    ::PeekMessageA(&msg, nullptr, WM_USER, WM_USER, PM_NOREMOVE);
    std::vector<HHOOK> handles;
    if (!SetAll(hooks, handles)) {
        started.set_value(0);
        return;
    }
    installs_ = 1;
    started.set_value(::GetCurrentThreadId());
    while (::GetMessageA(&msg, nullptr, 0, 0) > 0) {
        if (msg.hwnd == nullptr && msg.message == kProbe) {
            ::SetEvent(answered_);
        } else if (msg.hwnd == nullptr && msg.message == kReinstall) {
            // A failed attempt keeps the hooks held; the next late answer tries again.
            SetAll(hooks, handles);
            ++installs_;
        } else {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
    }
    UnhookAll(handles);
}

void HookThread::WatchOver(HookWatch watch) {
    const HANDLE stopOrAnswer[] = {stopWatching_, answered_};
    while (::WaitForSingleObject(stopWatching_, watch.intervalMs) == WAIT_TIMEOUT) {
        ::ResetEvent(answered_);
        ::PostThreadMessageA(threadId_, kProbe, 0, 0);
        DWORD result = ::WaitForMultipleObjects(2, stopOrAnswer, FALSE, watch.lateAfterMs);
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
