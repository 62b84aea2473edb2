// The program's own profile reader held against the system's profile functions over the same
// files, so both read a file alike.
#include "store/ProfileText.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace tessaly {
namespace {

// Asks the system with `bufferSize` as its limit, so both readers cut a value at the same place:
// with 260, the 600 n's of "long" come back as 259 characters and a terminator.
std::string SystemValue(const std::string& file, const char* section, const char* key,
                        size_t bufferSize) {
    std::vector<char> buffer(bufferSize + 1, '\0');
    ::GetPrivateProfileStringA(section, key, "dflt", buffer.data(), static_cast<DWORD>(bufferSize),
                               file.c_str());
    return buffer.data();
}

// Passing no key makes the system return the section's key names instead of a value, one after
// another, each with its own terminator, and one more terminator after the last.
std::vector<std::string> SystemKeyNames(const std::string& file, const char* section,
                                        size_t bufferSize) {
    std::vector<char> buffer(bufferSize + 2, '\0');
    ::GetPrivateProfileStringA(section, nullptr, "", buffer.data(), static_cast<DWORD>(bufferSize),
                               file.c_str());
    std::vector<std::string> names;
    // For "half\0long\0\0" the steps go from 0 to 5 to 10, where the empty name ends the loop.
    for (const char* name = buffer.data(); *name != '\0'; name += std::strlen(name) + 1) {
        names.emplace_back(name);
    }
    return names;
}

TEST(ProfileTextAgainstTheSystem, ReadsTheSameValuesAndKeyLists) {
    const std::string text = "top=ignored\r\n"
                             "[Skins]\r\n"
                             "; a comment\r\n"
                             "  Skin0 =  red  \r\n"
                             "quoted=\" spaced \"\r\n"
                             "half=\"open\r\n"
                             "mixed='x\"\r\n"
                             "skin0=second\r\n"
                             "long=" +
                             std::string(600, 'n') +
                             "\r\n"
                             "alpha=1\r\n"
                             "[ Blue ]\r\n"
                             "TextColor=1\r\n";
    // The path must be a full one: given a bare file name, the system function looks in the
    // Windows directory.
    const std::string file =
        (std::filesystem::temp_directory_path() / "tessaly-profile-test.ini").string();
    // Binary mode keeps "\r\n" as written. The unnamed stream closes at the end of the statement,
    // so the text is on disk before the system reads it.
    std::ofstream(file, std::ios::binary) << text;
    const ProfileText profile(text);
    const struct {
        const char* section;
        const char* key;
        size_t buffer;
    } values[] = {
        {"Skins", "Skin0", 512}, {"SKINS", "skin0", 512},    {"Skins", "quoted", 512},
        {"Skins", "half", 512},  {"Skins", "mixed", 512},    {"Skins", "long", 512},
        {"Skins", "long", 260},  {"Blue", "TextColor", 512}, {"Skins", "top", 512},
        {"Nowhere", "x", 512},   {"Skins", "alpha", 3},
    };
    for (const auto& v : values) {
        EXPECT_EQ(profile.Value(v.section, v.key, v.buffer, "dflt"),
                  SystemValue(file, v.section, v.key, v.buffer))
            << v.section << "/" << v.key << " in " << v.buffer;
    }
    // The seven names as written take 41 bytes with their terminators, so 1024 holds the list and
    // the smaller sizes test where it is cut.
    for (const size_t buffer : {1024u, 40u, 20u, 16u}) {
        EXPECT_EQ(profile.KeyNames("Skins", buffer), SystemKeyNames(file, "Skins", buffer))
            << buffer;
    }
    std::filesystem::remove(file);
}

} // namespace
} // namespace tessaly
