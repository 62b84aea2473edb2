// The user settings: named values under one key of the current user, read once at start-up into
// the main window's members and written back as a whole at a normal end. The rules live here; the
// place that holds the values is a backend (the registry on Windows, memory in tests).
#pragma once

#include "../store/MacroFile.h"

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tessaly {

inline constexpr std::string_view kSettingsKeyPath = "Software\\Ondrevo\\Tessaly";

// Texts are read into a zero-filled buffer of this size, so a text holds at most 511 characters;
// a longer stored text counts as missing.
inline constexpr std::size_t kTextBufferSize = 512;

// Older versions stored "Secure Password" as text with every byte combined with this byte by
// exclusive-or. Needed only to read such values; they are written protected at the next save.
inline constexpr std::uint8_t kOlderPasswordScramble = 0xA5;

// What a text value holds. Most hold 8-bit text in the ANSI code page, as they always have. File
// names hold UTF-8, as every file name inside the program does; the registry keeps them as wide
// text, so that a name the code page cannot write survives, and their buffer counts characters.
enum class TextEncoding { Ansi, Utf8 };

// What a stored value is. A protected value is stored as Binary; any other kind under a protected
// name is one of its older text forms.
enum class SettingsValueKind { Absent, Number, Text, Binary, Other };

// Where the values are kept. Every read and write applies to the key that OpenOrCreateKey opened;
// until it succeeds, reads find nothing and writes store nothing.
class SettingsBackend {
  public:
    virtual ~SettingsBackend() = default;

    // Opens the settings key, creating it and the keys above it when missing. False when the key
    // cannot be used.
    virtual bool OpenOrCreateKey() = 0;

    virtual SettingsValueKind ValueKind(std::string_view name) = 0;
    // A value of any size other than 4 bytes counts as missing; its kind is not checked.
    virtual std::optional<std::int32_t> ReadNumber(std::string_view name) = 0;
    // The text buffer rule (FitsTextBuffer) in the encoding's units; the value's kind is not
    // checked.
    virtual std::optional<std::string> ReadText(std::string_view name, TextEncoding encoding) = 0;
    virtual std::optional<std::vector<std::uint8_t>> ReadBinary(std::string_view name) = 0;

    virtual void WriteNumber(std::string_view name, std::int32_t value) = 0;
    // Stored with its length as the size, without a terminating zero.
    virtual void WriteText(std::string_view name, std::string_view value,
                           TextEncoding encoding) = 0;
    virtual void WriteBinary(std::string_view name, std::span<const std::uint8_t> bytes) = 0;
};

// Whether a stored text reads through the 512-unit buffer: a value of `stored` units, of which
// `beforeZero` come before its first zero unit, is missing when it is larger than the buffer or
// leaves no room for a terminating zero in it. A value may carry its own terminating zero (the
// registry counts the zero that follows a text in memory), so 511 units fit either way and 512
// never do. The units are bytes for ANSI text, UTF-16 units for a file name.
bool FitsTextBuffer(std::size_t stored, std::size_t beforeZero);

// The text a stored ANSI value of these bytes reads as: the bytes up to the first zero, when they
// fit the buffer.
std::optional<std::string> TextFromStoredBytes(std::span<const std::uint8_t> bytes);

// Settings kept in memory: the tests' backend. It can play a key that cannot be opened, and
// holds raw values of any kind and size as another program or an older version may leave them.
class InMemorySettingsBackend final : public SettingsBackend {
  public:
    struct StoredValue {
        SettingsValueKind kind = SettingsValueKind::Absent;
        std::vector<std::uint8_t> bytes;
        bool operator==(const StoredValue&) const = default;
    };
    using ValueMap = std::map<std::string, StoredValue, std::less<>>;

    void SetKeyUsable(bool usable) { keyUsable_ = usable; }
    void Put(std::string_view name, SettingsValueKind kind, std::vector<std::uint8_t> bytes);
    // Stores the text's bytes as they are: ANSI text, or a file name's UTF-8.
    void PutText(std::string_view name, std::string_view text);
    void Erase(std::string_view name);
    const ValueMap& Values() const { return values_; }

    bool OpenOrCreateKey() override;
    SettingsValueKind ValueKind(std::string_view name) override;
    std::optional<std::int32_t> ReadNumber(std::string_view name) override;
    std::optional<std::string> ReadText(std::string_view name, TextEncoding encoding) override;
    std::optional<std::vector<std::uint8_t>> ReadBinary(std::string_view name) override;
    void WriteNumber(std::string_view name, std::int32_t value) override;
    void WriteText(std::string_view name, std::string_view value, TextEncoding encoding) override;
    void WriteBinary(std::string_view name, std::span<const std::uint8_t> bytes) override;

  private:
    const StoredValue* Find(std::string_view name) const;

    bool keyUsable_ = true;
    bool keyOpen_ = false;
    ValueMap values_;
};

// Encrypts the passwords so that only the same user on the same machine reads them back.
class SecretProtector {
  public:
    virtual ~SecretProtector() = default;
    // Nothing when the platform cannot protect the text.
    virtual std::optional<std::vector<std::uint8_t>> Protect(std::string_view plain) const = 0;
    // Nothing when the bytes were protected by another user or machine, or are damaged.
    virtual std::optional<std::string> Unprotect(std::span<const std::uint8_t> bytes) const = 0;
};

// The main window's copy of every setting, with the values it starts with before the first read.
// Colours are 0x00BBGGRR.
struct Settings {
    std::int32_t playbackSpeed = 5;
    std::int32_t recordMouse = 1;
    std::int32_t recordKeyboard = 1;
    std::int32_t repeatCount = 1;
    std::int32_t defaultMacroType = 1006;
    std::int32_t showProgress = 0;
    std::int32_t progressX = 0;
    std::int32_t progressY = 0;
    std::string lastFileName; // UTF-8, as every file name
    std::string securePassword;
    std::string activationHotKey;
    std::string macroStopHotKey;
    std::string enableDisableHotKey;
    // The main window's screen rectangle: the caller sets it to the window's current rectangle
    // before writing (and before reading, for the first start's write).
    std::int32_t windowLeft = 0;
    std::int32_t windowTop = 0;
    std::int32_t windowRight = 0;
    std::int32_t windowBottom = 0;
    std::int32_t repeatType = 1205;
    std::int32_t repeatHours = 0;
    std::int32_t repeatMinutes = 0;
    std::int32_t repeatSeconds = 0;
    std::string emailServer;
    std::string emailUserId;
    std::string emailPwd;
    std::int32_t commentColor = 0x286000;
    std::int32_t eventColor = 0x800080;
    std::int32_t textColor = 0;
    std::int32_t backColor = 0xFFFFFF;
    std::int32_t specialKeyColor = 0xFF0000;
    std::int32_t commentBold = 0;
    std::int32_t eventBold = 0;
    std::int32_t specialBold = 0;
    std::int32_t textBold = 0;
    std::string skinName;

    bool operator==(const Settings&) const = default;
};

// The playback options a new keystroke macro starts with.
PlaybackOptions DefaultPlaybackOptions(const Settings& settings);

// One value, created with its default when missing. When the key cannot be used the default is
// returned and nothing is stored.
std::int32_t ReadNumber(SettingsBackend& backend, std::string_view name, std::int32_t defaultValue);
std::string ReadText(SettingsBackend& backend, std::string_view name, std::string_view defaultValue,
                     TextEncoding encoding = TextEncoding::Ansi);
void WriteNumber(SettingsBackend& backend, std::string_view name, std::int32_t value);
void WriteText(SettingsBackend& backend, std::string_view name, std::string_view value,
               TextEncoding encoding = TextEncoding::Ansi);

// Start-up: fills `settings`, storing the whole set from the values `settings` holds on the first
// start. Returns whether the main window is to be moved to the stored rectangle.
bool ReadAllSettings(SettingsBackend& backend, const SecretProtector& protector,
                     std::string_view programFolder, Settings& settings);

// Normal end: stores the whole set. `programFolder` ends with a backslash.
void WriteAllSettings(SettingsBackend& backend, const SecretProtector& protector,
                      std::string_view programFolder, const Settings& settings);

} // namespace tessaly
