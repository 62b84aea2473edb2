// The settings in the real registry and the passwords under the user's data protection. Each test
// works below a key of its own, removed before and after, so the user's settings stay untouched;
// what was stored is checked with plain registry calls, not through the backend.
#include "../support/macro_rows.h"
#include "system/SettingsRegistryWin32.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

namespace tessaly {
namespace {

// Adds no terminating zero; a case that wants one appends it to the text itself.
std::vector<std::uint8_t> Bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

// Type and bytes are compared together, so the right bytes under the wrong registry type still
// fail a test.
struct RawValue {
    DWORD type = REG_NONE;
    std::vector<std::uint8_t> bytes;
    bool operator==(const RawValue&) const = default;
};

class RegistrySettings : public ::testing::Test {
  protected:
    // The result is ignored because the key is normally missing at this point. TearDown does
    // require success, so each test using this fixture must have created something below testRoot.
    void SetUp() override { ::RegDeleteTreeA(HKEY_CURRENT_USER, testRoot.c_str()); }
    void TearDown() override {
        EXPECT_EQ(::RegDeleteTreeA(HKEY_CURRENT_USER, testRoot.c_str()), ERROR_SUCCESS);
    }

    // Asks twice: first for the type and size, then for the bytes. A missing key, a missing value
    // and a failed read all give none.
    std::optional<RawValue> Raw(std::string_view name) const {
        HKEY opened = nullptr;
        if (::RegOpenKeyExA(HKEY_CURRENT_USER, keyPath.c_str(), 0, KEY_QUERY_VALUE, &opened) !=
            ERROR_SUCCESS) {
            return std::nullopt;
        }
        const UniqueRegistryKey key(opened);
        const std::string valueName(name);
        RawValue value;
        DWORD size = 0;
        if (::RegQueryValueExA(key.get(), valueName.c_str(), nullptr, &value.type, nullptr,
                               &size) != ERROR_SUCCESS) {
            return std::nullopt;
        }
        value.bytes.resize(size);
        if (::RegQueryValueExA(key.get(), valueName.c_str(), nullptr, nullptr, value.bytes.data(),
                               &size) != ERROR_SUCCESS) {
            return std::nullopt;
        }
        // The second call reports how many bytes it really delivered.
        value.bytes.resize(size);
        return value;
    }

    // A REG_SZ value's text; the registry may count a terminating zero after it.
    std::optional<std::string> RawText(std::string_view name) const {
        const auto value = Raw(name);
        if (!value || value->type != REG_SZ) {
            return std::nullopt;
        }
        // The text ends at the first zero, or at the end of the bytes when none was stored.
        return std::string(value->bytes.begin(), std::ranges::find(value->bytes, 0));
    }

    // A REG_SZ value as the wide functions read it.
    std::optional<std::wstring> RawWide(const wchar_t* name) const {
        // The buffer holds 1024 characters, but the size passed is in bytes, 2048. Text that does
        // not fit gives none rather than a shortened value.
        std::wstring text(1024, L'\0');
        DWORD size = static_cast<DWORD>(text.size() * sizeof(wchar_t));
        if (::RegGetValueW(HKEY_CURRENT_USER, WideKeyPath().c_str(), name, RRF_RT_REG_SZ, nullptr,
                           text.data(), &size) != ERROR_SUCCESS) {
            return std::nullopt;
        }
        return text.substr(0, text.find(L'\0'));
    }

    // Wide text with its terminating zero, as another program writes it.
    void PutWide(const wchar_t* name, const std::wstring& text) {
        ASSERT_EQ(::RegSetKeyValueW(HKEY_CURRENT_USER, WideKeyPath().c_str(), name, REG_SZ,
                                    text.c_str(),
                                    static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t))),
                  ERROR_SUCCESS);
    }

    // Widening char by char is correct only because the key path is plain ASCII.
    std::wstring WideKeyPath() const { return std::wstring(keyPath.begin(), keyPath.end()); }

