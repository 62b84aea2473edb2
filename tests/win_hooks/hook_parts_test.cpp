// The parts of playback and recording that decide what is sent or stored, without the system.
#include "hooks/qjn/Commands.h"
#include "hooks/qjn/Input.h"
#include "hooks/qjn/Pacing.h"
#include "hooks/qjn/Recorder.h"

#include "language/EventRecord.h"
#include "system/HandlesWin32.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessaly::qjn {
namespace {

TEST(GapBefore, RecordedTimesAndFixedSpeeds) {
    struct Case {
        uint32_t speed, previous, time, gap;
    };
    // Speed 0 follows the recorded times, 1250 - 1000 = 250, but gives 0 when either time is
    // missing or the clock ran backwards, where 10 - 5000 would wrap to a huge unsigned wait.
    // Other speeds ignore the times: 1 gives 200, 6 gives 50, 10 gives 2, and from 11 on there is
    // no gap.
    const Case cases[] = {
        {0, 1000, 1250, 250}, {0, 0, 1250, 0},      {0, 1000, 0, 0},
        {0, 5000, 10, 0},     {1, 1000, 1250, 200}, {6, 0, 0, 50},
        {10, 0, 0, 2},        {11, 1000, 9000, 0},  {40, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "speed " << c.speed << " times " << c.previous << ".." << c.time);
        EXPECT_EQ(GapBefore(c.speed, c.previous, c.time), c.gap);
    }
}

TEST(KeyInput, CarriesScanCodeAndExtendedFlag) {
    struct Case {
        UINT key;
        bool release;
        int32_t hint;
        bool extended;
    };
    // Delete and the arrow keys are extended by their key code alone. VK_CONTROL stands for both
    // Ctrl keys, so only bit 24 of the hint, the extended bit of a recorded key, can tell the
    // right one from the left.
    const Case cases[] = {
        {'A', false, 0, false},
        {'A', true, 0, false},
        {VK_DELETE, false, 0, true},
        {VK_LEFT, true, 0, true},
        {VK_CONTROL, false, 1 << 24, true}, // right Ctrl as recorded
        {VK_CONTROL, false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << c.key << " release " << c.release);
        const INPUT input = KeyInput(c.key, ScanCodeOf(c.key), c.release, c.hint);
        EXPECT_EQ(input.type, static_cast<DWORD>(INPUT_KEYBOARD));
        EXPECT_EQ(input.ki.wVk, c.key);
        // The expected scan code is asked of the system directly, so ScanCodeOf is checked as well
        // and not just passed through.
        EXPECT_EQ(input.ki.wScan, ::MapVirtualKeyA(c.key, MAPVK_VK_TO_VSC));
        EXPECT_NE(input.ki.wScan, 0);
        EXPECT_EQ((input.ki.dwFlags & KEYEVENTF_EXTENDEDKEY) != 0, c.extended);
        EXPECT_EQ((input.ki.dwFlags & KEYEVENTF_KEYUP) != 0, c.release);
    }
}

// The packet key carries a character, typed as itself; any other key goes as that key.
TEST(KeyEventInput, ThePacketKeyTypesItsCharacter) {
    // Windows takes a Unicode character from wScan and wants wVk to be zero. The flags are
    // compared whole, so an added extended flag would fail; the release needs the same character
    // plus KEYEVENTF_KEYUP.
    for (const bool release : {false, true}) {
        const INPUT typed = KeyEventInput(kPacketKey, 0x20AC, 0, release);
        EXPECT_EQ(typed.type, static_cast<DWORD>(INPUT_KEYBOARD));
        EXPECT_EQ(typed.ki.wVk, 0);
        EXPECT_EQ(typed.ki.wScan, 0x20AC);
        EXPECT_EQ(typed.ki.dwFlags,
                  static_cast<DWORD>(KEYEVENTF_UNICODE | (release ? KEYEVENTF_KEYUP : 0)));
    }
    const INPUT key = KeyEventInput(VK_DELETE, 0, ScanCodeOf(VK_DELETE), true);
    EXPECT_EQ(key.ki.wVk, VK_DELETE);
    EXPECT_EQ(key.ki.dwFlags, static_cast<DWORD>(KEYEVENTF_EXTENDEDKEY | KEYEVENTF_KEYUP));
}

TEST(ExtendedHint, OnlyRecordedKeysCarryOne) {
    const struct {
        int32_t paramL;
        int32_t paramH;
        int32_t hint;
    } cases[] = {
        {VK_MENU | 0x38 << 8, 0x21380001, 0x21380001}, // right Alt as recorded: bit 24 set
        {VK_MENU, kAltDownParamH, 0},                  // compiled Alt down
        {'A', 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.paramL);
        // A recorded key has its scan code above the low byte of paramL, and only then is paramH
        // passed on as the hint. The compiled Alt has a bare VK_MENU, so its paramH means
        // something else and must not be read as key flags.
        EXPECT_EQ(ExtendedHint(c.paramL, c.paramH), c.hint);
    }
}

TEST(MouseInput, NormalisesOverTheVirtualDesk) {
    // Two monitors side by side, the left one at negative coordinates.
    const VirtualDesk desk{-1024, 0, 2048, 769};
    struct Case {
        int x, y;
        LONG dx, dy;
    };
    // Each result is the offset from the corner times 65535 over the size less one, rounded to
    // nearest. For x = 0 that is 1024 * 65535 / 2047 = 32783.5 and a little more, so 32784; for y
    // = 384 it is 32767.5, so 32768. Dividing by the size less one lets the last pixel reach
    // 65535.
    const Case cases[] = {{-1024, 0, 0, 0}, {1023, 768, 65535, 65535}, {0, 384, 32784, 32768}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        const INPUT input = MouseInput(desk, c.x, c.y, WM_LBUTTONDOWN);
        EXPECT_EQ(input.mi.dx, c.dx);
        EXPECT_EQ(input.mi.dy, c.dy);
        // A button event also moves, so the press lands on its own point wherever the cursor was.
        // A plain move, checked after the loop, carries no button flag.
        EXPECT_EQ(input.mi.dwFlags,
                  static_cast<DWORD>(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE |
                                     MOUSEEVENTF_VIRTUALDESK | MOUSEEVENTF_LEFTDOWN));
    }
    EXPECT_EQ(
        MouseInput(desk, 0, 0, WM_MOUSEMOVE).mi.dwFlags,
        static_cast<DWORD>(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_VIRTUALDESK));
}

TEST(ClickInputs, ButtonSequenceOfEachClickCode) {
    auto flags = [](int code) {
        std::vector<DWORD> result;
        for (const INPUT& input : ClickInputs(code)) {
            EXPECT_EQ(input.type, static_cast<DWORD>(INPUT_MOUSE));
            EXPECT_EQ(input.mi.dwFlags & MOUSEEVENTF_MOVE, 0u); // at the current position
            result.push_back(input.mi.dwFlags);
        }
        return result;
    };
    const DWORD down = MOUSEEVENTF_LEFTDOWN;
    const DWORD up = MOUSEEVENTF_LEFTUP;
    // Code 1 is a double click, made of two full left clicks; 2 is a single left click and 3 a
    // right click. The codes on either side, 0 and 4, give no input at all instead of falling back
    // to some click.
    EXPECT_EQ(flags(1), (std::vector<DWORD>{down, up, down, up}));
    EXPECT_EQ(flags(2), (std::vector<DWORD>{down, up}));
    EXPECT_EQ(flags(3), (std::vector<DWORD>{MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP}));
    EXPECT_TRUE(flags(0).empty());
    EXPECT_TRUE(flags(4).empty());
}

TEST(KeyRecord, JournalFormOfLowLevelKeys) {
    KBDLLHOOKSTRUCT rightCtrlUp{VK_RCONTROL, 0x1D, LLKHF_EXTENDED | LLKHF_UP, 777, 0};
    const HookEvent up = KeyRecord(WM_KEYUP, rightCtrlUp, 42);
    EXPECT_EQ(up.message, static_cast<uint32_t>(WM_KEYUP));
    // The right Ctrl is folded into plain VK_CONTROL, with the scan code in the next byte: 0x11 |
    // 0x1D00 = 0x1D11. Which side it was survives only in the extended bit of paramH.
    EXPECT_EQ(up.paramL, VK_CONTROL | 0x1D << 8);
    // Laid out like the lParam of a key message: 0x80000000 for the release, 0x40000000 for the
    // key having been down, 0x01000000 for extended, 0x1D in the scan code byte and a repeat count
    // of 1.
    EXPECT_EQ(static_cast<uint32_t>(up.paramH), 0xC11D0001u);
    EXPECT_EQ(up.time, 777u);
    EXPECT_EQ(up.hwnd, 42u);
    EXPECT_EQ(up.payload, nullptr);

    KBDLLHOOKSTRUCT altA{'A', 0x1E, LLKHF_ALTDOWN, 5, 0};
    const HookEvent down = KeyRecord(WM_SYSKEYDOWN, altA, 0);
    EXPECT_EQ(down.paramL & 0xFF, 'A');
    // 0x20000000 says that Alt was held and 0x1E is the scan code of A. The two top bits stay
    // clear because this is a press.
    EXPECT_EQ(down.paramH, 0x201E0001);

    // Unicode input keeps its character, as the packet key that playback types.
    KBDLLHOOKSTRUCT typed{VK_PACKET, 0x00E9, 0, 9, 0};
    const HookEvent character = KeyRecord(WM_KEYDOWN, typed, 0);
    // paramL is compared whole: the scan code field holds a character here, so it must not be put
    // above the key as for other keys.
    EXPECT_EQ(character.paramL, kPacketKey);
    EXPECT_EQ(character.paramH, 0xE9);
}

} // namespace
} // namespace tessaly::qjn

