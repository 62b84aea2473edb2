// tessaly_bench_trigger_floor.exe: the least a program does to answer a trigger with keys, the
// baseline of the trigger benchmark. "hotkey": the hot key registered with the system, and the
// macro's key sent from its WM_HOTKEY. "sequence": a low-level keyboard hook on a thread of its own
// that, on the release of the typed sequence's last key, has the program's thread erase the two
// typed keys and send the macro's key.
// Usage: tessaly_bench_trigger_floor SHARED_BLOCK_NAME hotkey|sequence
#include "TriggerTimes.h"

#include <windows.h>

#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

namespace tessaly::bench {
namespace {

constexpr UINT kSequenceDone = WM_APP + 1;
DWORD theThread = 0;

void SendKeys(const std::vector<UINT>& keys) {
    std::vector<INPUT> inputs;
    for (const UINT key : keys) {
        for (const DWORD flags : {DWORD{0}, DWORD{KEYEVENTF_KEYUP}}) {
            INPUT input{};
            input.type = INPUT_KEYBOARD;
            input.ki.wVk = static_cast<WORD>(key);
            input.ki.dwFlags = flags;
            inputs.push_back(input);
        }
    }
    ::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

// The hook runs on a thread of its own, as a program's hook must, to be answered at once whatever
// the program's thread does; that thread sends the keys.
LRESULT CALLBACK WatchSequence(int code, WPARAM message, LPARAM data) {
    const auto& key = *reinterpret_cast<const KBDLLHOOKSTRUCT*>(data);
    if (code == HC_ACTION && (key.flags & LLKHF_INJECTED) == 0 && message == WM_KEYUP &&
        key.vkCode == kSequenceLastKey) {
        ::PostThreadMessageA(theThread, kSequenceDone, 0, 0);
    }
    return ::CallNextHookEx(nullptr, code, message, data);
}

// Holds the hook until its thread is told to quit; `set` gets the thread's id, or 0 when the
// hook could not be set.
void HoldHook(std::promise<DWORD>& set) {
    const HHOOK hook =
        ::SetWindowsHookExA(WH_KEYBOARD_LL, &WatchSequence, ::GetModuleHandleA(nullptr), 0);
    set.set_value(hook != nullptr ? ::GetCurrentThreadId() : 0);
    if (hook == nullptr) {
        return;
    }
    MSG msg;
    while (::GetMessageA(&msg, nullptr, 0, 0) > 0) {
        ::DispatchMessageA(&msg);
    }
    ::UnhookWindowsHookEx(hook);
}

int Run(const std::string& blockName, const std::string& mode) {
    const SharedTriggerTimes times = SharedTriggerTimes::Open(blockName);
    if (!times) {
        return 1;
    }
    theThread = ::GetCurrentThreadId();
    MSG msg;
    // The thread's queue exists before anything is posted to it.
    ::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
    std::thread hookThread;
    DWORD hookThreadId = 0;
    if (mode == "hotkey") {
        if (!::RegisterHotKey(nullptr, 1, kHotKeyModifiers, kHotKey)) {
            return 1;
        }
    } else if (mode == "sequence") {
        std::promise<DWORD> set;
        std::future<DWORD> hooked = set.get_future();
        hookThread = std::thread(HoldHook, std::ref(set));
        hookThreadId = hooked.get();
        if (hookThreadId == 0) {
            hookThread.join();
            return 1;
        }
    } else {
        return 2;
    }
    times->floorReady = 1;
    while (::GetMessageA(&msg, nullptr, 0, 0) > 0) {
        if (msg.message == WM_HOTKEY) {
            SendKeys({kTypedKey});
        } else if (msg.message == kSequenceDone) {
            std::vector<UINT> keys(sizeof kSequence - 1, VK_BACK);
            keys.push_back(kTypedKey);
            SendKeys(keys);
        }
    }
    if (hookThread.joinable()) {
        ::PostThreadMessageA(hookThreadId, WM_QUIT, 0, 0);
        hookThread.join();
    }
    return 0;
}

} // namespace
} // namespace tessaly::bench

int main(int argc, char** argv) {
    if (argc != 3) {
        return 2;
    }
    return tessaly::bench::Run(argv[1], argv[2]);
}
