/*
 * Converts macros and their events to JSON, and events back from it. Stored texts are plain bytes,
 * so on the way out each goes through JsonTextOf, and a payload comes back through
 * BytesOfJsonText, its exact inverse. Reading is strict: an unknown field, a number out of range
 * or a character beyond one byte rejects the whole array with a message that names the event.
 * Whole rows are only written, never read back.
 */
#include "JsonForm.h"

#include <cstdint>
#include <limits>

namespace tessaly {

namespace {

std::optional<int64_t> IntegerOf(const Json& value) {
    // Must come first, since an unsigned number also counts as an integer and a value above the
    // int64_t maximum would then be converted wrongly.
    if (value.is_number_unsigned()) {
        const auto u = value.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
            return std::nullopt;
        return static_cast<int64_t>(u);
    }
    if (value.is_number_integer())
        return value.get<int64_t>();
    // Floating-point numbers end here, so 1.0 isn't accepted for 1, and neither are strings or
    // booleans.
    return std::nullopt;
}

// Reads an integer field within [low, high]; a missing field is 0.
bool ReadField(const Json& object, const char* name, int64_t low, int64_t high, int64_t& into,
               std::string& error) {
    const auto it = object.find(name);
    if (it == object.end()) {
        into = 0;
        return true;
    }
    const auto value = IntegerOf(*it);
    // An empty value is tested first, because the comparisons dereference it. Both limits are
    // allowed values.
    if (!value || *value < low || *value > high) {
        error = std::string("\"") + name + "\" must be an integer from " + std::to_string(low) +
                " to " + std::to_string(high);
        return false;
    }
    into = *value;
    return true;
}

// The limits are held in 64 bits so that the signed and the unsigned 32-bit ranges can be checked
// by the same function.
constexpr int64_t kInt32Min = std::numeric_limits<int32_t>::min();
constexpr int64_t kInt32Max = std::numeric_limits<int32_t>::max();
constexpr int64_t kUint32Max = std::numeric_limits<uint32_t>::max();

bool IsEventField(const std::string& name) {
    return name == "message" || name == "paramL" || name == "paramH" || name == "time" ||
           name == "payload";
}

std::optional<MacroEvent> EventFromJson(const Json& object, std::string& error) {
    if (!object.is_object()) {
        error = "an event must be an object";
        return std::nullopt;
    }
    // Without this check a misspelled optional field would silently be read as 0.
    for (const auto& [name, value] : object.items()) {
        if (!IsEventField(name)) {
            error = "unknown field \"" + name + "\"";
            return std::nullopt;
        }
    }
    // Checked separately because ReadField would turn a missing message into 0.
    if (!object.contains("message")) {
        error = "\"message\" is missing";
        return std::nullopt;
    }
    int64_t message = 0, paramL = 0, paramH = 0, time = 0;
    if (!ReadField(object, "message", 0, kUint32Max, message, error) ||
        !ReadField(object, "paramL", kInt32Min, kInt32Max, paramL, error) ||
        !ReadField(object, "paramH", kInt32Min, kInt32Max, paramH, error) ||
        !ReadField(object, "time", 0, kUint32Max, time, error))
        return std::nullopt;

    EventMsg msg;
    // The ranges checked above make these casts lossless.
    msg.message = static_cast<uint32_t>(message);
    msg.paramL = static_cast<int32_t>(paramL);
    msg.paramH = static_cast<int32_t>(paramH);
    msg.time = static_cast<uint32_t>(time);
    const auto payload = object.find("payload");
    // A missing payload and an empty one are different: an empty string goes on to the constructor
    // that takes a payload.
    if (payload == object.end())
        return MacroEvent(msg);
    if (!payload->is_string()) {
        error = "\"payload\" must be a string";
        return std::nullopt;
    }
    auto bytes = BytesOfJsonText(payload->get_ref<const std::string&>());
    if (!bytes) {
        error = "\"payload\" holds a character that is not 8-bit (beyond U+00FF)";
        return std::nullopt;
    }
    return MacroEvent(msg, *bytes);
}

// Adds its fields to the object the caller has already begun, where the other two kinds of content
// come back as values of their own.
void EventsContentToJson(const CMacroEvents& content, Json& macro) {
    macro["programTitle"] = JsonTextOf(content.programTitle);
    macro["speed"] = content.speed;
    macro["repeatType"] = content.repeatType;
    macro["repeatCount"] = content.repeatCount;
    macro["repeatHours"] = content.repeatHours;
    macro["repeatMinutes"] = content.repeatMinutes;
    macro["repeatSeconds"] = content.repeatSeconds;
    macro["activateTitle"] = JsonTextOf(content.activateTitle);
    macro["activateProgram"] = JsonTextOf(content.activateProgram);
    macro["activateParameters"] = JsonTextOf(content.activateParameters);
    macro["activateFolder"] = JsonTextOf(content.activateFolder);
    macro["activateDelay"] = content.activateDelay;
    macro["reserved"] = content.reserved;
    macro["showProgress"] = content.showProgress;
    macro["events"] = EventsToJson(content.events);
}

Json ProgramsToJson(const CProgramList& programs) {
    Json list = Json::array();
    for (const ProgramEntry& entry : programs.entries) {
        list.push_back({{"program", JsonTextOf(entry.program)},
                        {"parameters", JsonTextOf(entry.parameters)},
                        {"show", entry.show}});
    }
    return list;
}

Json MenuToJson(const CMacroMenu& menu) {
    Json entries = Json::array();
    for (const MenuEntry& entry : menu.entries) {
        entries.push_back({{"caption", JsonTextOf(entry.caption)},
                           {"trigger", JsonTextOf(entry.trigger)},
                           {"description", JsonTextOf(entry.description)}});
    }
    return {{"title", JsonTextOf(menu.title)}, {"entries", std::move(entries)}};
}

} // namespace

std::string JsonTextOf(std::string_view bytes) {
    std::string utf8;
    // A lower bound only, as each byte from 0x80 up takes two bytes in the result.
    utf8.reserve(bytes.size());
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            utf8 += c;
            continue;
        }
        // Splits the byte into its top two and low six bits: 0xE9 gives 0xC0 | 3 = 0xC3 and 0x80 |
        // 0x29 = 0xA9, the UTF-8 form of U+00E9.
        utf8 += static_cast<char>(0xC0 | (byte >> 6));
        utf8 += static_cast<char>(0x80 | (byte & 0x3F));
    }
    return utf8;
}

