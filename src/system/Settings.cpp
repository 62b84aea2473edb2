/*
 * Moves the user settings between a Settings object and a store of named values. One table pairs
 * each value name with a member, a storage form and a default; reading all and writing all walk
 * that table and let the form pick the conversion. Passwords pass through the protector on the
 * way. The reading helpers store a default for what they find missing, so reading also writes.
 * Each helper opens the key before it touches a value, since a backend finds and stores nothing
 * until that succeeds. The in-memory backend keeps to the same rules on a map.
 */
#include "Settings.h"

#include "Utf16Units.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace tessaly {

namespace {

enum class FieldForm {
    Number,
    Text,
    // A file name: UTF-8, stored as wide text.
    FileName,
    // Protected; its older form is plain text.
    ProtectedOverPlain,
    // Protected; its older form is text scrambled with kOlderPasswordScramble.
    ProtectedOverScrambled,
};

// The form tells which member pointer is set: number for Number, text for the other forms. The
// unused pointer is null and must not be followed.
struct Field {
    std::string_view name;
    FieldForm form;
    std::int32_t Settings::*number;
    std::string Settings::*text;
    std::int32_t numberDefault;
};

// Both helpers are constexpr and return the same type, so the table below is built at compile time
// and its element type and length are deduced.
constexpr Field NumberField(std::string_view name, std::int32_t Settings::*member,
                            std::int32_t defaultValue) {
    return {name, FieldForm::Number, member, nullptr, defaultValue};
}

constexpr Field TextField(std::string_view name, std::string Settings::*member,
                          FieldForm form = FieldForm::Text) {
    return {name, form, nullptr, member, 0};
}

// Every stored setting with its default when missing, in the order both read all and write all
// go through them ("SkinName" last). Every text default is empty.
constexpr std::array kFields = {
    NumberField("Playback Speed", &Settings::playbackSpeed, -1),
    NumberField("Record Mouse", &Settings::recordMouse, -1),
    NumberField("Record Keyboard", &Settings::recordKeyboard, -1),
    NumberField("Repeat Count", &Settings::repeatCount, 1),
    NumberField("Default Macro Type", &Settings::defaultMacroType, -1),
    NumberField("ShowProgress", &Settings::showProgress, -1),
    NumberField("ProgressX", &Settings::progressX, 0),
    NumberField("ProgressY", &Settings::progressY, 0),
    TextField("Last File Name", &Settings::lastFileName, FieldForm::FileName),
    TextField("Secure Password", &Settings::securePassword, FieldForm::ProtectedOverScrambled),
    TextField("Activation Hot Key", &Settings::activationHotKey),
    TextField("Macro Stop Hot Key", &Settings::macroStopHotKey),
    TextField("EnableDisableHotKey", &Settings::enableDisableHotKey),
    NumberField("Left", &Settings::windowLeft, -1),
    NumberField("Top", &Settings::windowTop, -1),
    NumberField("Right", &Settings::windowRight, -1),
    NumberField("Bottom", &Settings::windowBottom, -1),
    NumberField("RepeatType", &Settings::repeatType, 1205),
    NumberField("RepeatHours", &Settings::repeatHours, 0),
    NumberField("RepeatMinutes", &Settings::repeatMinutes, 0),
    NumberField("RepeatSeconds", &Settings::repeatSeconds, 0),
    TextField("EmailServer", &Settings::emailServer),
    TextField("EmailUserId", &Settings::emailUserId),
    TextField("EmailPwd", &Settings::emailPwd, FieldForm::ProtectedOverPlain),
    NumberField("CommentColor", &Settings::commentColor, 0x286000),
    NumberField("EventColor", &Settings::eventColor, 0x800080),
    NumberField("TextColor", &Settings::textColor, 0),
    NumberField("BackColor", &Settings::backColor, 0xFFFFFF),
    NumberField("SpecialKeyColor", &Settings::specialKeyColor, 0xFF0000),
    NumberField("CommentBold", &Settings::commentBold, 0),
    NumberField("EventBold", &Settings::eventBold, 0),
    NumberField("SpecialBold", &Settings::specialBold, 0),
    NumberField("TextBold", &Settings::textBold, 0),
    TextField("SkinName", &Settings::skinName),
};

// The first-start test reads this value with a default no saved set ever holds.
constexpr std::string_view kFirstRunProbe = "Playback Speed";
// The mark equals the table's own default for this value, so a store that holds only the probe's
// default still counts as a first start.
constexpr std::int32_t kFirstRunMark = -1;

constexpr std::string_view kDefaultStopHotKey = "Pause";
// Written with every save for other programs that look for the program's file.
constexpr std::string_view kPathValue = "Path";
constexpr std::string_view kProgramFileName = "vandrisko.exe";

// Exclusive-or undoes itself: 'a' (0x61) was stored as 0xC4, and 0xC4 combined with 0xA5 is 0x61
// again. The text is taken by value, so only this copy changes.
std::string Unscramble(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(static_cast<std::uint8_t>(c) ^ kOlderPasswordScramble);
    }
    return text;
}

