// Preparation of a macro's event list for a playback, and the clean-up after it.
#pragma once

#include "EventRecord.h"
#include "MacroText.h"

#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace tessaly {

// What preparation needs from the program.
class PlaybackHost {
  public:
    virtual ~PlaybackHost() = default;
    // The current local time for Datetime commands.
    virtual std::tm Now() const = 0;
    // The raw bytes of an Include file, or nothing when it cannot be opened.
    virtual std::optional<std::string> ReadIncludeFile(const std::string& fileName) = 0;
    // Shows a message box: `caption` with the error icon when `error`, else the information icon.
    virtual void ShowMessage(const std::string& text, const std::string& caption, bool error) = 0;
    // Runs the macro with this trigger text and description as its hot key would; false when no
    // row has both. Events the called macro contributes in place are appended to `inserted`.
    virtual bool CallMacro(const std::string& trigger, const std::string& description,
                           EventList& inserted) = 0;
};

// The Include text as a macro types it: Ctrl+Z ends the file, CR LF pairs and lone line feeds
// become one carriage return each (each line break types Enter).
std::string IncludeTextFromFile(std::string_view raw);

// The message shown when an Include file cannot be opened.
std::string IncludeOpenErrorText(std::string_view fileName);

// Expands the Datetime, Include and CallMacro events of `events`.
void PrepareForPlayback(const LanguageServices& services, PlaybackHost& host, EventList& events);

// Deletes the events that preparation or Enter Data inserted.
void RemoveExpansions(EventList& events);

} // namespace tessaly