namespace tessaly::qjn {
namespace {

std::string TempFolder() {
    char folder[MAX_PATH] = {};
    ::GetTempPathA(MAX_PATH, folder);
    return folder;
}

bool Exists(const std::string& path) {
    return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// CREATE_ALWAYS replaces a file left by an earlier run. The file is opened without sharing, so it
// must be closed before a command can open it.
void WriteFile(const std::string& path, const std::string& text) {
    HANDLE file = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    ::WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    ::CloseHandle(file);
}

// Stands in for the wait that commands are given. True says that the wait was not cut short, so
// the command carries on without the test having to sleep.
bool NoWait(uint32_t) {
    return true;
}

TEST(FileIoCommand, CopiesRenamesAndDeletes) {
    const std::string base =
        TempFolder() + "tessaly_fileio_" + std::to_string(::GetCurrentProcessId()) + "_";
    const std::string first = base + "first.txt";
    const std::string copy = base + "copy.txt";
    // The name is kept apart from its folder because the command gets it bare, while the check
    // needs the full path where the file should appear.
    const std::string renamedName =
        "tessaly_fileio_" + std::to_string(::GetCurrentProcessId()) + "_renamed.txt";
    const std::string renamed = TempFolder() + renamedName;
    WriteFile(first, "content");

    ASSERT_TRUE(PerformCommand(kCmdFileIo, 0, 0, "(Copy)(" + first + ")(" + copy + ")", NoWait));
    EXPECT_TRUE(Exists(first));
    EXPECT_TRUE(Exists(copy));

    // A new name without a folder stays beside the file it renames.
    ASSERT_TRUE(
        PerformCommand(kCmdFileIo, 0, 0, "(Rename)(" + copy + ")(" + renamedName + ")", NoWait));
    EXPECT_FALSE(Exists(copy));
    EXPECT_TRUE(Exists(renamed));

    ASSERT_TRUE(PerformCommand(kCmdFileIo, 0, 0, "(Delete)(" + renamed + ")", NoWait));
    EXPECT_FALSE(Exists(renamed));

    // An unknown operation touches nothing.
    ASSERT_TRUE(PerformCommand(kCmdFileIo, 0, 0, "(Shred)(" + first + ")", NoWait));
    EXPECT_TRUE(Exists(first));
    ::DeleteFileA(first.c_str());
}

TEST(DelayCommand, WaitsItsMillisecondsAndStopsWhenTheWaitIsCut) {
    std::vector<uint32_t> waits;
    auto record = [&waits](uint32_t ms) {
        waits.push_back(ms);
        // Pretends that a wait of a second or more is cut short, so the 5000 ms delay must pass
        // that on as false, which tells the caller to stop.
        return ms < 1000;
    };
    EXPECT_TRUE(PerformCommand(kCmdDelay, 250, 0, "", record));
    EXPECT_TRUE(PerformCommand(kCmdDelay, -5, 0, "", record));
    EXPECT_FALSE(PerformCommand(kCmdDelay, 5000, 0, "", record));
    // The negative delay becomes a wait of 0; converted straight to unsigned, -5 would last for
    // weeks.
    EXPECT_EQ(waits, (std::vector<uint32_t>{250, 0, 5000}));
}

// The Activate command finds its window as the program does: a window of the development
// environment is never the one brought forward.
TEST(ActivateCommand, PassesOverTheDevelopmentEnvironment) {
    const std::string plan = "Plan " + std::to_string(::GetCurrentProcessId());
    const auto window = [](const std::string& title) {
        return UniqueWindow(::CreateWindowExA(0, "STATIC", title.c_str(), WS_POPUP | WS_VISIBLE, 10,
                                              10, 200, 100, nullptr, nullptr, nullptr, nullptr));
    };
    // This title contains the plan text but not the " -" that the commands search for, so the
    // window cannot match and only serves as the one that should stay in front.
    const UniqueWindow front = window("Front " + plan);
    const UniqueWindow studio = window(plan + " - Microsoft Developer Studio");
    ::SetForegroundWindow(front.get());
    ASSERT_TRUE(PerformCommand(kCmdActivate, 0, 0, "A(" + plan + " -)", NoWait));
    // Only the development environment's window fits the text so far. It is passed over, the front
    // window stays, and the command still returns true, so finding no window does not stop
    // playback.
    EXPECT_EQ(::GetForegroundWindow(), front.get());

    // Now a second window fits. The studio window is then raised above it without being activated,
    // so a search from the top meets the studio first and has to go on to Notepad.
    const UniqueWindow notepad = window(plan + " - Notepad");
    ::SetWindowPos(studio.get(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ASSERT_TRUE(PerformCommand(kCmdActivate, 0, 0, "A(" + plan + " -)", NoWait));
    EXPECT_EQ(::GetForegroundWindow(), notepad.get());
}

} // namespace
} // namespace tessaly::qjn