// An empty password is stored as an empty binary value without asking the protector: there is
// nothing to hide, and it reads back the same for any user.
void WriteProtected(SettingsBackend& backend, const SecretProtector& protector,
                    std::string_view name, std::string_view plain) {
    if (!backend.OpenOrCreateKey()) {
        return;
    }
    if (plain.empty()) {
        backend.WriteBinary(name, {});
        return;
    }
    // When the platform cannot protect it, the stored value is left as it was rather than
    // replaced by something that no longer holds the password.
    if (const auto bytes = protector.Protect(plain)) {
        backend.WriteBinary(name, *bytes);
    }
}

// The stored password in any of its forms; missing when there is none or it does not fit the
// text buffer. A protected value this user cannot unprotect reads as empty.
std::optional<std::string> ReadStoredSecret(SettingsBackend& backend,
                                            const SecretProtector& protector, std::string_view name,
                                            FieldForm form) {
    // The stored kind, not the form, decides whether the protector is used. Once a save has
    // replaced an older text with a Binary value, the unscrambling below is no longer reached for
    // it.
    switch (backend.ValueKind(name)) {
    case SettingsValueKind::Absent:
        return std::nullopt;
    case SettingsValueKind::Binary: {
        const auto bytes = backend.ReadBinary(name);
        if (!bytes) {
            return std::nullopt;
        }
        // Empty bytes are what WriteProtected stores for an empty password; they never went
        // through the protector, so they are not handed to it.
        return bytes->empty() ? std::string() : protector.Unprotect(*bytes).value_or("");
    }
    default: {
        auto older = backend.ReadText(name, TextEncoding::Ansi);
        if (older && form == FieldForm::ProtectedOverScrambled) {
            return Unscramble(std::move(*older));
        }
        return older;
    }
    }
}

std::string ReadProtected(SettingsBackend& backend, const SecretProtector& protector,
                          std::string_view name, FieldForm form) {
    if (!backend.OpenOrCreateKey()) {
        return {};
    }
    // An empty password counts as found, so a value that cannot be unprotected is not overwritten
    // here. Only a missing one is created, as ReadNumber and ReadText do for theirs.
    if (auto secret = ReadStoredSecret(backend, protector, name, form)) {
        return std::move(*secret);
    }
    WriteProtected(backend, protector, name, {});
    return {};
}

// Follows the member pointer that belongs to the form. The cases must match those in WriteField,
// or a value would be written in one form and read in another.
void ReadField(SettingsBackend& backend, const SecretProtector& protector, const Field& field,
               Settings& settings) {
    switch (field.form) {
    case FieldForm::Number:
        settings.*field.number = ReadNumber(backend, field.name, field.numberDefault);
        return;
    case FieldForm::Text:
        settings.*field.text = ReadText(backend, field.name, {});
        return;
    case FieldForm::FileName:
        settings.*field.text = ReadText(backend, field.name, {}, TextEncoding::Utf8);
        return;
    case FieldForm::ProtectedOverPlain:
    case FieldForm::ProtectedOverScrambled:
        settings.*field.text = ReadProtected(backend, protector, field.name, field.form);
        return;
    }
}

void WriteField(SettingsBackend& backend, const SecretProtector& protector, const Field& field,
                const Settings& settings) {
    switch (field.form) {
    case FieldForm::Number:
        WriteNumber(backend, field.name, settings.*field.number);
        return;
    case FieldForm::Text:
        WriteText(backend, field.name, settings.*field.text);
        return;
    case FieldForm::FileName:
        WriteText(backend, field.name, settings.*field.text, TextEncoding::Utf8);
        return;
    case FieldForm::ProtectedOverPlain:
    case FieldForm::ProtectedOverScrambled:
        WriteProtected(backend, protector, field.name, settings.*field.text);
        return;
    }
}

