// What accepting the Preferences sheet does to the settings: the checks in their order, the notes
// shown on the way, and the settings after. The pages only move values between their controls and
// these structures; the main window stores the result and arms what changed.
#pragma once

#include "../system/Settings.h"
#include "../triggers/HotKeyRules.h"

#include <optional>
#include <string>
#include <vector>

namespace tessaly {

// The "Recording" page. The repeat type is the checked radio button (1205 a number of times,
// 1206 forever, 1207 for a length of time).
struct RecordingPageValues {
    int recordKeyboard = 1;
    int recordMouse = 1;
    int showProgress = 0;
    bool recordedSpeed = false;
    int speed = 5;
    int repeatType = 1205;
    int repeatCount = 1;
    int repeatHours = 0;
    int repeatMinutes = 0;
    int repeatSeconds = 0;
    int progressX = 0;
    int progressY = 0;
};

// The keys in the "Program" page's three hot key controls.
struct ProgramHotKeys {
    HotKey activation;
    HotKey enableDisable;
    HotKey stop;
};

// The "Program" page. Its hot key controls are only read while the page's window exists: a page
// never shown leaves the three keys as they were.
struct ProgramPageValues {
    std::optional<ProgramHotKeys> hotKeys;
    std::string newPassword;
    std::string retypedPassword;
    std::string oldPassword;
    // Either new-password edit was changed since the page was filled.
    bool passwordChanged = false;
    std::string emailServer;
    std::string emailUserId;
    std::string emailPwd;
};

// The "Colors" page: colours 0x00BBGGRR, bold flags 0 or 1.
struct ColorsPageValues {
    std::int32_t commentColor = 0x286000;
    std::int32_t specialKeyColor = 0xFF0000;
    std::int32_t eventColor = 0x800080;
    std::int32_t textColor = 0;
    std::int32_t backColor = 0xFFFFFF;
    std::int32_t commentBold = 0;
    std::int32_t specialBold = 0;
    std::int32_t eventBold = 0;
    std::int32_t textBold = 0;
};

struct PreferencesPages {
    int defaultMacroType = 1006;
    RecordingPageValues recording;
    ProgramPageValues program;
    ColorsPageValues colors;
};

// The pages as `settings` fills them when the sheet opens (the Program page's keys are read from
// its controls once it is shown).
PreferencesPages PagesFrom(const Settings& settings);

enum class PreferencesPage { MacroType, Recording, Program, Colors };

// A note shown once per user until its box is ticked ("NoEmailServer", "StopForever").
struct PreferencesNote {
    std::string name;
    std::string text;

    friend bool operator==(const PreferencesNote&, const PreferencesNote&) = default;
};

struct PreferencesCommit {
    // The notes to show, in order, before the error when there is one.
    std::vector<PreferencesNote> notes;
    // Why the values are refused (caption "Tessaly", error icon), and the page to correct them
    // on; empty when they are accepted.
    std::string error;
    PreferencesPage errorPage = PreferencesPage::Program;
    // The settings after: the settings before, changed only when accepted.
    Settings after;

    bool Accepted() const { return error.empty(); }
};

// The Colors page's nine values into the settings they stand for.
void CopyColors(const ColorsPageValues& page, Settings& settings);

// Checks the pages against `before` and the macros' hot keys, and gives the settings after. A
// stop or enable/disable key that a macro already uses is refused naming the macro; a stop key
// left empty becomes "Pause", since without one a macro that repeats forever could not be
// stopped.
PreferencesCommit CommitPreferences(const Settings& before, const PreferencesPages& pages,
                                    const HotKeyScope& scope);

} // namespace tessaly