    // Creates the key when needed and replaces an earlier value of that name. A failed ASSERT here
    // leaves only this helper, and the calling test runs on.
    void PutRaw(std::string_view name, DWORD type, const std::vector<std::uint8_t>& bytes) {
        HKEY created = nullptr;
        ASSERT_EQ(::RegCreateKeyExA(HKEY_CURRENT_USER, keyPath.c_str(), 0, nullptr, 0,
                                    KEY_SET_VALUE, nullptr, &created, nullptr),
                  ERROR_SUCCESS);
        const UniqueRegistryKey key(created);
        // A non-zero byte after the data, so the registry stores exactly the bytes given rather
        // than counting a terminating zero it finds there.
        std::vector<std::uint8_t> data = bytes;
        data.push_back('x');
        ASSERT_EQ(::RegSetValueExA(key.get(), std::string(name).c_str(), 0, type, data.data(),
                                   static_cast<DWORD>(bytes.size())),
                  ERROR_SUCCESS);
    }

    // Starts from new Settings, so nothing in the result can be left over from an earlier read.
    Settings ReadAllFresh() {
        Settings settings;
        ReadAllSettings(backend, protector, "C:\\Tessaly\\", settings);
        return settings;
    }

    // Missing keys above the settings key are created too.
    const std::string testRoot =
        "Software\\Tessaly Test " + std::to_string(::GetCurrentProcessId());
    // Members are initialised in the order they are declared: the path needs testRoot, and the
    // backend needs the path.
    const std::string keyPath = testRoot + "\\Ondrevo\\Tessaly";
    RegistrySettingsBackend backend{keyPath};
    DpapiSecretProtector protector;
};

// Reading from a missing key also stores the defaults, which is why the raw values can be checked
// before anything is written explicitly.
TEST_F(RegistrySettings, FirstStartThenRoundTrip) {
    Settings first;
    first.windowRight = 640;
    first.windowBottom = 480;
    EXPECT_TRUE(ReadAllSettings(backend, protector, "C:\\Tessaly\\", first));

    // Numbers are four-byte DWORDs, texts REG_SZ, an empty password an empty binary value.
    EXPECT_EQ(Raw("Playback Speed"), (RawValue{REG_DWORD, {5, 0, 0, 0}}));
    // The window size set before the read is what gets stored as the default: 480 is 0x01E0,
    // lowest byte first.
    EXPECT_EQ(Raw("Bottom"), (RawValue{REG_DWORD, {0xE0, 0x01, 0, 0}}));
    EXPECT_EQ(Raw("Default Macro Type"), (RawValue{REG_DWORD, {0xEE, 0x03, 0, 0}}));
    EXPECT_EQ(RawText("SkinName"), "");
    EXPECT_EQ(RawText("Path"), "C:\\Tessaly\\vandrisko.exe");
    EXPECT_EQ(Raw("EmailPwd"), (RawValue{REG_BINARY, {}}));
    EXPECT_EQ(first.macroStopHotKey, "Pause");
    EXPECT_EQ(first.lastFileName, "Sample Macros.tsy");

    Settings changed = first;
    // Zero is a real value here and must not be taken for a missing one.
    changed.playbackSpeed = 0;
    changed.repeatType = 1207;
    changed.backColor = 0x00C0FFEE;
    changed.windowLeft = -1200;
    changed.activationHotKey = "Ctrl + Alt + T";
    changed.lastFileName = "C:\\Macros\\Work.tsy";
    changed.securePassword = "open sesame";
    changed.emailPwd = "letter box";
    changed.skinName = "Slate";
    WriteAllSettings(backend, protector, "C:\\Tessaly\\", changed);
    EXPECT_EQ(RawText("Activation Hot Key"), "Ctrl + Alt + T");
    // A negative position is stored as its two's complement: -1200 is 0xFFFFFB50.
    EXPECT_EQ(Raw("Left"), (RawValue{REG_DWORD, {0x50, 0xFB, 0xFF, 0xFF}}));

    // A second backend on the same key has to get everything from the registry, not from anything
    // the first one may remember.
    RegistrySettingsBackend another{keyPath};
    Settings read;
    EXPECT_TRUE(ReadAllSettings(another, protector, "C:\\Tessaly\\", read));
    EXPECT_EQ(read, changed);
}

