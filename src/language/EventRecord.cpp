/*
 * Gives macro events value semantics and sorts message numbers into keyboard, mouse, text-carrying
 * and handed-back kinds. An event holds its command text through a pointer, so copying clones the
 * text while the header's defaulted moves just pass the pointer on.
 */
#include "EventRecord.h"

namespace tessaly {

bool IsHandedBackCommand(uint32_t message) {
    return message == kCmdPause || message == kCmdEnterData || message == kCmdReboot ||
           message == kCmdEmail || message == kCmdGetEmail;
}

bool HasPayloadText(uint32_t message) {
    switch (message) {
    case kCmdSound:
    case kCmdDatetime:
    case kCmdActivate:
    case kCmdInclude:
    case kCmdPause:
    case kCmdComment:
    case kCmdCallDll:
    case kCmdCallMacro:
    case kCmdEnterData:
    case kCmdReboot:
    case kCmdEmail:
    case kCmdFileIo:
        return true;
    default:
        return false;
    }
}

MacroEvent::MacroEvent(const EventMsg& m, std::string_view payloadText) : msg(m) {
    SetPayload(payloadText);
}

// A null payload stays null in the copy, which keeps an event without text distinct from one whose
// text is empty.
MacroEvent::MacroEvent(const MacroEvent& other)
    : msg(other.msg),
      payload_(other.payload_ ? std::make_unique<std::string>(*other.payload_) : nullptr) {}

MacroEvent& MacroEvent::operator=(const MacroEvent& other) {
    if (this != &other) {
        msg = other.msg;
        payload_ = other.payload_ ? std::make_unique<std::string>(*other.payload_) : nullptr;
    }
    return *this;
}

std::string_view MacroEvent::Payload() const {
    // The view points into the owned string and dangles once SetPayload replaces it.
    return payload_ ? std::string_view(*payload_) : std::string_view();
}

void MacroEvent::SetPayload(std::string_view text) {
    payload_ = std::make_unique<std::string>(text);
}

bool operator==(const MacroEvent& a, const MacroEvent& b) {
    // HasPayload is compared as well because Payload gives an empty view both for no text and for
    // an empty one.
    return a.msg == b.msg && a.HasPayload() == b.HasPayload() && a.Payload() == b.Payload();
}

bool StandardMessageClassifier::IsKeyboardMsg(uint32_t message) const {
    return message >= 256 && message <= 264;
}

bool StandardMessageClassifier::IsMouseMsg(const EventMsg& event) const {
    return event.message >= 512 && event.message <= 521;
}

} // namespace tessaly
static_assert(sizeof(tessaly::MacroEvent) <= 32, "an event costs at most 32 bytes");
