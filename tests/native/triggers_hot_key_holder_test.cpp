// The main window's hot keys against a window system that refuses a key registered already, by
// another program or by this one: a refused key asked for again until it is held or given up.
#include "triggers/HotKeyHolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace tessaly {
namespace {

constexpr unsigned kAlt = 1;
constexpr unsigned kCtrl = 2;
constexpr unsigned kShift = 4;
constexpr unsigned kF5 = 0x74;
constexpr unsigned kF6 = 0x75;
constexpr unsigned kF7 = 0x76;
constexpr unsigned kF11 = 0x7A;

constexpr PlatformHotKey kCtrlF5{kCtrl, kF5};
constexpr PlatformHotKey kCtrlF6{kCtrl, kF6};
constexpr PlatformHotKey kCtrlF7{kCtrl, kF7};
constexpr PlatformHotKey kAltX{kAlt, 'X'};

class FakeWindowSystem : public HotKeyPlatform {
  public:
    bool Register(int id, PlatformHotKey key) override {
        ++asks[id];
        const bool taken = std::ranges::find(othersHold, key) != othersHold.end() ||
                           std::ranges::any_of(registered, [&](const auto& entry) {
                               return entry.first == id || entry.second == key;
                           });
        if (taken) {
            return false;
        }
        registered[id] = key;
        return true;
    }
    void Unregister(int id) override { registered.erase(id); }

    // Keys another program holds.
    std::vector<PlatformHotKey> othersHold;
    // This program's keys by their ids.
    std::map<int, PlatformHotKey> registered;
    // How often each id was asked for.
    std::map<int, int> asks;
};

class HotKeyHolding : public ::testing::Test {
  protected:
    // Ticks until just before the refused keys would be given up, each tick giving up nothing.
    void TickUntilTheLastRetry() {
        for (int tick = 1; tick < HotKeyHolder::kRetries; ++tick) {
            EXPECT_EQ(holder_.Tick(), std::vector<std::string>()) << "tick " << tick;
        }
    }