// What the members become after reading, whatever was stored.
void CompleteAfterReading(Settings& settings) {
    // An empty name is how WriteAllSettings stores the sample file, so this turns it back.
    if (settings.lastFileName.empty()) {
        settings.lastFileName = kSampleFileName;
    }
    // The stop key is not left empty: after a reading, an empty one becomes Pause, and the next
    // full write stores that.
    if (settings.macroStopHotKey.empty()) {
        settings.macroStopHotKey = kDefaultStopHotKey;
    }
}

} // namespace

// Both limits matter: 513 units with a zero after the tenth are refused for their size, 512 units
// without a zero for lack of room, while 511 units and a zero pass.
bool FitsTextBuffer(std::size_t stored, std::size_t beforeZero) {
    return stored <= kTextBufferSize && beforeZero < kTextBufferSize;
}

std::optional<std::string> TextFromStoredBytes(std::span<const std::uint8_t> bytes) {
    // Without a zero the search stops at the end of the bytes and the whole value is the text. The
    // bytes ab, zero, cd read as ab.
    const auto end = std::ranges::find(bytes, std::uint8_t{0});
    if (!FitsTextBuffer(bytes.size(), static_cast<std::size_t>(end - bytes.begin()))) {
        return std::nullopt;
    }
    return std::string(bytes.begin(), end);
}

// Replaces kind and bytes together, so a value never keeps the kind of its predecessor. The key's
// state is not looked at, which lets values be placed before it is opened; the Write methods check
// it themselves.
void InMemorySettingsBackend::Put(std::string_view name, SettingsValueKind kind,
                                  std::vector<std::uint8_t> bytes) {
    values_.insert_or_assign(std::string(name), StoredValue{kind, std::move(bytes)});
}

void InMemorySettingsBackend::PutText(std::string_view name, std::string_view text) {
    Put(name, SettingsValueKind::Text, std::vector<std::uint8_t>(text.begin(), text.end()));
}

void InMemorySettingsBackend::Erase(std::string_view name) {
    // The map's transparent comparison finds a string_view without building a string; erasing by
    // such a key would need C++23, hence the iterator.
    if (const auto found = values_.find(name); found != values_.end()) {
        values_.erase(found);
    }
}

// The overridden read methods all look values up here, so a key that is not open makes every value
// seem absent. The pointer stays valid until that entry is erased, since map nodes do not move.
const InMemorySettingsBackend::StoredValue*
InMemorySettingsBackend::Find(std::string_view name) const {
    if (!keyOpen_) {
        return nullptr;
    }
    const auto found = values_.find(name);
    return found == values_.end() ? nullptr : &found->second;
}

bool InMemorySettingsBackend::OpenOrCreateKey() {
    // Taken anew at each call: after SetKeyUsable(false) an open key stays open until the next
    // call, which closes it.
    keyOpen_ = keyUsable_;
    return keyOpen_;
}

SettingsValueKind InMemorySettingsBackend::ValueKind(std::string_view name) {
    const StoredValue* value = Find(name);
    return value ? value->kind : SettingsValueKind::Absent;
}

std::optional<std::int32_t> InMemorySettingsBackend::ReadNumber(std::string_view name) {
    const StoredValue* value = Find(name);
    std::int32_t number = 0;
    // The size must be checked before the copy, which takes four bytes from the vector.
    if (!value || value->bytes.size() != sizeof number) {
        return std::nullopt;
    }
    std::memcpy(&number, value->bytes.data(), sizeof number);
    return number;
}

std::optional<std::string> InMemorySettingsBackend::ReadText(std::string_view name,
                                                             TextEncoding encoding) {
    const StoredValue* value = Find(name);
    if (!value) {
        return std::nullopt;
    }
    if (encoding == TextEncoding::Ansi) {
        return TextFromStoredBytes(value->bytes);
    }
    // The registry would hold the name as wide text: the buffer counts its UTF-16 units.
    const std::string_view stored(reinterpret_cast<const char*>(value->bytes.data()),
                                  value->bytes.size());
    const std::string_view text = stored.substr(0, stored.find('\0'));
    // Units, not bytes, are counted: 300 letters of two UTF-8 bytes each take 600 bytes but 300
    // units, so the name fits.
    if (!FitsTextBuffer(Utf16Length(stored), Utf16Length(text))) {
        return std::nullopt;
    }
    return std::string(text);
}

std::optional<std::vector<std::uint8_t>>
InMemorySettingsBackend::ReadBinary(std::string_view name) {
    const StoredValue* value = Find(name);
    return value ? std::optional(value->bytes) : std::nullopt;
}

