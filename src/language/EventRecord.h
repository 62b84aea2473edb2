// The event record: one keyboard, mouse or command event of a macro, and the event list.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tessaly {

// The journal event structure: five 32-bit fields, 20 bytes. The window handle is kept as a
// 32-bit value because the macro file never stores it and compiled events carry 0.
struct EventMsg {
    uint32_t message = 0;
    int32_t paramL = 0;
    int32_t paramH = 0;
    uint32_t time = 0;
    uint32_t hwnd = 0;

    friend bool operator==(const EventMsg&, const EventMsg&) = default;
};
static_assert(sizeof(EventMsg) == 20);

// Keyboard and mouse message numbers the macro language writes and reads.
enum : uint32_t {
    kKeyDown = 256,
    kKeyUp = 257,
    kSysKeyDown = 260,
    kSysKeyUp = 261,
    kMouseMove = 512,
    kLeftButtonDown = 513,
    kLeftButtonUp = 514,
    kRightButtonDown = 516,
    kRightButtonUp = 517,
};

// Command kinds: a record with one of these messages is a command, not input.
enum : uint32_t {
    kCmdDelay = 1035,
    kCmdSound = 1036,
    kCmdDatetime = 1037,
    kCmdActivate = 1038,
    kCmdInclude = 1039,
    kCmdPause = 1040,
    kCmdComment = 1043,
    kCmdCallDll = 1045,
    kCmdCallMacro = 1046,
    kCmdEnterData = 1047,
    kCmdReboot = 1048,
    kCmdEmail = 1049,
    kCmdFileIo = 1050,
    kCmdGetEmail = 1051,
    kCmdMouseClick = 1053,
};

// The key of a typed character that no key of the keyboard layout types: a key event with this
// key carries the character (UTF-16) in paramH and is sent as Unicode input.
inline constexpr int32_t kPacketKey = 231;

// The paramH that a compiled Alt key-down carries (repeat count 1, scan code 0x38, context bit).
inline constexpr int32_t kAltDownParamH = 0x41380001;

// True for the kinds whose payload is a text owned by the event.
bool HasPayloadText(uint32_t message);

// True for the commands that playback hands back to the program, which performs them itself
// (Pause, EnterData, Reboot, Email, GetEmail).
bool IsHandedBackCommand(uint32_t message);

// One event of a list. The command text that the journal form would point to through paramH
// is owned here instead; `msg.paramH` of a text command is 0. 32 bytes per event, so a large
// recording costs little more than its records.
class MacroEvent {
  public:
    MacroEvent() = default;
    explicit MacroEvent(const EventMsg& m) : msg(m) {}
    MacroEvent(const EventMsg& m, std::string_view payloadText);
    MacroEvent(const MacroEvent& other);
    MacroEvent& operator=(const MacroEvent& other);
    MacroEvent(MacroEvent&&) noexcept = default;
    MacroEvent& operator=(MacroEvent&&) noexcept = default;

    EventMsg msg;

    bool HasPayload() const { return payload_ != nullptr; }
    // The command text; empty when the event has none.
    std::string_view Payload() const;
    void SetPayload(std::string_view text);

    friend bool operator==(const MacroEvent& a, const MacroEvent& b);

  private:
    std::unique_ptr<std::string> payload_;
};

// The event list of a macro, in playback order. It owns its events and their texts.
using EventList = std::vector<MacroEvent>;

// Whether a message is a keyboard or a mouse message is the hook library's answer; the core is
// given it through this interface.
class MessageClassifier {
  public:
    virtual ~MessageClassifier() = default;
    virtual bool IsKeyboardMsg(uint32_t message) const = 0;
    virtual bool IsMouseMsg(const EventMsg& event) const = 0;
};

// The classification the hook library itself uses: the platform's keyboard message range
// (256 to 264) and mouse message range (512 to 521).
class StandardMessageClassifier final : public MessageClassifier {
  public:
    bool IsKeyboardMsg(uint32_t message) const override;
    bool IsMouseMsg(const EventMsg& event) const override;
};

} // namespace tessaly
