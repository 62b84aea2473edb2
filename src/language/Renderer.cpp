/*
 * Turns an event list back into macro text. RenderEvents walks the list in order and EventText
 * sends each event down one of three paths: keyboard, mouse or command. The keyboard path shares
 * one ModifierStates across the whole pass, since the text of a key depends on the Shift tags
 * written before it; events must therefore be rendered in playback order. An event with no text of
 * its own, such as the release of an ordinary key, yields an empty string and is not passed to the
 * sink.
 */
#include "MacroText.h"

#include <cctype>

namespace tessaly {

namespace {

bool IsDown(uint32_t message) {
    return message == kKeyDown || message == kSysKeyDown;
}
bool IsRelease(uint32_t message) {
    return message == kKeyUp || message == kSysKeyUp;
}

// Page Up to Down, Insert and Delete keep their own names whatever the Shift state.
bool IsNavigationKey(unsigned key) {
    return (key >= 33 && key <= 40) || key == 45 || key == 46;
}

// Keys written as their platform name in brackets.
bool IsBracketedNameKey(unsigned key) {
    switch (key) {
    case 8:
    case 9:
    case 12:
    case 13:
    case 19:
    case 20:
    case 27:
    case 109:
    case 110:
    case 145:
        return true;
    default:
        // The ranges are the numeric keypad's digits, multiply and add keys, and F1 to F24. Keypad
        // divide (111) is left out because FixedKeyText writes it as "</>".
        return (key >= 96 && key <= 107) || (key >= 112 && key <= 135);
    }
}

// These texts do not depend on the platform's key names. Apart from "</>", the names inside the
// brackets are spelled as in NamedKeyTable, and the two lists should be kept in step.
std::string_view FixedKeyText(unsigned key) {
    switch (key) {
    case 3:
        return "<Break>";
    case 16:
        return "<Shift Down>";
    case 17:
        return "<Ctrl Down>";
    case 18:
        return "<Alt Down>";
    case 32:
        return " ";
    case 33:
        return "<Page Up>";
    case 34:
        return "<Page Down>";
    case 35:
        return "<End>";
    case 36:
        return "<Home>";
    case 37:
        return "<Left>";
    case 38:
        return "<Up>";
    case 39:
        return "<Right>";
    case 40:
        return "<Down>";
    case 44:
        return "<PrtSc>";
    case 45:
        return "<Insert>";
    case 46:
        return "<Delete>";
    case 93:
        return "<Apps>";
    case 111:
        return "</>";
    case 144:
        return "<Num Lock>";
    default:
        return {};
    }
}

std::string Bracketed(std::string_view name) {
    std::string text = "<";
    text += name;
    text += '>';
    return text;
}

// A Shift, Ctrl or Alt event: one "Down" tag per held key (auto-repeat adds none), an "Up"
// tag on every other message.
std::string ModifierText(uint32_t message, bool& held, std::string_view downTag,
                         std::string_view upTag) {
    if (IsDown(message)) {
        if (held) {
            return {};
        }
        held = true;
        return std::string(downTag);
    }
    // A release writes its "Up" tag even when no press was seen, for instance when a recording
    // starts with the key already held.
    held = false;
    return std::string(upTag);
}

// Text commands print their payload after the colon, while Delay takes its number from paramL and
// MouseClick its code from paramH. An unknown message gives an empty text and so leaves no trace
// in the output.
std::string CommandText(const MacroEvent& event) {
    const EventMsg& msg = event.msg;
    const auto tag = [&event](std::string_view word) {
        std::string text = "<";
        text += word;
        text += ':';
        text += event.Payload();
        text += '>';
        return text;
    };
    switch (msg.message) {
    case kCmdDelay:
        return "<Delay (" + std::to_string(msg.paramL) + ")>";
    case kCmdSound:
        return tag("Sound");
    case kCmdDatetime:
        return tag("Datetime");
    case kCmdActivate:
        return tag("Activate");
    case kCmdInclude:
        return tag("Include");
    case kCmdPause:
        return tag("Pause");
    case kCmdComment:
        return tag("Comment");
    case kCmdCallDll:
        return tag("CallDLL");
    case kCmdCallMacro:
        return tag("CallMacro");
    case kCmdEnterData:
        return tag("EnterData");
    case kCmdReboot:
        return tag("Reboot");
    case kCmdEmail:
        return tag("Email");
    case kCmdFileIo:
        return tag("FileIO");
    case kCmdGetEmail:
        return "<GetEmail>";
    case kCmdMouseClick:
        return "<MouseClick:(" + std::to_string(msg.paramH) + ")>";
    default:
        return {};
    }
}

std::string EventText(const LanguageServices& services, const MacroEvent& event,
                      ModifierStates& states) {
    const EventMsg& msg = event.msg;
    if (services.classifier.IsKeyboardMsg(msg.message)) {
        return RenderKeyEvent(services.keys, msg, states);
    }
    if (services.classifier.IsMouseMsg(msg)) {
        // A left button press (513) at 10, 20 becomes "<Left Button Down (10, 20)>".
        std::string text = "<";
        text += MessageName(msg.message);
        text += " (" + std::to_string(msg.paramL) + ", " + std::to_string(msg.paramH) + ")>";
        return text;
    }
    return CommandText(event);
}

} // namespace

std::string KeyToken(const KeyVocabulary& keys, unsigned virtualKey, bool shift) {
    // Letters ignore `shift`, because the Shift tags around them already show it.
    if (virtualKey >= 65 && virtualKey <= 90) {
        return keys.FormatKeyName(virtualKey);
    }
    if (shift) {
        std::string name = keys.FormatKeyName(virtualKey);
        if (!name.empty()) {
            // A shifted key is written by its bare name without a "Shift + " prefix: one character
            // stands as it is, a longer name such as "F5" becomes "<F5>".
            return name.size() > 1 ? Bracketed(name) : name;
        }
    }
    // A shifted key that has a name has already returned, so from here on `shift` is set only for
    // a key without one.
    const unsigned flags = shift ? unsigned{kModShift} : 0u;
    if (IsBracketedNameKey(virtualKey)) {
        return Bracketed(keys.FormatKeyName(virtualKey, flags));
    }
    if (const std::string_view fixed = FixedKeyText(virtualKey); !fixed.empty()) {
        return std::string(fixed);
    }
    return keys.FormatKeyName(virtualKey, flags);
}

std::string RenderKeyEvent(const KeyVocabulary& keys, const EventMsg& event,
                           ModifierStates& states) {
    // Only the low byte of paramL is the virtual key; higher bits are dropped, so 0x1E41 gives
    // 0x41, the A key.
    const unsigned key = static_cast<uint32_t>(event.paramL) & 0xFF;
    // Modifiers are handled before the release check below, since they are the keys whose release
    // has a text.
    switch (key) {
    case 16:
        return ModifierText(event.message, states.shift, "<Shift Down>", "<Shift Up>");
    case 17:
        return ModifierText(event.message, states.ctrl, "<Ctrl Down>", "<Ctrl Up>");
    case 18:
        return ModifierText(event.message, states.alt, "<Alt Down>", "<Alt Up>");
    default:
        break;
    }
    if (IsRelease(event.message)) {
        return {};
    }
    // This key stands for a character, not for a key with a name, so it must be caught before
    // KeyToken looks it up.
    if (key == static_cast<unsigned>(kPacketKey)) {
        // A character that macro text cannot hold (typed on another system) shows as "?".
        return std::string(1,
                           keys.ByteOfCharacter(static_cast<char16_t>(event.paramH)).value_or('?'));
    }
    // Without the navigation test, Home pressed while Shift is held would get the platform's name
    // for the key instead of the fixed "<Home>".
    std::string text = KeyToken(keys, key, !IsNavigationKey(key) && states.shift);
    if (text.size() == 1) {
        // Capitals are written as the Shift tags around the lower-case letter.
        text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    } else if (key == 13) {
        // Enter is a line break whatever the keyboard layout calls the key ("Return" on some).
        text = "\r\n";
    }
    return text;
}

void RenderEvents(const LanguageServices& services, const EventList& events,
                  const RenderSink& sink) {
    ModifierStates states;
    for (const MacroEvent& event : events) {
        const std::string text = EventText(services, event, states);
        if (!text.empty()) {
            // The view refers to a string that lives for this one step of the loop, so a sink that
            // keeps the text must copy it.
            sink(text);
        }
    }
}

std::string RenderEvents(const LanguageServices& services, const EventList& events) {
    std::string text;
    RenderEvents(services, events, [&text](std::string_view piece) { text += piece; });
    return text;
}

} // namespace tessaly
