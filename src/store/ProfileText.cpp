/*
 * Parses profile text once, in the constructor, into sections and entries in file order, and
 * answers lookups from that copy, so the source text need not outlive the object. Both lookups go
 * through the Find pair, which scans from the front and returns the first match ignoring capitals.
 * Results are then cut to what a caller's buffer of the given size would hold.
 */
#include "ProfileText.h"

#include "../language/TextCase.h"

#include <algorithm>

namespace tessaly {
namespace {

std::string_view Unquoted(std::string_view value) {
    // The size test keeps a lone quote from counting as both the opening and the closing one.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

std::string InBuffer(std::string_view text, size_t bufferSize) {
    // Without this, bufferSize - 1 would wrap to a huge count and return the whole text.
    if (bufferSize == 0) {
        return {};
    }
    return std::string(text.substr(0, bufferSize - 1));
}

} // namespace

std::string_view TrimmedProfileBlanks(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

ProfileText::ProfileText(std::string_view text) {
    Section* current = nullptr;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const std::string_view line = TrimmedProfileBlanks(text.substr(0, end));
        // A last line without a newline uses up the rest, which ends the loop.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.empty() || line.front() == ';') {
            continue;
        }
        if (line.front() == '[') {
            // With no closing bracket the count becomes huge and substr takes the rest of the line
            // as the name.
            const std::string_view name = line.substr(1, line.find(']') - 1);
            // Growing the vector may move its sections, so the pointer is taken afresh from each
            // emplace_back.
            current = &sections_.emplace_back(Section{std::string(TrimmedProfileBlanks(name)), {}});
            continue;
        }
        // Lines before the first section belong to none.
        if (current == nullptr) {
            continue;
        }
        const size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            current->entries.push_back({std::string(line), std::nullopt});
            continue;
        }
        current->entries.push_back(
            {std::string(TrimmedProfileBlanks(line.substr(0, equals))),
             std::string(Unquoted(TrimmedProfileBlanks(line.substr(equals + 1))))});
    }
}

const ProfileText::Section* ProfileText::Find(std::string_view section) const {
    const auto found = std::ranges::find_if(sections_, [&](const Section& candidate) {
        return EqualsIgnoringCase(candidate.name, section);
    });
    return found == sections_.end() ? nullptr : &*found;
}

const ProfileText::Entry* ProfileText::Find(const Section& section, std::string_view key) const {
    const auto found = std::ranges::find_if(
        section.entries, [&](const Entry& entry) { return EqualsIgnoringCase(entry.key, key); });
    return found == section.entries.end() ? nullptr : &*found;
}

std::string ProfileText::Value(std::string_view section, std::string_view key, size_t bufferSize,
                               std::string_view fallback) const {
    const Section* found = Find(section);
    const Entry* entry = found ? Find(*found, key) : nullptr;
    if (entry == nullptr) {
        return InBuffer(fallback, bufferSize);
    }
    // A key without "=" exists, so it reads as empty and not as the fallback.
    return InBuffer(entry->value.value_or(std::string()), bufferSize);
}

std::vector<std::string> ProfileText::KeyNames(std::string_view section, size_t bufferSize) const {
    std::vector<std::string> names;
    const Section* found = Find(section);
    if (found == nullptr || bufferSize < 2) {
        return names;
    }
    // Each name takes its length and a zero; the list's own closing zero takes the last place.
    size_t room = bufferSize - 1;
    for (const Entry& entry : found->entries) {
        if (entry.key.empty()) {
            continue;
        }
        // With bufferSize 10, room starts at 9; "alpha" takes 6 and leaves 3, so "beta", needing
        // 5, is cut to "be" and the list ends. With room for only a zero, nothing is added.
        if (entry.key.size() + 1 > room) {
            if (room > 1) {
                names.push_back(entry.key.substr(0, room - 1));
            }
            break;
        }
        names.push_back(entry.key);
        room -= entry.key.size() + 1;
    }
    return names;
}

} // namespace tessaly
