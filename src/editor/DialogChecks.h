// What the OK buttons of the editor's insert dialogs accept and hand back: Activate Window, Sound,
// Include, Time Delay and Pause (the command dialogs' own are in CommandDialogChecks.h). Each check
// takes the texts the dialog shows and answers either the values to hand back or the message that
// refuses them, with the field to correct. Texts are macro content, in the ANSI code page.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tessaly {

// Why OK is refused: the message shown, and the control that takes the focus (0: none).
struct Refusal {
    std::string message;
    int field = 0;

    friend bool operator==(const Refusal&, const Refusal&) = default;
};

// ---- Activate Window ----------------------------------------------------------------------

// The mode is the checked radio button: IDC_MODE_ACTIVATE, IDC_MODE_LAUNCH_ACTIVATE or
// IDC_MODE_LAUNCH. The delay is kept as the text typed.
struct ActivateWindowValues {
    int mode = 0;
    std::string windowTitle;
    std::string program;
    std::string parameters;
    std::string folder;
    std::string delay;
};

// Trims trailing white space from the texts and completes what launching needs (the program's
// folder, a delay of "0"); a refusal when the mode lacks its window title or program.
std::optional<Refusal> CheckActivateWindow(ActivateWindowValues& values);

// ---- Sound --------------------------------------------------------------------------------

// Where a sound file is looked for. File names are in the ANSI code page.
class FileLookup {
  public:
    virtual ~FileLookup() = default;
    // True when a file of that name exists (relative names from the current folder).
    virtual bool Exists(const std::string& name) const = 0;
    // The full name under which the system search path finds `name`; nothing when it does not.
    virtual std::optional<std::string> FindOnSearchPath(const std::string& name) const = 0;
    // The folder of the system's own sounds, without a trailing separator; empty when unknown.
    virtual std::string MediaFolder() const = 0;
};

// The name under which a sound file plays: the name as typed when it exists, else the file the
// system search path finds, else the one in the system's sound folder; a name without extension
// is looked for as a ".wav" file. Nothing when it is found nowhere.
std::optional<std::string> LocateSoundFile(std::string_view typed, const FileLookup& files);

struct SoundValues {
    bool beep = true;
    std::string fileName;
    bool wait = false;
};

// A beep needs no file, so its file name is not looked at. Otherwise the file name becomes the
// one located; a refusal when there is none.
std::optional<Refusal> CheckSound(SoundValues& values, const FileLookup& files);

// ---- Include ------------------------------------------------------------------------------

// Trims trailing white space from the file name; a refusal when nothing is left.
std::optional<Refusal> CheckInclude(std::string& fileName);

// ---- Time Delay ---------------------------------------------------------------------------

enum class DelayUnit { Seconds, Milliseconds };

struct TimeDelayAnswer {
    int32_t milliseconds = 0;
    std::optional<Refusal> refusal;
};

// The delay the typed number gives in the unit chosen. A number below 1, a text that is no
// whole number, and a delay beyond the longest a macro can hold are refused.
TimeDelayAnswer CheckTimeDelay(std::string_view text, DelayUnit unit);

// ---- Pause --------------------------------------------------------------------------------

struct PauseAnswer {
    int x = 0;
    int y = 0;
    std::optional<Refusal> refusal;
};

// The pause window's corner, each coordinate a whole number from 0 to 999.
PauseAnswer CheckPause(std::string_view x, std::string_view y);

} // namespace tessaly