TEST_F(RegistrySettings, ValuesThatDoNotFitTheirBufferCountAsMissing) {
    ASSERT_TRUE(backend.OpenOrCreateKey());
    struct Case {
        DWORD type;
        std::vector<std::uint8_t> bytes;
        std::string readBack;
    };
    // The limit is 512 bytes including a terminating zero. 511 characters fit whether or not the
    // zero was stored; 512 characters do not, even without one, since no room is left for it.
    const std::string fits(511, 'w');
    const std::string tooLong(512, 'w');
    const Case texts[] = {
        {REG_SZ, Bytes(fits), fits},
        {REG_SZ, Bytes(fits + '\0'), fits},
        {REG_SZ, Bytes(tooLong), "default"},
        {REG_SZ, Bytes(tooLong + '\0'), "default"},
        {REG_SZ, Bytes(std::string(2000, 'w')), "default"},
        {REG_SZ, {'a', 'b', 'c', 0}, "abc"},
        {REG_EXPAND_SZ, Bytes("%TEMP%"), "%TEMP%"},
        {REG_BINARY, Bytes("raw"), "raw"},
    };
    for (const auto& [type, bytes, readBack] : texts) {
        SCOPED_TRACE(bytes.size());
        PutRaw("SkinName", type, bytes);
        EXPECT_EQ(ReadText(backend, "SkinName", "default"), readBack);
        // The second read passes another default. A value that did not fit still gives "default",
        // which shows that the first read stored its default in place of the unusable value.
        EXPECT_EQ(ReadText(backend, "SkinName", "other"), readBack);
    }
    // The same through the program's own writing.
    WriteText(backend, "EmailServer", fits);
    EXPECT_EQ(ReadText(backend, "EmailServer", "default"), fits);
    WriteText(backend, "EmailServer", tooLong);
    EXPECT_EQ(ReadText(backend, "EmailServer", "default"), "default");
    // The long text was written, but reading it replaced it in the registry too.
    EXPECT_EQ(RawText("EmailServer"), "default");

    // The size decides, not the type: four binary bytes are read as a number, while two or eight
    // bytes give the default 1205. Four 0xFF bytes give -1 because the number is signed.
    const struct {
        DWORD type;
        std::vector<std::uint8_t> bytes;
        std::int32_t readBack;
    } numbers[] = {
        {REG_DWORD, {0xFF, 0xFF, 0xFF, 0xFF}, -1},
        {REG_BINARY, {7, 0, 0, 0}, 7},
        {REG_BINARY, {7, 0}, 1205},
        {REG_QWORD, {7, 0, 0, 0, 0, 0, 0, 0}, 1205},
    };
    for (const auto& [type, bytes, readBack] : numbers) {
        SCOPED_TRACE(bytes.size());
        PutRaw("RepeatType", type, bytes);
        EXPECT_EQ(ReadNumber(backend, "RepeatType", 1205), readBack);
        // As with the texts, a default of 0 must not show up once the first read has stored 1205.
        EXPECT_EQ(ReadNumber(backend, "RepeatType", 0), readBack);
    }
}

