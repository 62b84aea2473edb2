// qjn.dll and qkn.dll loaded by path as the program loads them, driving real input under the
// window system: playback into tessaly_target.exe, recording, and key reports.
#include "hook_test_support.h"
#include "hooks/HookApi.h"
#include "language/EventRecord.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace tessaly {
namespace {

using namespace hooktest;

// Holds one LoadLibraryA reference for its lifetime, so function pointers taken from Bind must not
// be called once the Library is gone. Copying is deleted because two owners would free the same
// load twice. A failed load does not throw; it leaves a null module for Loaded to report.
class Library {
  public:
    explicit Library(const char* path) : module_(::LoadLibraryA(path)) {}
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;
    ~Library() {
        if (module_ != nullptr) {
            ::FreeLibrary(module_);
        }
    }
    bool Loaded() const { return module_ != nullptr; }
    // Looks the export up at each call and casts it to the type the caller names. Nothing checks
    // that type against the real signature, so the Fn aliases must agree with the libraries. A
    // name that is not exported gives null, which the export test relies on.
    template <typename Function> Function Bind(const char* name) const {
        return reinterpret_cast<Function>(reinterpret_cast<void*>(::GetProcAddress(module_, name)));
    }

  private:
    HMODULE module_;
};

// Only the virtual key is set, so 'A' gives a paramL of plain 65, with no scan code above the low
// byte as a recorded key has.
HookEvent Key(uint32_t message, int32_t key) {
    return {message, key, 0, 0, 0, nullptr};
}
// The event holds the payload pointer itself, not a copy of the text, so a payload built at run
// time must be kept in a string that outlives the event's use.
HookEvent Command(uint32_t kind, int32_t paramL, int32_t paramH, const char* payload) {
    return {kind, paramL, paramH, 0, 0, payload};
}
HookEvent Mouse(uint32_t message, int x, int y) {
    return {message, x, y, 0, 0, nullptr};
}

// Activation of another process's window completes in that process, so it is awaited.
bool BecomesForeground(HWND window) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (::GetForegroundWindow() != window) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// GetTempPathA ends its result with a backslash, so the name can follow directly. The process id
// keeps the files of two test runs at the same time apart.
std::string TempPath(const std::string& name) {
    char folder[MAX_PATH] = {};
    ::GetTempPathA(MAX_PATH, folder);
    return std::string(folder) + "tessaly_hooks_" + std::to_string(::GetCurrentProcessId()) + "_" +
           name;
}

// A file that does not exist yet reads as an empty string, so a log can be polled before its
// writer has created it.
std::string ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// tessaly_target.exe running with its log; closed at the end of the test.
class Target {
  public:
    // Starts the program, then polls for its window until kPatience runs out. Window() stays null
    // if either step fails, so a test must assert it before using the target.
    Target()
        : log_(TempPath("target.log")),
          title_("Tessaly Hook Target " + std::to_string(::GetCurrentProcessId())) {
        // Both arguments are quoted because the title contains spaces. With no separate
        // application name given, CreateProcessA takes the first quoted part as the program.
        std::string commandLine = "\"" TESSALY_TARGET_PATH "\" \"" + log_ + "\" \"" + title_ + "\"";
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        if (!::CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                              nullptr, &startup, &process_)) {
            return;
        }
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
        while (window_ == nullptr && std::chrono::steady_clock::now() < deadline) {
            // The title carries this process's id, so a target window started by another test run
            // is not taken for this one.
            window_ = ::FindWindowA("TessalyTarget", title_.c_str());
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    Target(const Target&) = delete;
    Target& operator=(const Target&) = delete;
    // Asks the window to close first and terminates the process only if it has not ended within
    // five seconds. The log is deleted last, since a file the target still holds open could refuse
    // deletion.
    ~Target() {
        // process_ starts zeroed, so a null handle here means that no process was started and
        // there is nothing to close.
        if (process_.hProcess == nullptr) {
            return;
        }
        if (window_ != nullptr) {
            ::PostMessageA(window_, WM_CLOSE, 0, 0);
        }
        if (::WaitForSingleObject(process_.hProcess, 5000) != WAIT_OBJECT_0) {
            ::TerminateProcess(process_.hProcess, 1);
        }
        ::CloseHandle(process_.hProcess);
        ::CloseHandle(process_.hThread);
        ::DeleteFileA(log_.c_str());
    }

    HWND Window() const { return window_; }
    const std::string& Title() const { return title_; }
    std::string Log() const { return ReadFile(log_); }
    // Waits until the log holds `text`.
    bool WaitForLog(const std::string& text) const {
        // Reads the whole file again at each step, because the target is another process and
        // handles its input in its own time, possibly after playback has reported its stop.
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
        while (std::chrono::steady_clock::now() < deadline) {
            if (Log().find(text) != std::string::npos) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

  private:
    std::string log_;
    std::string title_;
    PROCESS_INFORMATION process_{};
    HWND window_ = nullptr;
};

// The lines of a target log that are key presses, key releases and button events, in order,
// written compactly: "down 65", "up 65", "button 513 x,y".
std::vector<std::string> InputLines(const std::string& log) {
    std::vector<std::string> result;
    std::istringstream lines(log);
    std::string line;
    while (std::getline(lines, line)) {
        unsigned message = 0;
        char name[32] = {};
        unsigned key = 0;
        long x = 0;
        long y = 0;
        // Only a line with all three fields counts as a key. For "513 WM_LBUTTONDOWN x=400 y=300"
        // the scan stops at "vk=" with two fields, and the second pattern takes the line. Mouse
        // moves are left out because how many of them a window receives is up to the system. The
        // 31 in the pattern leaves room for the terminator in name.
        if (std::sscanf(line.c_str(), "%u %31s vk=%u", &message, name, &key) == 3 &&
            (message == WM_KEYDOWN || message == WM_KEYUP)) {
            result.push_back((message == WM_KEYDOWN ? "down " : "up ") + std::to_string(key));
        } else if (std::sscanf(line.c_str(), "%u %31s x=%ld y=%ld", &message, name, &x, &y) == 4 &&
                   message != WM_MOUSEMOVE) {
            result.push_back("button " + std::to_string(message) + " " + std::to_string(x) + "," +
                             std::to_string(y));
        }
    }
    return result;
}

// Each test gets a new fixture, and so its own load of both libraries. Members go in reverse order
// after TearDown: the window first, then qkn, then qjn. TearDown must therefore have ended the
// hooks while all three still exist.
class HookLibraries : public testing::Test {
  protected:
    Library qjn{TESSALY_QJN_PATH};
    Library qkn{TESSALY_QKN_PATH};
    MainWindowStandIn main;

    void SetUp() override {
        ASSERT_TRUE(qjn.Loaded()) << TESSALY_QJN_PATH;
        ASSERT_TRUE(qkn.Loaded()) << TESSALY_QKN_PATH;
        ASSERT_NE(main.Handle(), nullptr);
    }

    // As the program does before it unloads the libraries: no thread of theirs outlives them.
    void TearDown() override {
        // A fatal failure in SetUp skips the test body but not TearDown, so a library that did not
        // load has to be passed over here.
        if (qjn.Loaded()) {
            // These calls also run after tests that installed nothing or have already unhooked, so
            // each unhook must accept being called with no hook in place.
            qjn.Bind<UnhookPlaybackHookFn>("UnhookPlaybackHook")();
            qjn.Bind<UnhookRecordHookFn>("UnhookRecordHook")();
        }
        if (qkn.Loaded()) {
            qkn.Bind<UnhookKeyboardHookFn>("UnhookKeyboardHook")();
        }
    }

    // Gives 1 when playback has started and 0 when it was refused, for instance because another is
    // still running. A startIndex of -1 plays from the beginning, while 3 starts at events[3]. The
    // call does not wait for the end: tests pump the main window until MSG_PLAYBACK_STOPPED
    // arrives.
    int Play(const std::vector<HookEvent>& events, int startIndex, HWND progress = nullptr) {
        const HookMacro macro{events.data(), static_cast<uint32_t>(events.size()), 11};
        return qjn.Bind<InstallPlaybackHookFn>("InstallPlaybackHook")(main.Handle(), &macro, 0,
                                                                      startIndex, progress);
    }
};

TEST_F(HookLibraries, EveryEntryPointIsExportedByItsPlainName) {
    // The neutral function type is enough because nothing is called, only looked up. An export
    // under a decorated C++ name would not be found by its plain name and would show up here as
    // null.
    for (const char* name :
         {"InstallRecordHook", "UnhookRecordHook", "InstallPlaybackHook", "UnhookPlaybackHook",
          "FlushEventList", "IsKeyboardMsg", "IsMouseMsg", "PostVKey"}) {
        EXPECT_NE(qjn.Bind<void (*)()>(name), nullptr) << name;
    }
    for (const char* name : {"InstallKeyboardHook", "UnhookKeyboardHook", "EnableKeyboardHook"}) {
        EXPECT_NE(qkn.Bind<void (*)()>(name), nullptr) << name;
    }
}

TEST_F(HookLibraries, ClassifiesMessagesAsTheCoreDoes) {
    auto isKeyboard = qjn.Bind<IsKeyboardMsgFn>("IsKeyboardMsg");
    auto isMouse = qjn.Bind<IsMouseMsgFn>("IsMouseMsg");
    const StandardMessageClassifier core;
    // Several values come in pairs around an edge, such as 255 and 256 or 264 and 265, where an
    // error of one would show. The expected answer comes from the core classifier, so the test
    // holds the two to agreement and does not fix the ranges itself.
    for (uint32_t message :
         {0u, 255u, 256u, 260u, 264u, 265u, 511u, 512u, 517u, 521u, 522u, 1035u, 1053u}) {
        SCOPED_TRACE(message);
        // The export answers with a number and the core with a bool, so the number is reduced to
        // zero or not before they are compared.
        EXPECT_EQ(isKeyboard(message) != 0, core.IsKeyboardMsg(message));
        const HookEvent event{message, 0, 0, 0, 0, nullptr};
        EXPECT_EQ(isMouse(&event, 0) != 0, core.IsMouseMsg(EventMsg{message}));
    }
}

TEST_F(HookLibraries, PlaysKeysClickAndFileCopyIntoTheTarget) {
    Target target;
    ASSERT_NE(target.Window(), nullptr) << "tessaly_target did not show its window";
    RECT client{};
    ::GetClientRect(target.Window(), &client);
    // A client rectangle starts at 0,0, so half of right and bottom is its centre. Playback moves
    // the mouse in screen coordinates, hence the conversion: a 400 by 300 client area whose corner
    // is at 100,50 on the screen gives 200,150 and then 300,200.
    POINT middle{client.right / 2, client.bottom / 2};
    ::ClientToScreen(target.Window(), &middle);

    // The source is written through a temporary stream that closes at the end of its statement, so
    // the content is in the file before playback starts. Any older copy is deleted so that it
    // cannot satisfy the check at the end.
    const std::string source = TempPath("source.txt");
    const std::string copy = TempPath("copy.txt");
    { std::ofstream(source, std::ios::binary) << "copied by playback"; }
    ::DeleteFileA(copy.c_str());
    // Both payloads are named locals because the events below keep only the pointers from c_str().
    const std::string activate = "A(" + target.Title() + ")";
    const std::string fileIo = "(Copy)(" + source + ")(" + copy + ")";

    // Activation comes first so that the keys go to the target and not to whatever window was in
    // front. The click has no position of its own and lands where the mouse move left the cursor,
    // so the move must come before it.
    const std::vector<HookEvent> events = {
        Command(kCmdActivate, 0, 0, activate.c_str()),
        Mouse(kMouseMove, middle.x, middle.y),
        Key(kKeyDown, 'A'),
        Key(kKeyUp, 'A'),
        Key(kKeyDown, 'B'),
        Key(kKeyUp, 'B'),
        Command(kCmdDelay, 50, 0, nullptr),
        Command(kCmdMouseClick, 0, 2, "(2)"),
        Command(kCmdFileIo, 0, 0, fileIo.c_str()),
    };
    ASSERT_EQ(Play(events, -1), 1);
    ASSERT_TRUE(main.PumpUntilStopped());
    const std::vector<Posted> stopped = main.Only(MSG_PLAYBACK_STOPPED);
    ASSERT_EQ(stopped.size(), 1u);
    // Zero means that no command was handed back to the main window; a handed-back command puts
    // its kind here instead.
    EXPECT_EQ(stopped[0].wParam, 0u);

    const std::vector<Posted> positions = main.Only(MSG_MOUSE_POSITION);
    ASSERT_EQ(positions.size(), 1u);
    // wParam is unsigned, so the cast to LONG brings back the sign that a position on a monitor
    // left of or above the primary one has.
    EXPECT_EQ(static_cast<LONG>(positions[0].wParam), middle.x);
    EXPECT_EQ(static_cast<LONG>(positions[0].lParam), middle.y);
    EXPECT_TRUE(main.Only(MSG_PROGRESS).empty()) << "no progress window was given";
    // The playback asks for the input's desktop before its first event; this one never left.
    EXPECT_TRUE(main.Only(WM_CANCELJOURNAL).empty());

    // The stop message says that playback is over, not that the target has handled its input. The
    // button release is the last input sent, so once it is logged the earlier lines are there too.
    ASSERT_TRUE(target.WaitForLog("514 WM_LBUTTONUP")) << target.Log();
    // The expected lines use the screen position that was played, so the target has to log its
    // button events in screen coordinates and not relative to its window.
    const std::string at = std::to_string(middle.x) + "," + std::to_string(middle.y);
    EXPECT_EQ(InputLines(target.Log()),
              (std::vector<std::string>{"down 65", "up 65", "down 66", "up 66", "button 513 " + at,
                                        "button 514 " + at}))
        << target.Log();
    EXPECT_EQ(ReadFile(copy), "copied by playback");
    ::DeleteFileA(source.c_str());
    ::DeleteFileA(copy.c_str());
}

TEST_F(HookLibraries, ActivateLaunchesProgramsAndBringsWindowsForward) {
    Target earlier;
    ASSERT_NE(earlier.Window(), nullptr);
    const std::string log = TempPath("launched.log");
    const std::string title = "Tessaly Launched " + std::to_string(::GetCurrentProcessId());
    // The third group is the new program's argument list, with the same quoted log and title that
    // Target passes. The title lets the window be found afterwards.
    const std::string payload =
        "X(" + title + ")(" TESSALY_TARGET_PATH ")(\"" + log + "\" \"" + title + "\")()(1)";
    ASSERT_EQ(Play({Command(kCmdActivate, 0, 0, payload.c_str())}, -1), 1);
    ASSERT_TRUE(main.PumpUntilStopped());
    // This looks once and does not poll, so it holds the Activate command to its wait: playback
    // must not report its stop before the launched window exists.
    HWND launched = ::FindWindowA("TessalyTarget", title.c_str());
    ASSERT_NE(launched, nullptr) << "the program was not launched within its delay";
    EXPECT_TRUE(BecomesForeground(launched));

    // A part of the title is enough to find the window that was in front before.
    const std::string part = "A(" + earlier.Title().substr(5) + ")";
    ASSERT_EQ(Play({Command(kCmdActivate, 0, 0, part.c_str())}, -1), 1);
    ASSERT_TRUE(main.PumpUntilStopped());
    EXPECT_TRUE(BecomesForeground(earlier.Window()));

    DWORD processId = 0;
    ::GetWindowThreadProcessId(launched, &processId);
    // Playback started this process, so no Target closes it. The handle is opened before the close
    // is posted, because afterwards the process may be gone and its id no longer valid. Waiting on
    // it lets the process release its log before the file is deleted.
    HANDLE process = ::OpenProcess(SYNCHRONIZE, FALSE, processId);
    ::PostMessageA(launched, WM_CLOSE, 0, 0);
    if (process != nullptr) {
        ::WaitForSingleObject(process, 5000);
        ::CloseHandle(process);
    }
    ::DeleteFileA(log.c_str());
}

TEST_F(HookLibraries, HandsBackAtPauseAndResumesFromTheNextIndex) {
    // A stand-in progress window: the progress goes to the main window all the same.
    const std::vector<HookEvent> events = {
        Command(kCmdComment, 0, 0, "first"),        Command(kCmdDelay, 1, 0, nullptr),
        Command(kCmdPause, 0, 0, "(10)(20)(Wait)"), Command(kCmdDelay, 1, 0, nullptr),
        Command(kCmdComment, 0, 0, "last"),
    };
    ASSERT_EQ(Play(events, -1, main.Handle()), 1);
    ASSERT_TRUE(main.PumpUntilStopped());
    std::vector<Posted> stopped = main.Only(MSG_PLAYBACK_STOPPED);
    ASSERT_EQ(stopped.size(), 1u);
    EXPECT_EQ(stopped[0].wParam, static_cast<WPARAM>(kCmdPause));
    // The index is that of the command handed back, here the third event. The caller carries the
    // command out and resumes at the next index, 3.
    EXPECT_EQ(stopped[0].lParam, 2);

    // PumpUntil checks the kept messages from the first one on, so without this the stop of the
    // first run would end the second wait at once, and its progress would mix with the new values.
    main.Forget();
    ASSERT_EQ(Play(events, 3, main.Handle()), 1);
    ASSERT_TRUE(main.PumpUntilStopped());
    stopped = main.Only(MSG_PLAYBACK_STOPPED);
    ASSERT_EQ(stopped.size(), 1u);
    EXPECT_EQ(stopped[0].wParam, 0u);
    std::vector<WPARAM> progress;
    for (const Posted& p : main.Only(MSG_PROGRESS)) {
        progress.push_back(p.wParam);
    }
    // Progress is a percentage of the whole list, not of the part played after resuming: index 3
    // is the fourth of five events, 4 * 100 / 5 = 80, and index 4 gives 100.
    EXPECT_EQ(progress, (std::vector<WPARAM>{80, 100}));
}

TEST_F(HookLibraries, EveryHandedBackKindStopsWithItsIndex) {
    for (uint32_t kind : {kCmdPause, kCmdEnterData, kCmdReboot, kCmdEmail, kCmdGetEmail}) {
        SCOPED_TRACE(kind);
        main.Forget();
        // The comment event in front puts the tested command at index 1, so a stop that merely
        // reported a zero index would fail.
        const std::vector<HookEvent> events = {Command(kCmdComment, 0, 0, "x"),
                                               Command(kind, 0, 0, "()")};
        ASSERT_EQ(Play(events, -1), 1);
        ASSERT_TRUE(main.PumpUntilStopped());
        const std::vector<Posted> stopped = main.Only(MSG_PLAYBACK_STOPPED);
        ASSERT_EQ(stopped.size(), 1u);
        EXPECT_EQ(stopped[0].wParam, kind);
        EXPECT_EQ(stopped[0].lParam, 1);
    }
}

TEST_F(HookLibraries, UnhookEndsALongDelayAndStillReportsTheStop) {
    // Ten minutes: longer than the test's time limit, so only the unhook can end it in time.
    const std::vector<HookEvent> events = {Command(kCmdDelay, 600000, 0, nullptr)};
    ASSERT_EQ(Play(events, -1), 1);
    // The refused call must leave the running playback alone and post no stop of its own; the
    // count of exactly one stop below depends on both.
    EXPECT_EQ(Play(events, -1), 0) << "a second playback must wait for the first";
    qjn.Bind<UnhookPlaybackHookFn>("UnhookPlaybackHook")();
    ASSERT_TRUE(main.PumpUntilStopped());
    const std::vector<Posted> stopped = main.Only(MSG_PLAYBACK_STOPPED);
    ASSERT_EQ(stopped.size(), 1u);
    // A playback cut short reports zero just as one that ran to its end does, since a delay is not
    // handed back.
    EXPECT_EQ(stopped[0].wParam, 0u);
}

TEST_F(HookLibraries, RecordsTheUsersInputButNotItsOwn) {
    RecordedList recorded;
    // The sink carries bare pointers to the list and to the functions that fill and clear it, so
    // the list has to stay in place for as long as recording can append.
    const HookEventSink sink{&recorded, &AppendRecord, &ClearRecords};
    ASSERT_EQ(qjn.Bind<InstallRecordHookFn>("InstallRecordHook")(main.Handle(), &sink, 1, 1), 1);

    // Ours first: a key sent by PostVKey and a key and a mouse move played back.
    auto postVKey = qjn.Bind<PostVKeyFn>("PostVKey");
    postVKey('D', 0);
    postVKey('D', 1);
    ASSERT_EQ(Play({Key(kKeyDown, 'E'), Key(kKeyUp, 'E'), Mouse(kMouseMove, 5, 5)}, -1), 1);
    ASSERT_TRUE(main.PumpUntilStopped());

    // Then the user's: a key, and a mouse move to a known place.
    INPUT move{};
    move.type = INPUT_MOUSE;
    // Absolute mouse input runs from 0 to 65535 across the whole virtual desk, so 32768 is about
    // its middle. The exact pixel depends on the monitors, which is why the check below asks for
    // the cursor position and does not compute it.
    move.mi.dx = 32768;
    move.mi.dy = 32768;
    move.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_VIRTUALDESK;
    SendInputs({KeyInput('C', false), KeyInput('C', true), move});
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (std::chrono::steady_clock::now() < deadline) {
        const std::vector<HookEvent> sofar = recorded.Copy();
        // The move was sent last, so the wait needs both the release of C and a move as the newest
        // record. Copy takes the list's lock because records may still be arriving.
        if (HasKey(sofar, kKeyUp, 'C') && !sofar.empty() && sofar.back().message == kMouseMove) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // The checks below read the list without its lock, so recording has to be over before they
    // start.
    qjn.Bind<UnhookRecordHookFn>("UnhookRecordHook")();
    const std::vector<HookEvent>& records = recorded.events;

    EXPECT_TRUE(HasKey(records, kKeyDown, 'C'));
    EXPECT_TRUE(HasKey(records, kKeyUp, 'C'));
    EXPECT_FALSE(HasKey(records, kKeyDown, 'D'));
    EXPECT_FALSE(HasKey(records, kKeyDown, 'E'));
    EXPECT_FALSE(HasKey(records, kKeyUp, 'E'));
    ASSERT_FALSE(records.empty());
    const HookEvent& last = records.back();
    EXPECT_EQ(last.message, kMouseMove);
    POINT cursor{};
    ::GetCursorPos(&cursor);
    EXPECT_EQ(last.paramL, cursor.x);
    EXPECT_EQ(last.paramH, cursor.y);
    for (const HookEvent& record : records) {
        // For a mouse record paramL is x, and the played move went to 5,5. A record of C cannot
        // match by chance, since its low byte is 67.
        EXPECT_NE(record.paramL, 5) << "the played mouse move was recorded";
        // Playback at recorded speed takes its gaps from these times, and GapBefore gives no gap
        // at all when either time is zero.
        EXPECT_NE(record.time, 0u);
    }

    // Clearing goes through the sink that is passed in, so it is expected to work with no
    // recording in progress.
    qjn.Bind<FlushEventListFn>("FlushEventList")(&sink);
    EXPECT_TRUE(recorded.events.empty());
}

TEST_F(HookLibraries, RecordsOnlyTheChosenKinds) {
    RecordedList recorded;
    const HookEventSink sink{&recorded, &AppendRecord, &ClearRecords};
    auto install = qjn.Bind<InstallRecordHookFn>("InstallRecordHook");
    // The last two arguments choose keys and mouse, in that order. Choosing neither is refused
    // with 0, since there would be nothing to record.
    EXPECT_EQ(install(main.Handle(), &sink, 0, 0), 0);
    ASSERT_EQ(install(main.Handle(), &sink, 1, 0), 1);
    INPUT move{};
    move.type = INPUT_MOUSE;
    move.mi.dx = 100;
    move.mi.dwFlags = MOUSEEVENTF_MOVE;
    // A character typed as itself (Unicode input) is recorded as that character.
    INPUT typed{};
    typed.type = INPUT_KEYBOARD;
    typed.ki.wScan = 0x00E9;
    typed.ki.dwFlags = KEYEVENTF_UNICODE;
    // The mouse move goes first and the K key last. When the release of K has been recorded, the
    // move and the typed character have had their turn, so a missing move means it was left out
    // and not merely late.
    SendInputs({move, typed, KeyInput('K', false), KeyInput('K', true)});
    WaitForRecordedKey(recorded, kKeyUp, 'K');
    qjn.Bind<UnhookRecordHookFn>("UnhookRecordHook")();
    const std::vector<HookEvent>& records = recorded.events;
    EXPECT_TRUE(HasKey(records, kKeyUp, 'K'));
    // The character travels in paramH while paramL holds only the packet key. KeyEventInput
    // expects this same form when it types the character again.
    EXPECT_TRUE(std::ranges::any_of(records, [](const HookEvent& record) {
        return record.message == kKeyDown && record.paramL == kPacketKey && record.paramH == 0xE9;
    }));
    // The bounds are those of the keyboard messages, so the mouse move sent above would fail here
    // as 512, had it been recorded.
    for (const HookEvent& record : records) {
        EXPECT_TRUE(record.message >= 256 && record.message <= 264) << record.message;
    }
}

TEST_F(HookLibraries, KeyReportsPressesAndReleasesWhileEnabled) {
    ASSERT_EQ(qkn.Bind<InstallKeyboardHookFn>("InstallKeyboardHook")(main.Handle()), 1);
    auto enable = qkn.Bind<EnableKeyboardHookFn>("EnableKeyboardHook");
    // Builds a test for the report of one key's release: bit 31 of lParam is set for a release and
    // clear for a press.
    auto lastRelease = [](WPARAM key) {
        return [key](const Posted& p) {
            return p.message == MSG_KEY_REPORT && p.wParam == key && (p.lParam & 0x80000000) != 0;
        };
    };
    // The left Shift is reported as Shift, the key the typed sequences know.
    SendInputs({KeyInput(VK_LSHIFT, false), KeyInput('Q', false), KeyInput('Q', true),
                KeyInput(VK_LSHIFT, true), KeyInput('W', false, kTessalyInputMarker),
                KeyInput('W', true, kTessalyInputMarker)});
    // The release of Q is awaited before reports are switched off, so that its own report is not
    // lost. The W keys in the same batch carry the program's input marker and must be missing from
    // the reports.
    const bool reportedQ = main.PumpUntil(lastRelease('Q'));
    enable(0);
    SendInputs({KeyInput('R', false), KeyInput('R', true)});
    enable(1);
    SendInputs({KeyInput('S', false), KeyInput('S', true)});
    // S shows that reports come back after being off. Posted messages arrive in order, so once the
    // release of S is here, any report of R would be here as well.
    const bool reportedS = main.PumpUntil(lastRelease('S'));
    qkn.Bind<UnhookKeyboardHookFn>("UnhookKeyboardHook")();
    ASSERT_TRUE(reportedQ);
    ASSERT_TRUE(reportedS);

    std::vector<std::string> reports;
    for (const Posted& p : main.Only(MSG_KEY_REPORT)) {
        // Only exactly 0x80000000 or 0 is accepted; extra bits, such as a scan code, turn the line
        // into " other" and fail the comparison. The cast to 32 bits makes it irrelevant whether a
        // 64-bit lParam was sign-extended.
        reports.push_back(std::string(1, static_cast<char>(p.wParam)) +
                          (static_cast<uint32_t>(p.lParam) == 0x80000000u ? " up"
                           : p.lParam == 0                                ? " down"
                                                                          : " other"));
    }
    // VK_SHIFT has no printable character, so its report line is built from the code. Had the left
    // Shift kept its own code, VK_LSHIFT, the comparison would fail.
    const std::string shift(1, static_cast<char>(VK_SHIFT));
    EXPECT_EQ(reports, (std::vector<std::string>{shift + " down", "Q down", "Q up", shift + " up",
                                                 "S down", "S up"}));
}

} // namespace
} // namespace tessaly
