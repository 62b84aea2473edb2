/*
 * Works on the text of paths alone and never asks the file system. A path is cut into steps at
 * either slash, each step is resolved or refused, and the steps that remain are joined again below
 * a normalised base. ConfinedPath and ConfinePattern share that route, while CheckedTargetFolder
 * refuses dot steps instead of resolving them. Steps are views into the text they were cut from,
 * so that text must stay unchanged until the joined result, an owned string, has been built.
 */
#include "SetupPaths.h"

#include "../language/TextCase.h"

#include <algorithm>
#include <array>
#include <vector>

namespace tessaly {
namespace {

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

bool IsAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Characters no Windows file name may hold (the separators are handled by the callers). The
// colon is among them: in a name it would name a drive or a stream.
bool IsForbiddenInName(char c) {
    // The cast keeps UTF-8 text usable: where char is signed, bytes from 0x80 up are negative and
    // would count as control characters.
    return static_cast<unsigned char>(c) < 32 ||
           std::string_view("<>:\"|?*").find(c) != std::string_view::npos;
}

// `allowed` exempts characters that are otherwise refused; ConfinePattern passes "*?" so that a
// name pattern keeps its wildcards.
bool HasForbidden(std::string_view step, std::string_view allowed = {}) {
    return std::ranges::any_of(step, [&](char c) {
        return IsForbiddenInName(c) && allowed.find(c) == std::string_view::npos;
    });
}

// "..." or ". ." climb or vanish in ways that differ between Windows' layers; only "." and ".."
// have a meaning setup resolves itself.
bool IsDotsAndBlanks(std::string_view step) {
    // The emptiness test is needed because find_first_not_of also returns npos for an empty step,
    // which the callers treat in their own ways.
    return !step.empty() && step.find_first_not_of(". \t") == std::string_view::npos;
}

// Windows opens the device whatever folder a device name stands in, with any extension.
bool IsDeviceName(std::string_view step) {
    static constexpr std::array<std::string_view, 24> kDevices = {
        "con",  "prn",  "aux",  "nul",  "com1", "com2", "com3",   "com4",
        "com5", "com6", "com7", "com8", "com9", "lpt1", "lpt2",   "lpt3",
        "lpt4", "lpt5", "lpt6", "lpt7", "lpt8", "lpt9", "conin$", "conout$"};
    // Cuts at the first dot, not the last, so "nul.tar.gz" is compared as "nul". Without a dot the
    // whole step is the stem.
    std::string_view stem = step.substr(0, step.find('.'));
    stem = TrimmedBlanks(stem);
    return std::ranges::any_of(
        kDevices, [&](std::string_view device) { return EqualsIgnoringCase(stem, device); });
}

// Keeps empty steps: "a\\b" with two separators gives "a", "" and "b", a trailing separator gives
// a last empty step, and empty text gives one empty step. ResolveSteps drops them and
// CheckedTargetFolder refuses them.
std::vector<std::string_view> SplitSteps(std::string_view path) {
    std::vector<std::string_view> steps;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = start;
        while (end < path.size() && !IsSeparator(path[end])) {
            ++end;
        }
        steps.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return steps;
}

// The steps of `relative` resolved below the base; none when it leaves the base or holds a step
// that cannot be a plain name.
std::optional<std::vector<std::string_view>> ResolveSteps(std::string_view relative) {
    if (!relative.empty() && IsSeparator(relative.front())) {
        return std::nullopt;
    }
    std::vector<std::string_view> resolved;
    for (const std::string_view step : SplitSteps(relative)) {
        if (step.empty() || step == ".") {
            continue;
        }
        // "a\..\b" resolves to "b", but "a\..\..\b" fails at its second "..", when no step is left
        // to take back. A path that leaves the base is refused even if later steps would lead into
        // it again.
        if (step == "..") {
            if (resolved.empty()) {
                return std::nullopt;
            }
            resolved.pop_back();
            continue;
        }
        // Must come after the tests for "." and "..", which IsDotsAndBlanks would refuse as well.
        // The colon is forbidden in a name, so "C:\x" and "C:x" both end here.
        if (IsDotsAndBlanks(step) || HasForbidden(step) || IsDeviceName(step)) {
            return std::nullopt;
        }
        resolved.push_back(step);
    }
    return resolved;
}

std::string Joined(std::string_view base, const std::vector<std::string_view>& steps) {
    std::string path = NormalisedFolder(base);
    for (const std::string_view step : steps) {
        path = JoinPath(path, step);
    }
    return path;
}

// Steps over one UTF-8 character: after the first byte it passes the continuation bytes (binary
// 10xxxxxx), so a two-byte letter at 0 gives 2. `at` must lie inside the text.
size_t NextCharacter(std::string_view text, size_t at) {
    ++at;
    while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) {
        ++at;
    }
    return at;
}

// Lets a star take nothing at first and lengthens its run only after a mismatch; going back to the
// latest star is enough. "*ab" against "aab": "a" matches, "b" meets the second "a", so the star
// takes one "a" and the rest matches.
bool MatchesPlainWildcard(std::string_view pattern, std::string_view name) {
    size_t p = 0;
    size_t n = 0;
    size_t starPattern = std::string_view::npos;
    size_t starName = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starPattern = ++p;
            starName = n;
            continue;
        }
        if (p < pattern.size() && pattern[p] == '?') {
            ++p;
            n = NextCharacter(name, n);
            continue;
        }
        if (p < pattern.size() && LowerAscii(pattern[p]) == LowerAscii(name[n])) {
            ++p;
            ++n;
            continue;
        }
        if (starPattern == std::string_view::npos) {
            return false;
        }
        // Retries with the star one whole character longer. Advancing by a byte could leave `n`
        // inside a UTF-8 character, and "?" would then count part of it as one.
        p = starPattern;
        starName = NextCharacter(name, starName);
        n = starName;
    }
    // The name is used up, so only stars, which may stand for nothing, can remain: "a*" meets "a",
    // "a?" does not.
    while (p < pattern.size() && pattern[p] == '*') {
        ++p;
    }
    return p == pattern.size();
}

} // namespace