    KeyVocabulary vocabulary_{UsKeyNames()};
    FakeWindowSystem system_;
    HotKeyHolder holder_{system_, vocabulary_};
};

TEST_F(HotKeyHolding, ARefusedKeyIsHeldAtTheTickAfterItsHolderLetsItGo) {
    system_.othersHold = {kCtrlF5};
    holder_.Hold(0, "Ctrl + F5");
    EXPECT_TRUE(holder_.Waiting());
    EXPECT_EQ(holder_.Tick(), std::vector<std::string>());
    EXPECT_FALSE(holder_.Holds(kCtrlF5));

    system_.othersHold.clear();
    EXPECT_EQ(holder_.Tick(), std::vector<std::string>());
    EXPECT_EQ(system_.registered, (std::map<int, PlatformHotKey>{{0, kCtrlF5}}));
    EXPECT_TRUE(holder_.Holds(kCtrlF5));
    EXPECT_FALSE(holder_.Waiting());
    // A held key is not asked for again.
    holder_.Tick();
    EXPECT_EQ(system_.asks[0], 3);
}

TEST_F(HotKeyHolding, KeysStillRefusedAtTheLastRetryAreGivenUpOnceInTheirOrder) {
    system_.othersHold = {kCtrlF5, kAltX};
    holder_.Hold(0, "Ctrl + F5");
    holder_.Hold(1, "Ctrl + F6");
    holder_.Hold(kActivationHotKeyId, "Alt + X");
    TickUntilTheLastRetry();
    EXPECT_TRUE(holder_.Waiting());

    EXPECT_EQ(holder_.Tick(), (std::vector<std::string>{"Ctrl + F5", "Alt + X"}));
    EXPECT_FALSE(holder_.Waiting());
    system_.othersHold.clear();
    EXPECT_EQ(holder_.Tick(), std::vector<std::string>());
    EXPECT_EQ(system_.asks[0], 1 + HotKeyHolder::kRetries);
    EXPECT_EQ(system_.registered, (std::map<int, PlatformHotKey>{{1, kCtrlF6}}));
}

// The system takes a key once; the macros that share it start through the one that holds it.
TEST_F(HotKeyHolding, AKeySharedWithAnotherIdIsNeitherRefusedNorAskedForAgain) {
    holder_.Hold(0, "Ctrl + F5");
    holder_.Hold(1, "Ctrl + F5");
    EXPECT_FALSE(holder_.Waiting());
    EXPECT_EQ(system_.asks[1], 0);
    EXPECT_EQ(system_.registered, (std::map<int, PlatformHotKey>{{0, kCtrlF5}}));

    // Shared with an id that still waits for it: the key is given up once, not per id.
    system_.othersHold = {kCtrlF7};
    holder_.Hold(2, "Ctrl + F7");
    holder_.Hold(3, "Ctrl + F7");
    TickUntilTheLastRetry();
    EXPECT_EQ(holder_.Tick(), std::vector<std::string>{"Ctrl + F7"});
    EXPECT_EQ(system_.asks[3], 0);
}

TEST_F(HotKeyHolding, ReleasingAnIdLetsItsKeyGoAndDropsItsRetry) {
    system_.othersHold = {kCtrlF5};
    holder_.Hold(0, "Ctrl + F5");
    holder_.Hold(1, "Ctrl + F6");
    holder_.Release(0);
    holder_.Release(1);
    EXPECT_FALSE(holder_.Waiting());
    EXPECT_TRUE(system_.registered.empty());

    system_.othersHold.clear();
    for (int tick = 0; tick < HotKeyHolder::kRetries; ++tick) {
        EXPECT_EQ(holder_.Tick(), std::vector<std::string>());
    }
    EXPECT_EQ(system_.asks[0], 1);
    EXPECT_TRUE(system_.registered.empty());
}

// Holding an id again replaces its key, as the Preferences do with the stop key.
TEST_F(HotKeyHolding, HoldingAnIdAgainLetsItsOldKeyGo) {
    holder_.Hold(kStopHotKeyId, "Ctrl + F11");
    holder_.Hold(kStopHotKeyId, "Ctrl + F7");
    EXPECT_EQ(system_.registered, (std::map<int, PlatformHotKey>{{kStopHotKeyId, kCtrlF7}}));
    EXPECT_FALSE(holder_.Holds({kCtrl, kF11}));
    EXPECT_TRUE(holder_.Holds(kCtrlF7));
}

TEST_F(HotKeyHolding, ATextThatNamesNoKeyHoldsNothing) {
    for (const char* text : {"", "Ctrl + ", "Ctrl + Nokey"}) {
        SCOPED_TRACE(text);
        holder_.Hold(0, text);
        EXPECT_FALSE(holder_.Waiting());
        EXPECT_TRUE(system_.asks.empty());
    }
}

TEST_F(HotKeyHolding, HoldsAnswersForExactlyTheKeysRegisteredNow) {
    system_.othersHold = {kCtrlF6};
    holder_.Hold(0, "Ctrl + F5");
    holder_.Hold(1, "Ctrl + F5");
    holder_.Hold(2, "Ctrl + F6");
    holder_.Hold(kStopHotKeyId, "Ctrl + Alt + Shift + F11");
    const struct {
        const char* what;
        PlatformHotKey key;
        bool held;
    } cases[] = {
        {"held", kCtrlF5, true},
        {"with all three modifiers", {kCtrl | kAlt | kShift, kF11}, true},
        {"with a modifier more", {kCtrl | kShift, kF5}, false},
        {"without its modifier", {0, kF5}, false},
        {"another key", kCtrlF7, false},
        {"waited for", kCtrlF6, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(holder_.Holds(c.key), c.held);
    }
    // The shared key stays held while the id that registered it does.
    holder_.Release(1);
    EXPECT_TRUE(holder_.Holds(kCtrlF5));
    holder_.Release(0);
    EXPECT_FALSE(holder_.Holds(kCtrlF5));
}

TEST(HotKeyHolder, LetsItsKeysGoWhenItEnds) {
    const KeyVocabulary vocabulary(UsKeyNames());
    FakeWindowSystem system;
    {
        HotKeyHolder holder(system, vocabulary);
        holder.Hold(0, "Ctrl + F5");
        holder.Hold(kStopHotKeyId, "Ctrl + F6");
    }
    EXPECT_TRUE(system.registered.empty());
}

} // namespace
} // namespace tessaly
