#include "SettingsRegistryWin32.h"

#include "WideTextWin32.h"

#include <wincrypt.h>
// After <wincrypt.h>, which declares the blob type it uses.
#include <dpapi.h>

#include <array>
#include <utility>

namespace tessaly {

namespace {

// A blob the data protection functions allocated: wiped, since it may hold a password, and given
// back with LocalFree.
class LocalBlob {
  public:
    LocalBlob() = default;
    LocalBlob(const LocalBlob&) = delete;
    LocalBlob& operator=(const LocalBlob&) = delete;
    ~LocalBlob() {
        if (blob.pbData) {
            ::SecureZeroMemory(blob.pbData, blob.cbData);
            ::LocalFree(blob.pbData);
        }
    }

    std::span<const std::uint8_t> Bytes() const { return {blob.pbData, blob.cbData}; }

    DATA_BLOB blob{};
};

DATA_BLOB InputBlob(const void* data, std::size_t size) {
    // The functions only read their input; the structure has no const form.
    return {static_cast<DWORD>(size), static_cast<BYTE*>(const_cast<void*>(data))};
}

} // namespace

RegistrySettingsBackend::RegistrySettingsBackend(std::string subkeyPath)
    : subkeyPath_(std::move(subkeyPath)) {}

bool RegistrySettingsBackend::OpenOrCreateKey() {
    if (key_) {
        return true;
    }
    // One call creates every missing key on the path.
    HKEY key = nullptr;
    const LONG result = ::RegCreateKeyExA(HKEY_CURRENT_USER, subkeyPath_.c_str(), 0, nullptr,
                                          REG_OPTION_NON_VOLATILE, KEY_QUERY_VALUE | KEY_SET_VALUE,
                                          nullptr, &key, nullptr);
    if (result != ERROR_SUCCESS) {
        return false;
    }
    key_.reset(key);
    return true;
}

SettingsValueKind RegistrySettingsBackend::ValueKind(std::string_view name) {
    DWORD type = REG_NONE;
    if (!key_ || ::RegQueryValueExA(key_.get(), std::string(name).c_str(), nullptr, &type, nullptr,
                                    nullptr) != ERROR_SUCCESS) {
        return SettingsValueKind::Absent;
    }
    switch (type) {
    case REG_DWORD:
        return SettingsValueKind::Number;
    case REG_SZ:
    case REG_EXPAND_SZ:
        return SettingsValueKind::Text;
    case REG_BINARY:
        return SettingsValueKind::Binary;
    default:
        return SettingsValueKind::Other;
    }
}

std::optional<std::int32_t> RegistrySettingsBackend::ReadNumber(std::string_view name) {
    DWORD value = 0;
    DWORD size = sizeof value;
    // A larger value fails with ERROR_MORE_DATA, a smaller one reports its size.
    if (!key_ ||
        ::RegQueryValueExA(key_.get(), std::string(name).c_str(), nullptr, nullptr,
                           reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS ||
        size != sizeof value) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

std::optional<std::string> RegistrySettingsBackend::ReadText(std::string_view name,
                                                             TextEncoding encoding) {
    if (encoding == TextEncoding::Utf8) {
        return ReadWideText(name);
    }
    std::array<std::uint8_t, kTextBufferSize> buffer{};
    DWORD size = static_cast<DWORD>(buffer.size());
    if (!key_ || ::RegQueryValueExA(key_.get(), std::string(name).c_str(), nullptr, nullptr,
                                    buffer.data(), &size) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    return TextFromStoredBytes(std::span(buffer).first(size));
}

// The same buffer in wide characters: a larger value fails with ERROR_MORE_DATA.
std::optional<std::string> RegistrySettingsBackend::ReadWideText(std::string_view name) {
    std::array<wchar_t, kTextBufferSize> buffer{};
    DWORD size = static_cast<DWORD>(sizeof buffer);
    if (!key_ ||
        ::RegQueryValueExW(key_.get(), WideFromUtf8(name).c_str(), nullptr, nullptr,
                           reinterpret_cast<BYTE*>(buffer.data()), &size) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    const std::wstring_view stored(buffer.data(), size / sizeof(wchar_t));
    const std::wstring_view text = stored.substr(0, stored.find(L'\0'));
    if (!FitsTextBuffer(stored.size(), text.size())) {
        return std::nullopt;
    }
    return Utf8FromWide(text);
}

std::optional<std::vector<std::uint8_t>>
RegistrySettingsBackend::ReadBinary(std::string_view name) {
    if (!key_) {
        return std::nullopt;
    }
    const std::string valueName(name);
    DWORD size = 0;
    if (::RegQueryValueExA(key_.get(), valueName.c_str(), nullptr, nullptr, nullptr, &size) !=
        ERROR_SUCCESS) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes(size);
    // The value may grow between the two queries; then the second one asks for more room.
    for (;;) {
        size = static_cast<DWORD>(bytes.size());
        const LONG result = ::RegQueryValueExA(key_.get(), valueName.c_str(), nullptr, nullptr,
                                               bytes.data(), &size);
        if (result == ERROR_SUCCESS) {
            bytes.resize(size);
            return bytes;
        }
        if (result != ERROR_MORE_DATA) {
            return std::nullopt;
        }
        bytes.resize(size);
    }
}

void RegistrySettingsBackend::Write(std::string_view name, DWORD type, const void* data,
                                    std::size_t size) {
    if (key_) {
        ::RegSetValueExA(key_.get(), std::string(name).c_str(), 0, type,
                         static_cast<const BYTE*>(data), static_cast<DWORD>(size));
    }
}

void RegistrySettingsBackend::WriteNumber(std::string_view name, std::int32_t value) {
    const DWORD number = static_cast<DWORD>(value);
    Write(name, REG_DWORD, &number, sizeof number);
}

void RegistrySettingsBackend::WriteText(std::string_view name, std::string_view value,
                                        TextEncoding encoding) {
    // The size given is the text's length. The registry itself counts a terminating zero that
    // follows the text in memory; a copy always has one, so every text is stored the same way
    // (and 511 characters still fit the reading buffer with it).
    if (encoding == TextEncoding::Ansi) {
        const std::string text(value);
        Write(name, REG_SZ, text.c_str(), text.size());
        return;
    }
    // Wide text is stored with its terminating zero, as the ANSI text ends up stored.
    const std::wstring text = WideFromUtf8(value);
    if (key_) {
        ::RegSetValueExW(key_.get(), WideFromUtf8(name).c_str(), 0, REG_SZ,
                         reinterpret_cast<const BYTE*>(text.c_str()),
                         static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
    }
}

void RegistrySettingsBackend::WriteBinary(std::string_view name,
                                          std::span<const std::uint8_t> bytes) {
    Write(name, REG_BINARY, bytes.data(), bytes.size());
}

std::optional<std::vector<std::uint8_t>>
DpapiSecretProtector::Protect(std::string_view plain) const {
    DATA_BLOB input = InputBlob(plain.data(), plain.size());
    LocalBlob output;
    static const auto protect =
        SystemEntryPoint<decltype(&::CryptProtectData)>("crypt32.dll", "CryptProtectData");
    if (protect == nullptr || !protect(&input, nullptr, nullptr, nullptr, nullptr,
                                       CRYPTPROTECT_UI_FORBIDDEN, &output.blob)) {
        return std::nullopt;
    }
    const auto bytes = output.Bytes();
    return std::vector(bytes.begin(), bytes.end());
}

std::optional<std::string>
DpapiSecretProtector::Unprotect(std::span<const std::uint8_t> bytes) const {
    DATA_BLOB input = InputBlob(bytes.data(), bytes.size());
    LocalBlob output;
    static const auto unprotect =
        SystemEntryPoint<decltype(&::CryptUnprotectData)>("crypt32.dll", "CryptUnprotectData");
    if (unprotect == nullptr || !unprotect(&input, nullptr, nullptr, nullptr, nullptr,
                                           CRYPTPROTECT_UI_FORBIDDEN, &output.blob)) {
        return std::nullopt;
    }
    const auto plain = output.Bytes();
    return std::string(plain.begin(), plain.end());
}

} // namespace tessaly