std::optional<std::string> ConfinedPath(std::string_view base, std::string_view relative) {
    const auto steps = ResolveSteps(relative);
    // No steps left means the base itself, as from "", "." or "a\..", and that is not inside the
    // base.
    if (!steps || steps->empty()) {
        return std::nullopt;
    }
    return Joined(base, *steps);
}

std::optional<ConfinedPattern> ConfinePattern(std::string_view base, std::string_view pattern) {
    // The leading separator has to be caught here: for "\*.tsy" the folder part is empty, so
    // ResolveSteps would not see it.
    if (pattern.empty() || IsSeparator(pattern.front())) {
        return std::nullopt;
    }
    const size_t lastSeparator = pattern.find_last_of("\\/");
    const std::string_view folderPart = lastSeparator == std::string_view::npos
                                            ? std::string_view()
                                            : pattern.substr(0, lastSeparator);
    const std::string_view name =
        lastSeparator == std::string_view::npos ? pattern : pattern.substr(lastSeparator + 1);
    // A name that starts with ".." also lists the parent's own entry.
    if (name.empty() || name.starts_with("..") || IsDotsAndBlanks(name) ||
        HasForbidden(name, "*?") || IsDeviceName(name)) {
        return std::nullopt;
    }
    // Wildcards are confined to the last step, because ResolveSteps refuses them in the folder
    // part. An empty list is valid here and stands for the base.
    const auto steps = ResolveSteps(folderPart);
    if (!steps) {
        return std::nullopt;
    }
    ConfinedPattern confined;
    confined.folder = Joined(base, *steps);
    confined.name = std::string(name);
    confined.pattern = JoinPath(confined.folder, confined.name);
    return confined;
}

// "Data.*" fails against "Data" at the dot, then the second try with "Data" alone succeeds. A name
// with a dot gets no second try.
bool MatchesWildcard(std::string_view pattern, std::string_view name) {
    if (MatchesPlainWildcard(pattern, name)) {
        return true;
    }
    // Listings take "*.*" for "*": a trailing ".*" also meets a name without a dot.
    return pattern.ends_with(".*") && name.find('.') == std::string_view::npos &&
           MatchesPlainWildcard(pattern.substr(0, pattern.size() - 2), name);
}

std::optional<std::string> CheckedTargetFolder(std::string_view folder) {
    std::string path(TrimmedBlanks(folder));
    std::ranges::replace(path, '/', '\\');
    // Also turns "C:\" into "C:", which the drive test below then refuses, so the root of a drive
    // is not accepted.
    while (!path.empty() && path.back() == '\\') {
        path.pop_back();
    }
    std::string_view rest = path;
    size_t rootSteps = 0; // the steps that name the share: a folder must lie below them
    if (rest.starts_with("\\\\")) {
        rest.remove_prefix(2);
        rootSteps = 2;
    } else if (rest.size() >= 3 && IsAsciiLetter(rest[0]) && rest[1] == ':' && rest[2] == '\\') {
        rest.remove_prefix(3);
    } else {
        return std::nullopt;
    }
    const std::vector<std::string_view> steps = SplitSteps(rest);
    // "\\server\share" has just the two steps that name the share and is refused;
    // "\\server\share\Tools" has three and goes on.
    if (steps.size() <= rootSteps || rest.empty()) {
        return std::nullopt;
    }
    for (const std::string_view step : steps) {
        if (step.empty() || IsDotsAndBlanks(step) || HasForbidden(step) || IsDeviceName(step)) {
            return std::nullopt;
        }
    }
    return path;
}

bool IsPlainName(std::string_view name) {
    return !TrimmedBlanks(name).empty() && name.find_first_of("\\/") == std::string_view::npos &&
           !IsDotsAndBlanks(name) && !HasForbidden(name) && !IsDeviceName(name);
}

std::string NormalisedFolder(std::string_view folder) {
    std::string normalised(folder);
    std::ranges::replace(normalised, '/', '\\');
    while (!normalised.empty() && normalised.back() == '\\') {
        normalised.pop_back();
    }
    // "C:" alone means the current folder of that drive, so a root gets back the separator the
    // loop took off.
    if (normalised.size() == 2 && normalised[1] == ':') {
        normalised += '\\';
    }
    return normalised;
}

std::string JoinPath(std::string_view folder, std::string_view name) {
    std::string path(folder);
    // An empty folder gets no separator, which leaves `name` as it is; otherwise the result would
    // be rooted.
    if (!path.empty() && !IsSeparator(path.back())) {
        path += '\\';
    }
    path += name;
    return path;
}

std::string_view FilePart(std::string_view path) {
    // The colon ends the folder part too, so "C:setup.exe" gives "setup.exe". A path that ends in
    // a separator gives an empty name.
    const size_t last = path.find_last_of("\\/:");
    return last == std::string_view::npos ? path : path.substr(last + 1);
}

bool IsInstallerProgramName(std::string_view programPath) {
    const std::string_view name = FilePart(programPath);
    return name.size() >= 5 && EqualsIgnoringCase(name.substr(0, 5), "setup");
}

} // namespace tessaly
