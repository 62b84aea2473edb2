// A profile (INI) file read as the Windows profile functions read it, including the fixed buffers
// that values and key lists are read into, so that the programs and their tests read a file alike
// and a reader on any platform sees what the program sees. Texts are bytes as the file holds them.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessaly {

// `text` without the blanks (spaces, tabs, carriage returns) that the profile functions drop
// around names and values.
std::string_view TrimmedProfileBlanks(std::string_view text);

// A profile file's text as the profile functions see it: sections and keys compared without
// regard to capitals, blanks around names and values dropped, one pair of matching quotes around
// a value dropped, the first of two equal keys winning.
class ProfileText {
  public:
    explicit ProfileText(std::string_view text);

    // The value as a buffer of `bufferSize` characters receives it (its last place holds the
    // terminating zero); `fallback` when the section or key is missing.
    std::string Value(std::string_view section, std::string_view key, size_t bufferSize,
                      std::string_view fallback = {}) const;
    // The section's key names in file order, as far as a buffer of `bufferSize` characters holds
    // them one after the other with their zeros (a name cut short by the end stays cut).
    std::vector<std::string> KeyNames(std::string_view section, size_t bufferSize) const;

  private:
    struct Entry {
        std::string key;
        std::optional<std::string> value; // none for a line without "="
    };
    struct Section {
        std::string name;
        std::vector<Entry> entries;
    };
    const Section* Find(std::string_view section) const;
    const Entry* Find(const Section& section, std::string_view key) const;

    std::vector<Section> sections_;
};

} // namespace tessaly
