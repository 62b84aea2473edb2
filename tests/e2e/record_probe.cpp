// tessaly_record_probe.exe: records through qjn.dll and watches key reports of qkn.dll while a test
// drives the real keyboard and mouse, then writes what both libraries delivered.
// Usage: tessaly_record_probe QJN_DLL QKN_DLL READY_FILE STOP_FILE OUTPUT_FILE
// Once both hooks are set, the probe sends one key of its own with PostVKey, which neither library
// may deliver, and writes that key's number into READY_FILE. It records until STOP_FILE appears,
// then writes one line per delivered item to OUTPUT_FILE:
//   record MESSAGE PARAML PARAMH TIME   (an event given to the sink, in order)
//   report WPARAM LPARAM                (a MSG_KEY_REPORT posted to the probe's window, in order)
#include "hooks/HookApi.h"
#include "system/HandlesWin32.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <vector>

namespace tessaly {
namespace {

// Long enough for the test to start Wine programs and type into them; a lost stop file then ends
// the probe instead of leaving it behind.
constexpr auto kLongestRecording = std::chrono::seconds(180);
// Neither typed by the test nor special to the target's edit control.
constexpr UINT kOwnKey = 'Z';

struct KeyReport {
    WPARAM virtualKey;
    LPARAM flags;
};

// Called on qjn's hook thread; the list is read only after UnhookRecordHook has returned.
void AppendRecord(void* list, const HookEvent* event) {
    static_cast<std::vector<HookEvent>*>(list)->push_back(*event);
}

void ClearRecords(void* list) {
    static_cast<std::vector<HookEvent>*>(list)->clear();
}

LRESULT CALLBACK ReportWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* reports =
        reinterpret_cast<std::vector<KeyReport>*>(::GetWindowLongPtrA(window, GWLP_USERDATA));
    if (message == MSG_KEY_REPORT && reports != nullptr) {
        reports->push_back({wParam, lParam});
        return 0;
    }
    return ::DefWindowProcA(window, message, wParam, lParam);
}

// A message-only window: it takes the key reports and never shows or takes the focus.
UniqueWindow CreateReportWindow(std::vector<KeyReport>& reports) {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = &ReportWindowProc;
    windowClass.hInstance = ::GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "TessalyRecordProbe";
    ::RegisterClassA(&windowClass);
    UniqueWindow window(::CreateWindowA("TessalyRecordProbe", "", 0, 0, 0, 0, 0, HWND_MESSAGE,
                                        nullptr, windowClass.hInstance, nullptr));
    if (window) {
        ::SetWindowLongPtrA(window.get(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&reports));
    }
    return window;
}

void PumpWaitingMessages() {
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

bool FileExists(const char* path) {
    return ::GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES;
}

// The hook threads post their reports while the probe waits, so it pumps all the time.
bool PumpUntilFileExists(const char* path) {
    const auto deadline = std::chrono::steady_clock::now() + kLongestRecording;
    while (!FileExists(path)) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        PumpWaitingMessages();
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    }
    return true;
}

bool WriteOutput(const char* path, const std::vector<HookEvent>& records,
                 const std::vector<KeyReport>& reports) {
    // Unix line ends: the test script reads the file.
    std::ofstream output(path, std::ios::binary);
    for (const HookEvent& record : records) {
        output << "record " << record.message << ' ' << record.paramL << ' ' << record.paramH << ' '
               << record.time << '\n';
    }
    for (const KeyReport& report : reports) {
        output << "report " << report.virtualKey << ' ' << static_cast<uint32_t>(report.flags)
               << '\n';
    }
    return static_cast<bool>(output.flush());
}

int Fail(const char* what) {
    std::fprintf(stderr, "tessaly_record_probe: %s\n", what);
    return 1;
}

int RunProbe(int argc, char** argv) {
    if (argc != 6) {
        return Fail("usage: tessaly_record_probe QJN_DLL QKN_DLL READY_FILE STOP_FILE OUTPUT_FILE");
    }
    const char* readyFile = argv[3];
    const char* stopFile = argv[4];
    const char* outputFile = argv[5];
    UniqueModule qjn(::LoadLibraryA(argv[1]));
    UniqueModule qkn(::LoadLibraryA(argv[2]));
    if (!qjn || !qkn) {
        return Fail("cannot load qjn.dll or qkn.dll");
    }
    auto installRecord = BindEntryPoint<InstallRecordHookFn>(qjn, "InstallRecordHook");
    auto unhookRecord = BindEntryPoint<UnhookRecordHookFn>(qjn, "UnhookRecordHook");
    auto postVKey = BindEntryPoint<PostVKeyFn>(qjn, "PostVKey");
    auto installKeyboard = BindEntryPoint<InstallKeyboardHookFn>(qkn, "InstallKeyboardHook");
    auto unhookKeyboard = BindEntryPoint<UnhookKeyboardHookFn>(qkn, "UnhookKeyboardHook");
    if (!installRecord || !unhookRecord || !postVKey || !installKeyboard || !unhookKeyboard) {
        return Fail("an entry point is missing");
    }

    std::vector<KeyReport> reports;
    const UniqueWindow window = CreateReportWindow(reports);
    if (!window) {
        return Fail("cannot create the report window");
    }
    std::vector<HookEvent> records;
    const HookEventSink sink{&records, &AppendRecord, &ClearRecords};
    if (installRecord(window.get(), &sink, 1, 1) != 1) {
        return Fail("InstallRecordHook failed");
    }
    if (installKeyboard(window.get()) != 1) {
        unhookRecord();
        return Fail("InstallKeyboardHook failed");
    }

    postVKey(kOwnKey, 0);
    postVKey(kOwnKey, 1);
    const bool ready =
        static_cast<bool>(std::ofstream(readyFile, std::ios::binary) << kOwnKey << '\n');
    const bool stopped = ready && PumpUntilFileExists(stopFile);
    unhookRecord();
    unhookKeyboard();
    // Reports posted just before the unhook are still waiting in the queue.
    PumpWaitingMessages();

    if (!ready) {
        return Fail("cannot write the ready file");
    }
    if (!WriteOutput(outputFile, records, reports)) {
        return Fail("cannot write the output file");
    }
    return stopped ? 0 : Fail("no stop file came in time");
}

} // namespace
} // namespace tessaly

int main(int argc, char** argv) {
    return tessaly::RunProbe(argc, argv);
}
