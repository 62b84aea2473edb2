// The JSON form of events and macros that tessaly-cli reads and writes.
#pragma once

#include "language/EventRecord.h"
#include "store/MacroCollection.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace tessaly {

// Objects keep their fields in the order they were written, so the output reads like the record.
using Json = nlohmann::ordered_json;

// The program's texts are 8-bit; JSON strings are Unicode. Each byte travels as the character of
// the same number (ISO 8859-1), so any text survives the trip unchanged.
std::string JsonTextOf(std::string_view bytes);
// The 8-bit text of a JSON string; nothing when it holds a character beyond U+00FF.
std::optional<std::string> BytesOfJsonText(std::string_view utf8);

// {"message", "paramL", "paramH", "time"} and "payload" when the event owns a text.
Json EventToJson(const MacroEvent& event);
Json EventsToJson(const EventList& events);

// Reads an array of event objects as EventsToJson writes them; "paramL", "paramH" and "time"
// may be left out (0). On failure `error` says which event and field is wrong.
std::optional<EventList> EventsFromJson(const Json& array, std::string& error);

// One macro: its record fields, its row texts and its one kind of content.
Json RowToJson(const MacroRow& row);

} // namespace tessaly
