// The settings in the registry of the current user, and the passwords protected with the user's
// data protection keys.
#pragma once

#include "system/HandlesWin32.h"
#include "system/Settings.h"

#include <windows.h>

#include <string>

namespace tessaly {

// Values under a key of HKEY_CURRENT_USER: the program's own key, or another one so that tests
// leave the user's settings alone. REG_SZ and REG_EXPAND_SZ values are Text, REG_DWORD values
// Number, REG_BINARY values Binary. File names are read and written as wide text.
class RegistrySettingsBackend final : public SettingsBackend {
  public:
    explicit RegistrySettingsBackend(std::string subkeyPath = std::string(kSettingsKeyPath));

    bool OpenOrCreateKey() override;
    SettingsValueKind ValueKind(std::string_view name) override;
    std::optional<std::int32_t> ReadNumber(std::string_view name) override;
    std::optional<std::string> ReadText(std::string_view name, TextEncoding encoding) override;
    std::optional<std::vector<std::uint8_t>> ReadBinary(std::string_view name) override;
    void WriteNumber(std::string_view name, std::int32_t value) override;
    void WriteText(std::string_view name, std::string_view value, TextEncoding encoding) override;
    void WriteBinary(std::string_view name, std::span<const std::uint8_t> bytes) override;

  private:
    std::optional<std::string> ReadWideText(std::string_view name);
    void Write(std::string_view name, DWORD type, const void* data, std::size_t size);

    std::string subkeyPath_;
    UniqueRegistryKey key_;
};

// CryptProtectData without an extra secret: only the same user on the same machine can read the
// bytes back. Never shows a prompt.
class DpapiSecretProtector final : public SecretProtector {
  public:
    std::optional<std::vector<std::uint8_t>> Protect(std::string_view plain) const override;
    std::optional<std::string> Unprotect(std::span<const std::uint8_t> bytes) const override;
};

} // namespace tessaly
