/*
 * Checks and completes what the editor's insert dialogs have collected. The checks for Activate
 * Window, Sound and Include edit their argument in place, and a refusal can leave it already
 * trimmed. Time Delay and Pause turn text into numbers and return them together with an optional
 * refusal, which has to be looked at before the numbers are used. Sound files are looked for only
 * through FileLookup.
 */
#include "DialogChecks.h"

#include "../resources/resource.h"
#include "../system/CommandLine.h"

#include <charconv>
#include <limits>
#include <utility>

namespace tessaly {
namespace {

constexpr std::string_view kWhiteSpace = " \t\r\n\v\f";

std::string WithoutTrailingSpace(std::string_view text) {
    const size_t last = text.find_last_not_of(kWhiteSpace);
    return last == std::string_view::npos ? std::string() : std::string(text.substr(0, last + 1));
}

void TrimTrailing(std::string& text) {
    text = WithoutTrailingSpace(text);
}

// A whole decimal number, spaces around it allowed; nothing for any other text.
std::optional<int64_t> WholeNumber(std::string_view text) {
    const size_t first = text.find_first_not_of(kWhiteSpace);
    if (first == std::string_view::npos) {
        return std::nullopt;
    }
    // from_chars skips no leading white space and takes no plus sign, so blanks are cut off first
    // and "+5" is refused.
    text = text.substr(first, text.find_last_not_of(kWhiteSpace) - first + 1);
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Parsing must reach the end of the text, or "12x" would pass as 12. A number too large for 64
    // bits arrives here as an error.
    if (error != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// The part of a path after its folder.
std::string_view FilePart(std::string_view path) {
    // The colon counts as a folder end too, so "C:ding" gives "ding".
    const size_t folderEnd = path.find_last_of("\\/:");
    return folderEnd == std::string_view::npos ? path : path.substr(folderEnd + 1);
}

// A name without extension is a sound file's name without its ".wav".
std::string WithSoundExtension(std::string_view name) {
    std::string full(name);
    // Looking at the file part alone keeps a dot in a folder name from counting:
    // "C:\my.sounds\ding" still gets ".wav". A name that ends in a dot is left as it is.
    if (FilePart(name).find('.') == std::string_view::npos) {
        full += ".wav";
    }
    return full;
}

// A name that does not start at a drive or a root can be looked for inside another folder.
bool IsRelative(std::string_view name) {
    return name.find(':') == std::string_view::npos && !name.starts_with('\\') &&
           !name.starts_with('/');
}

// The largest pause coordinate. The refusal prints this same constant, so message and limit stay
// in step.
constexpr int kPauseMax = 999;

} // namespace

std::optional<Refusal> CheckActivateWindow(ActivateWindowValues& values) {
    // Trimming comes before the tests for empty texts, so a title or program of blanks counts as
    // missing.
    for (std::string* text : {&values.windowTitle, &values.program, &values.parameters,
                              &values.folder, &values.delay}) {
        TrimTrailing(*text);
    }
    if (values.mode != IDC_MODE_LAUNCH && values.windowTitle.empty()) {
        return Refusal{"Please enter a window title to look for when the macro executes.",
                       IDC_ACTIVATE_TITLE};
    }
    // Activating alone leaves the program, folder and delay unchecked, and they may stay empty.
    if (values.mode == IDC_MODE_ACTIVATE) {
        return std::nullopt;
    }
    if (values.program.empty()) {
        return Refusal{"Please enter a program to launch.", IDC_PROGRAM};
    }
    // The program is known to be non-empty here. A folder the user typed is kept.
    if (values.folder.empty()) {
        values.folder = FolderOf(values.program);
    }
    if (values.delay.empty()) {
        values.delay = "0";
    }
    return std::nullopt;
}

std::optional<std::string> LocateSoundFile(std::string_view typed, const FileLookup& files) {
    if (typed.empty()) {
        return std::nullopt;
    }
    std::string name(typed);
    // The name exactly as typed goes first, so an existing file "ding" is taken before "ding.wav"
    // is tried.
    if (files.Exists(name)) {
        return name;
    }
    const std::string wave = WithSoundExtension(name);
    if (auto found = files.FindOnSearchPath(wave)) {
        return found;
    }
    // The system's own sounds are played by their bare names.
    const std::string media = files.MediaFolder();
    if (media.empty() || !IsRelative(wave)) {
        return std::nullopt;
    }
    // With a media folder of C:\Windows\Media, "ding" becomes C:\Windows\Media\ding.wav. A name
    // with a drive or a leading separator was turned away above, since joining it would give no
    // valid path.
    std::string inMedia = media + "\\" + wave;
    if (files.Exists(inMedia)) {
        return inMedia;
    }
    return std::nullopt;
}

std::optional<Refusal> CheckSound(SoundValues& values, const FileLookup& files) {
    if (values.beep) {
        return std::nullopt;
    }
    auto located = LocateSoundFile(values.fileName, files);
    if (!located) {
        return Refusal{"The .wav file is not found on the disk.  Please choose again.",
                       IDC_WAV_FILE};
    }
    // The located name replaces the typed one, so the caller gets the name of the file that was
    // found.
    values.fileName = std::move(*located);
    return std::nullopt;
}

std::optional<Refusal> CheckInclude(std::string& fileName) {
    TrimTrailing(fileName);
    if (fileName.empty()) {
        return Refusal{"Please enter a filename.", IDC_FILE_NAME};
    }
    return std::nullopt;
}

TimeDelayAnswer CheckTimeDelay(std::string_view text, DelayUnit unit) {
    const int64_t perUnit = unit == DelayUnit::Seconds ? 1000 : 1;
    const auto number = WholeNumber(text);
    // A delay command holds a signed 32-bit count of milliseconds: a longer delay would wrap to
    // a negative one.
    constexpr int64_t kLongest = std::numeric_limits<int32_t>::max();
    // Dividing the limit instead of multiplying the number avoids overflow in the test. For
    // seconds it is 2147483647 / 1000 = 2147483: that many give 2147483000 milliseconds, and
    // 2147484 is refused.
    if (!number || *number < 1 || *number > kLongest / perUnit) {
        return {0, Refusal{"This is an invalid time delay.", IDC_DELAY_VALUE}};
    }
    return {static_cast<int32_t>(*number * perUnit), std::nullopt};
}

PauseAnswer CheckPause(std::string_view x, std::string_view y) {
    PauseAnswer answer;
    // Each row ties a typed text to the answer's member that takes its number and to the control
    // to focus on refusal.
    const struct {
        std::string_view text;
        int* value;
        int field;
    } coordinates[] = {{x, &answer.x, IDC_PAUSE_X}, {y, &answer.y, IDC_PAUSE_Y}};
    // When y is refused, x has already been stored, so a refused answer can hold one valid
    // coordinate.
    for (const auto& coordinate : coordinates) {
        const auto number = WholeNumber(coordinate.text);
        if (!number || *number < 0 || *number > kPauseMax) {
            answer.refusal =
                Refusal{"Please enter an integer between 0 and " + std::to_string(kPauseMax) + ".",
                        coordinate.field};
            return answer;
        }
        *coordinate.value = static_cast<int>(*number);
    }
    return answer;
}

} // namespace tessaly
