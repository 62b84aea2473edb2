// The fields of each command's payload, read the one way playback reads them. The editor's tag
// builder reads its own tags back through these same functions, so that a tag the editor accepts
// is a tag playback understands as it was meant.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tessaly {

// "A(title)" activates a window; "X(title)(program)(parameters)(folder)(delay)" launches a
// program and activates the window; "L(program)(parameters)(folder)(delay)" launches a program.
// The delay is in seconds.
struct ActivateFields {
    char mode = 0; // 'A', 'X' or 'L'; 0 for any other payload, which does nothing
    std::string title;
    std::string program;
    std::string parameters;
    std::string folder;
    int32_t delaySeconds = 0;

    friend bool operator==(const ActivateFields&, const ActivateFields&) = default;
};
ActivateFields ReadActivateFields(std::string_view payload);

// "Beep"; "(file)" starts the sound; "W(file)" plays it to its end.
struct SoundFields {
    bool beep = false;
    bool waitForEnd = false;
    std::string file;

    friend bool operator==(const SoundFields&, const SoundFields&) = default;
};
SoundFields ReadSoundFields(std::string_view payload);

// "(x)(y)(message)": where the pause window opens and its text line.
struct PauseFields {
    int32_t x = 0;
    int32_t y = 0;
    std::string message;

    friend bool operator==(const PauseFields&, const PauseFields&) = default;
};
PauseFields ReadPauseFields(std::string_view payload);

// "(library)(function)".
struct CallDllFields {
    std::string library;
    std::string function;

    friend bool operator==(const CallDllFields&, const CallDllFields&) = default;
};
CallDllFields ReadCallDllFields(std::string_view payload);

// "(trigger)(description)". The description runs to the end of the payload (less its last
// character), so it may hold brackets of its own; missing brackets give empty parts.
struct CallMacroFields {
    std::string trigger;
    std::string description;

    friend bool operator==(const CallMacroFields&, const CallMacroFields&) = default;
};
CallMacroFields ReadCallMacroFields(std::string_view payload);

// "(label)": what the Enter Data window asks for.
std::string ReadEnterDataLabel(std::string_view payload);

// What a Reboot command asks of the system.
enum class RebootMode { Logoff, Restart, Shutdown };

// "Logoff", "Restart" and "Shutdown", exactly; any other text asks nothing.
std::optional<RebootMode> RebootModeOf(std::string_view mode);
// The word a Reboot command writes for `mode`.
std::string_view RebootModeWord(RebootMode mode);

// "(mode)(arguments)": the arguments are the command line of the run after the restart.
struct RebootFields {
    std::string mode;
    std::string arguments;

    friend bool operator==(const RebootFields&, const RebootFields&) = default;
};
RebootFields ReadRebootFields(std::string_view payload);

// "(to)(from)(subject)(body)".
struct EmailFields {
    std::string to;
    std::string from;
    std::string subject;
    std::string body;

    friend bool operator==(const EmailFields&, const EmailFields&) = default;
};
EmailFields ReadEmailFields(std::string_view payload);

// "(Copy)(source)(destination)", "(Rename)(source)(new name)", "(Delete)(file)".
struct FileIoFields {
    std::string operation;
    std::string source;
    std::string target; // the destination or the new name; empty for Delete

    friend bool operator==(const FileIoFields&, const FileIoFields&) = default;
};
FileIoFields ReadFileIoFields(std::string_view payload);

} // namespace tessaly
