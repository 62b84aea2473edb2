// A macro of the collection: its trigger and one of three kinds of content.
#pragma once

#include "../language/EventRecord.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tessaly {

enum TriggerKind : int {
    kTriggerHotKey = 1,
    kTriggerAlpha = 2,
    kTriggerWindow = 3,
};

enum RepeatType : int {
    kRepeatCount = 1205,
    kRepeatForever = 1206,
    kRepeatForTime = 1207,
};

// How a keystroke macro plays back: its speed, the progress window, and its repeats.
struct PlaybackOptions {
    // 0: the recorded timing; 1 slow to 11 fast.
    int32_t speed = 0;
    int showProgress = 0;
    int repeatCount = 1;
    int repeatType = kRepeatCount;
    int repeatHours = 0;
    int repeatMinutes = 0;
    int repeatSeconds = 0;

    friend bool operator==(const PlaybackOptions&, const PlaybackOptions&) = default;
};

// The content of a keystroke macro: its events, its playback options and the program it plays
// into.
struct CMacroEvents : PlaybackOptions {
    EventList events;
    std::string programTitle;
    std::string activateTitle;
    std::string activateProgram;
    std::string activateParameters;
    std::string activateFolder;
    int activateDelay = 0;
    std::array<int, 4> reserved{};

    friend bool operator==(const CMacroEvents&, const CMacroEvents&) = default;
};

struct ProgramEntry {
    std::string program;
    std::string parameters;
    int show = 1; // 1 normal, 2 minimised, 3 maximised; 0 from the oldest files

    friend bool operator==(const ProgramEntry&, const ProgramEntry&) = default;
};

struct CProgramList {
    std::vector<ProgramEntry> entries;

    friend bool operator==(const CProgramList&, const CProgramList&) = default;
};

struct MenuEntry {
    std::string caption;
    std::string trigger;
    std::string description;

    friend bool operator==(const MenuEntry&, const MenuEntry&) = default;
};

struct CMacroMenu {
    std::string title;
    std::vector<MenuEntry> entries;

    friend bool operator==(const CMacroMenu&, const CMacroMenu&) = default;
};

// One macro. Exactly one of `events`, `programs` and `menu` is present; copying a record copies
// its content deeply.
class CMacroRecord {
  public:
    CMacroRecord() = default;
    CMacroRecord(const CMacroRecord& other);
    CMacroRecord& operator=(const CMacroRecord& other);
    CMacroRecord(CMacroRecord&&) noexcept = default;
    CMacroRecord& operator=(CMacroRecord&&) noexcept = default;

    std::unique_ptr<CMacroEvents> events;
    std::unique_ptr<CProgramList> programs;
    std::unique_ptr<CMacroMenu> menu;
    std::string trigger;
    int secure = 0;
    int32_t scheduleId = 0;
    int triggerKind = kTriggerHotKey;
    std::string text;

    // Gives the record the content that a type text names, dropping any other content.
    void MakeContentFor(std::string_view typeText);

    friend bool operator==(const CMacroRecord& a, const CMacroRecord& b);
};

// The type texts of the list's "Type" column.
inline constexpr std::string_view kTypeProgram = "Program";
inline constexpr std::string_view kTypeMenu = "Menu";
inline constexpr std::string_view kTypeMacro = "Macro";

enum class ContentKind { Events, Programs, Menu };

// "Program" is a Program macro, "Menu" a Menu macro, any other text a keystroke macro.
ContentKind ContentKindOfTypeText(std::string_view typeText);

// The type text a record shows: "Program", "Menu", "Macro" or the program title and " Macro".
std::string TypeTextOf(const CMacroRecord& record);

// The "Trigger Type" column text for a trigger kind; empty for unknown kinds.
std::string_view TriggerTypeText(int triggerKind);

} // namespace tessaly
