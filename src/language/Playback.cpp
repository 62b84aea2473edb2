/*
 * Expands a macro's Datetime, Include and CallMacro commands into events before playback and takes
 * the inserted events out afterwards. PrepareForPlayback keeps each command in the list, puts its
 * events directly behind it and records their number in the command's paramL. RemoveExpansions
 * relies on that count and position, so the list must not be rearranged between the two calls.
 */
#include "Playback.h"

#include "CommandFields.h"
#include "DateTime.h"

#include <algorithm>
#include <iterator>

namespace tessaly {

namespace {

std::string CallMacroNotFoundText(const CallMacroFields& called) {
    return "The macro " + called.trigger + " - " + called.description +
           " could not be found.  It will be skipped.";
}

// The events that one Datetime, Include or CallMacro command contributes to this playback.
EventList ExpansionOf(const LanguageServices& services, PlaybackHost& host,
                      const MacroEvent& command) {
    EventList expansion;
    const std::string payload(command.Payload());
    switch (command.msg.message) {
    case kCmdDatetime:
        CompileMacroText(services, FormatDateTime(payload, host.Now()), expansion);
        break;
    case kCmdInclude:
        // An empty file is not a failure: the error is shown only when the host returns nothing.
        if (const std::optional<std::string> raw = host.ReadIncludeFile(payload)) {
            CompileMacroText(services, IncludeTextFromFile(*raw), expansion);
        } else {
            host.ShowMessage(IncludeOpenErrorText(payload), "Include Error", true);
        }
        break;
    case kCmdCallMacro: {
        const CallMacroFields called = ReadCallMacroFields(payload);
        if (!host.CallMacro(called.trigger, called.description, expansion)) {
            // The host may have appended events before it reported failure; clearing them makes
            // the skipped command contribute nothing.
            expansion.clear();
            host.ShowMessage(CallMacroNotFoundText(called), "Tessaly", false);
        }
        break;
    }
    default:
        break;
    }
    return expansion;
}

bool IsExpandedCommand(uint32_t message) {
    return message == kCmdDatetime || message == kCmdInclude || message == kCmdCallMacro;
}

} // namespace

std::string IncludeTextFromFile(std::string_view raw) {
    // Read as a text file: Ctrl+Z is the end of the file.
    raw = raw.substr(0, raw.find('\x1A'));
    std::string text;
    text.reserve(raw.size());
    for (size_t i = 0; i < raw.size(); ++i) {
        // The carriage return of a pair is dropped and its line feed is then turned into one, so
        // "a\r\nb\nc" becomes "a\rb\rc". A carriage return without a line feed is kept.
        if (raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') {
            continue; // the pair is one line break
        }
        text += raw[i] == '\n' ? '\r' : raw[i];
    }
    return text;
}

std::string IncludeOpenErrorText(std::string_view fileName) {
    std::string text = "Tessaly was not able to open ";
    text += fileName;
    text += " for reading.";
    return text;
}

void PrepareForPlayback(const LanguageServices& services, PlaybackHost& host, EventList& events) {
    // Events inserted here are not visited again.
    for (size_t i = 0; i < events.size(); ++i) {
        if (!IsExpandedCommand(events[i].msg.message)) {
            continue;
        }
        EventList expansion = ExpansionOf(services, host, events[i]);
        // The count has to be stored even when it is 0, because RemoveExpansions deletes that many
        // events after the command.
        events[i].msg.paramL = static_cast<int32_t>(expansion.size());
        events.insert(events.begin() + static_cast<std::ptrdiff_t>(i + 1),
                      std::make_move_iterator(expansion.begin()),
                      std::make_move_iterator(expansion.end()));
        // With a command at index 2 and three inserted events at 3 to 5, i becomes 5 and the loop
        // goes on at 6. This also keeps an included text that names its own file from expanding
        // forever.
        i += expansion.size();
    }
}

void RemoveExpansions(EventList& events) {
    for (size_t i = 0; i < events.size(); ++i) {
        const uint32_t message = events[i].msg.message;
        if (!IsExpandedCommand(message) && message != kCmdEnterData) {
            continue;
        }
        // A negative count is taken as 0 and a large one stops at the end of the list: with 5
        // events, a command at index 3 and paramL 9, just 1 event is erased.
        const size_t count =
            std::min(static_cast<size_t>(std::max(events[i].msg.paramL, 0)), events.size() - i - 1);
        const auto first = events.begin() + static_cast<std::ptrdiff_t>(i + 1);
        events.erase(first, first + static_cast<std::ptrdiff_t>(count));
    }
}

} // namespace tessaly