// File names are wide text: a name the ANSI code page lacks is stored and read whole, and the
// reading buffer counts its characters.
TEST_F(RegistrySettings, FileNamesAreStoredAsWideText) {
    const std::string folder = test::Utf8(u8"C:\\日本\\");
    Settings settings;
    ReadAllSettings(backend, protector, folder, settings);
    // The name mixes Japanese with an accented letter, so neither the usual Japanese nor the usual
    // Western code page could hold it whole.
    settings.lastFileName = test::Utf8(u8"C:\\Macros\\日本 é.tsy");
    WriteAllSettings(backend, protector, folder, settings);
    EXPECT_EQ(RawWide(L"Last File Name"), L"C:\\Macros\\日本 é.tsy");
    EXPECT_EQ(RawWide(L"Path"), L"C:\\日本\\vandrisko.exe");
    EXPECT_EQ(ReadAllFresh().lastFileName, settings.lastFileName);

    // 511 of these characters take 1022 bytes as stored and 1533 as UTF-8, yet they are read
    // whole, so the limit counts wide characters. One more leaves no room for the terminating
    // zero, and the default name comes back.
    const struct {
        std::wstring stored;
        std::string readBack;
    } cases[] = {
        {std::wstring(511, L'日'),
         [] {
             std::string text;
             for (int i = 0; i < 511; ++i) {
                 text += test::Utf8(u8"日");
             }
             return text;
         }()},
        {std::wstring(512, L'日'), "Sample Macros.tsy"},
    };
    for (const auto& [stored, readBack] : cases) {
        SCOPED_TRACE(stored.size());
        PutWide(L"Last File Name", stored);
        EXPECT_EQ(ReadAllFresh().lastFileName, readBack);
    }
}

TEST(DpapiSecretProtector, RoundTripOnlyForIntactBytes) {
    const DpapiSecretProtector protector;
    // The byte 0xE4 followed by a plain letter is not valid UTF-8, so the round trip also shows
    // that the password is handled as bytes and not converted as text.
    const std::string plain = "p\xE4ssword with spaces";
    const auto bytes = protector.Protect(plain);
    ASSERT_TRUE(bytes);
    // An empty search result means that the plain password appears nowhere in the protected bytes.
    EXPECT_EQ(std::ranges::search(*bytes, plain).size(), 0u);
    EXPECT_EQ(protector.Unprotect(*bytes), plain);

    std::vector<std::uint8_t> damaged = *bytes;
    // Flipping one byte in the middle must make the whole value unreadable rather than give back
    // an altered password.
    damaged[damaged.size() / 2] ^= 0xFF;
    EXPECT_EQ(protector.Unprotect(damaged), std::nullopt);
    EXPECT_EQ(protector.Unprotect(Bytes("not protected")), std::nullopt);
}

TEST_F(RegistrySettings, OlderPasswordFormsAreRewrittenProtected) {
    // This read fills the key with defaults first, so the two values put in next replace stored
    // ones, as they would in a key already in use.
    ReadAllFresh();
    PutRaw("EmailPwd", REG_SZ, Bytes("plain pop"));
    std::string scrambled = "sesame";
    // XOR with the same constant undoes itself, so the loop produces the form that reading has to
    // turn back into "sesame".
    for (char& c : scrambled) {
        c = static_cast<char>(static_cast<std::uint8_t>(c) ^ kOlderPasswordScramble);
    }
    PutRaw("Secure Password", REG_SZ, Bytes(scrambled));

    const Settings read = ReadAllFresh();
    EXPECT_EQ(read.emailPwd, "plain pop");
    EXPECT_EQ(read.securePassword, "sesame");

    // The older forms were stored as text. After this write both must be binary and open with the
    // protector, which a password merely copied back would not.
    WriteAllSettings(backend, protector, "C:\\Tessaly\\", read);
    const auto emailPwd = Raw("EmailPwd");
    ASSERT_TRUE(emailPwd);
    EXPECT_EQ(emailPwd->type, static_cast<DWORD>(REG_BINARY));
    EXPECT_EQ(protector.Unprotect(emailPwd->bytes), "plain pop");
    const auto securePassword = Raw("Secure Password");
    ASSERT_TRUE(securePassword);
    EXPECT_EQ(securePassword->type, static_cast<DWORD>(REG_BINARY));
    EXPECT_EQ(protector.Unprotect(securePassword->bytes), "sesame");
    // Reading the protected form must give the same settings as reading the older forms did.
    EXPECT_EQ(ReadAllFresh(), read);
}

} // namespace
} // namespace tessaly