void InMemorySettingsBackend::WriteNumber(std::string_view name, std::int32_t value) {
    if (!keyOpen_) {
        return;
    }
    std::vector<std::uint8_t> bytes(sizeof value);
    std::memcpy(bytes.data(), &value, sizeof value);
    Put(name, SettingsValueKind::Number, std::move(bytes));
}

void InMemorySettingsBackend::WriteText(std::string_view name, std::string_view value,
                                        TextEncoding /*encoding*/) {
    if (keyOpen_) {
        PutText(name, value);
    }
}

void InMemorySettingsBackend::WriteBinary(std::string_view name,
                                          std::span<const std::uint8_t> bytes) {
    if (keyOpen_) {
        Put(name, SettingsValueKind::Binary, std::vector(bytes.begin(), bytes.end()));
    }
}

std::int32_t ReadNumber(SettingsBackend& backend, std::string_view name,
                        std::int32_t defaultValue) {
    if (!backend.OpenOrCreateKey()) {
        return defaultValue;
    }
    // A value of the wrong size counts as missing too, so it is replaced by the default.
    if (const auto stored = backend.ReadNumber(name)) {
        return *stored;
    }
    backend.WriteNumber(name, defaultValue);
    return defaultValue;
}

std::string ReadText(SettingsBackend& backend, std::string_view name, std::string_view defaultValue,
                     TextEncoding encoding) {
    if (!backend.OpenOrCreateKey()) {
        return std::string(defaultValue);
    }
    if (auto stored = backend.ReadText(name, encoding)) {
        return std::move(*stored);
    }
    backend.WriteText(name, defaultValue, encoding);
    return std::string(defaultValue);
}

void WriteNumber(SettingsBackend& backend, std::string_view name, std::int32_t value) {
    if (backend.OpenOrCreateKey()) {
        backend.WriteNumber(name, value);
    }
}

void WriteText(SettingsBackend& backend, std::string_view name, std::string_view value,
               TextEncoding encoding) {
    if (backend.OpenOrCreateKey()) {
        backend.WriteText(name, value, encoding);
    }
}

bool ReadAllSettings(SettingsBackend& backend, const SecretProtector& protector,
                     std::string_view programFolder, Settings& settings) {
    // Without a usable key every read would give its "missing" default (-1 for the speed, the
    // presets and the window), values the program cannot work with; the starting values are what
    // a first start would have stored, so they stay.
    if (!backend.OpenOrCreateKey()) {
        CompleteAfterReading(settings);
        return false;
    }
    // On an empty store this read itself stores -1 and returns it, so the whole set is then
    // written from the values the caller passed in. With the initial speed of 5 stored, the next
    // start reads 5 and skips this.
    if (ReadNumber(backend, kFirstRunProbe, kFirstRunMark) == kFirstRunMark) {
        WriteAllSettings(backend, protector, programFolder, settings);
    }
    for (const Field& field : kFields) {
        ReadField(backend, protector, field, settings);
    }
    CompleteAfterReading(settings);
    // -1 is the table's default for "Bottom", so it shows that no rectangle was stored and the
    // window is to stay where it is.
    return settings.windowBottom != -1;
}

void WriteAllSettings(SettingsBackend& backend, const SecretProtector& protector,
                      std::string_view programFolder, const Settings& settings) {
    // A copy, because the file name may be cleared for storing while the caller's settings must
    // keep it.
    Settings stored = settings;
    // The sample file is stored as no name, so a start that finds no name opens it again.
    if (stored.lastFileName == kSampleFileName) {
        stored.lastFileName.clear();
    }
    for (const Field& field : kFields) {
        WriteField(backend, protector, field, stored);
    }
    // This value is not in the table, so ReadAllSettings does not read it. The folder already ends
    // with a backslash, so the parts are joined without one.
    WriteText(backend, kPathValue, std::string(programFolder) + std::string(kProgramFileName),
              TextEncoding::Utf8);
}

PlaybackOptions DefaultPlaybackOptions(const Settings& settings) {
    // The initializers must stay in the order in which PlaybackOptions declares its members, as
    // C++20 requires.
    return {.speed = settings.playbackSpeed,
            .showProgress = settings.showProgress,
            .repeatCount = settings.repeatCount,
            .repeatType = settings.repeatType,
            .repeatHours = settings.repeatHours,
            .repeatMinutes = settings.repeatMinutes,
            .repeatSeconds = settings.repeatSeconds};
}

} // namespace tessaly