std::optional<std::string> BytesOfJsonText(std::string_view utf8) {
    std::string bytes;
    bytes.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size(); ++i) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0x80) {
            bytes += static_cast<char>(lead);
            continue;
        }
        // Only U+0080..U+00FF fit a byte: a two-byte sequence led by 0xC2 or 0xC3.
        if ((lead != 0xC2 && lead != 0xC3) || i + 1 == utf8.size())
            return std::nullopt;
        // Moves past the second byte of the pair, which the check above has shown to exist.
        const auto trail = static_cast<unsigned char>(utf8[++i]);
        if ((trail & 0xC0) != 0x80)
            return std::nullopt;
        // Puts the bits together again: 0xC3 0xA9 gives (3 << 6) | 0x29 = 0xE9. A euro sign starts
        // with 0xE2 and was already turned down above.
        bytes += static_cast<char>(((lead & 0x03) << 6) | (trail & 0x3F));
    }
    return bytes;
}

Json EventToJson(const MacroEvent& event) {
    Json object = {{"message", event.msg.message},
                   {"paramL", event.msg.paramL},
                   {"paramH", event.msg.paramH},
                   {"time", event.msg.time}};
    // The field is left out when there is no payload, so EventFromJson can restore the same
    // distinction.
    if (event.HasPayload())
        object["payload"] = JsonTextOf(event.Payload());
    return object;
}

Json EventsToJson(const EventList& events) {
    Json array = Json::array();
    for (const MacroEvent& event : events)
        array.push_back(EventToJson(event));
    return array;
}

std::optional<EventList> EventsFromJson(const Json& array, std::string& error) {
    if (!array.is_array()) {
        error = "expected a JSON array of events";
        return std::nullopt;
    }
    EventList events;
    events.reserve(array.size());
    // One bad event discards the list, so a caller never gets part of it. The message counts from
    // 1, so array[0] is "event 1".
    for (size_t i = 0; i < array.size(); ++i) {
        std::string why;
        auto event = EventFromJson(array[i], why);
        if (!event) {
            error = "event " + std::to_string(i + 1) + ": " + why;
            return std::nullopt;
        }
        events.push_back(std::move(*event));
    }
    return events;
}

Json RowToJson(const MacroRow& row) {
    const CMacroRecord& record = row.record;
    Json macro = {{"trigger", JsonTextOf(record.trigger)},
                  {"triggerKind", record.triggerKind},
                  {"scheduleId", record.scheduleId},
                  {"secure", record.secure},
                  {"rowImage", row.image},
                  {"description", JsonTextOf(row.description)},
                  {"typeText", JsonTextOf(row.typeText)},
                  {"date", JsonTextOf(row.date)},
                  {"text", JsonTextOf(record.text)}};
    // The first content that is present decides the form, and the others aren't looked at. A
    // record with none of the three gets just the common fields above.
    if (record.events)
        EventsContentToJson(*record.events, macro);
    else if (record.programs)
        macro["programs"] = ProgramsToJson(*record.programs);
    else if (record.menu)
        macro["menu"] = MenuToJson(*record.menu);
    return macro;
}

} // namespace tessaly
