// Recording and playback when the user's input is taken away from them (Ctrl+Alt+Del, the lock
// screen, a secure prompt, or hooks that cannot be set again). No test can switch desktops or
// make Windows drop a hook, so stand-ins for the desktop check and for setting a hook do it.
#include "hook_test_support.h"
#include "hooks/HookThread.h"
#include "hooks/qjn/Player.h"
#include "hooks/qjn/Recorder.h"
#include "language/EventRecord.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <vector>

namespace tessaly {
namespace {

using namespace hooktest;
using namespace std::chrono_literals;

// What the stand-ins answer; read on the library's threads.
struct StandIns {
    std::atomic<bool> inputStays{true};
    std::atomic<bool> refuseHooks{false};
    std::atomic<int> asked{0};

    HookWatch Watch() {
        HookWatch watch{20, 200};
        watch.inputOnDesktopOf = [this](DWORD) {
            ++asked;
            return inputStays.load();
        };
        watch.setHook = [this](int kind, HOOKPROC procedure) -> HHOOK {
            return refuseHooks ? nullptr : SetLowLevelHook(kind, procedure);
        };
        return watch;
    }

    // Pumps the window's messages until the desktop has been asked about `times` times.
    bool PumpUntilAsked(MainWindowStandIn& window, int times) {
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
        while (asked < times && std::chrono::steady_clock::now() < deadline) {
            window.PumpFor(20ms);
        }
        return asked >= times;
    }
};

// The program's list, whose append can hold the hook thread up as a busy system would.
struct StallingList {
    RecordedList recorded;
    std::atomic<DWORD> stallMs{0};
};

void AppendAndStall(void* list, const HookEvent* event) {
    auto* stalling = static_cast<StallingList*>(list);
    AppendRecord(&stalling->recorded, event);
    ::Sleep(stalling->stallMs.exchange(0));
}

void ClearStallingList(void* list) {
    ClearRecords(&static_cast<StallingList*>(list)->recorded);
}

// Ends the recording before the list and the stand-ins it uses go.
struct RecordingGuard {
    ~RecordingGuard() { qjn::StopRecording(); }
};

bool IsCancel(const Posted& posted) {
    return posted.message == WM_CANCELJOURNAL;
}

TEST(RecordingInterrupted, TellsTheOwnerOnceAndKeepsRecording) {
    const struct {
        const char* name;
        bool refuseHooks; // otherwise the input goes to another desktop
    } causes[] = {{"the input goes to another desktop", false},
                  {"dropped hooks cannot be set again", true}};
    for (const auto& cause : causes) {
        SCOPED_TRACE(cause.name);
        MainWindowStandIn owner;
        StallingList list;
        StandIns standIns;
        const HookEventSink sink{&list, &AppendAndStall, &ClearStallingList};
        RecordingGuard guard;
        ASSERT_TRUE(qjn::StartRecording(owner.Handle(), sink, true, false, standIns.Watch()));

        SendInputs({KeyInput('C', false), KeyInput('C', true)});
        ASSERT_TRUE(WaitForRecordedKey(list.recorded, kKeyUp, 'C'));
        EXPECT_TRUE(standIns.PumpUntilAsked(owner, 3)) << "the desktop is not watched";
        EXPECT_TRUE(owner.Only(WM_CANCELJOURNAL).empty()) << "told while the input stayed";

        if (cause.refuseHooks) {
            standIns.refuseHooks = true;
            list.stallMs = 700; // late enough for the watchdog to set the hooks again
            SendInputs({KeyInput('D', false), KeyInput('D', true)});
        } else {
            standIns.inputStays = false;
        }
        ASSERT_TRUE(owner.PumpUntil(&IsCancel));
        owner.PumpFor(200ms);

        // The program decides when the recording ends; until then it goes on.
        SendInputs({KeyInput('V', false), KeyInput('V', true)});
        EXPECT_TRUE(WaitForRecordedKey(list.recorded, kKeyUp, 'V'));
        qjn::StopRecording();

        const std::vector<Posted> cancels = owner.Only(WM_CANCELJOURNAL);
        ASSERT_EQ(cancels.size(), 1u);
        EXPECT_EQ(cancels[0].wParam, 0u);
        EXPECT_EQ(cancels[0].lParam, 0);
        const std::vector<HookEvent> records = list.recorded.Copy();
        EXPECT_TRUE(HasKey(records, kKeyDown, 'C')) << "lost what was recorded before";
        EXPECT_TRUE(HasKey(records, kKeyUp, 'C')) << "lost what was recorded before";
    }
}

TEST(PlaybackInterrupted, TellsTheMainWindowAndEndsWithoutSendingMore) {
    const struct {
        const char* name;
        bool takenAtStart; // otherwise during the long delay after the first move
        size_t movesPlayed;
    } cases[] = {{"taken before the first event", true, 0}, {"taken during a delay", false, 1}};
    const std::vector<HookEvent> events = {
        {kMouseMove, 5, 5, 0, 0, nullptr},
        {kCmdDelay, 600000, 0, 0, 0, nullptr}, // longer than the test may take
        {kMouseMove, 7, 7, 0, 0, nullptr},
    };
    const HookMacro macro{events.data(), static_cast<uint32_t>(events.size()), 11};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MainWindowStandIn main;
        StandIns standIns;
        standIns.inputStays = !c.takenAtStart;
        qjn::Player player(standIns.Watch());
        ASSERT_TRUE(player.Start(main.Handle(), macro, -1, nullptr));
        if (!c.takenAtStart) {
            EXPECT_TRUE(standIns.PumpUntilAsked(main, 3))
                << "the desktop is not watched during a delay";
            EXPECT_TRUE(main.Only(WM_CANCELJOURNAL).empty()) << "told while the input stayed";
            EXPECT_TRUE(main.Only(MSG_PLAYBACK_STOPPED).empty());
            standIns.inputStays = false;
        }
        ASSERT_TRUE(main.PumpUntilStopped()) << "the playback went on";
        main.PumpFor(100ms);

        // The cancellation comes first, then the one end of the playback, as if unhooked.
        std::vector<UINT> order;
        for (const Posted& posted : main.Received()) {
            if (posted.message == WM_CANCELJOURNAL || posted.message == MSG_PLAYBACK_STOPPED) {
                order.push_back(posted.message);
                EXPECT_EQ(posted.wParam, 0u);
                EXPECT_EQ(posted.lParam, 0);
            }
        }
        EXPECT_EQ(order, (std::vector<UINT>{WM_CANCELJOURNAL, MSG_PLAYBACK_STOPPED}));
        EXPECT_EQ(main.Only(MSG_MOUSE_POSITION).size(), c.movesPlayed);
    }
}

} // namespace
} // namespace tessaly
