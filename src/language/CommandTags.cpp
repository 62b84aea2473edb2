/*
 * Builds the text of command tags from values the user typed, and refuses values the macro
 * language would not give back unchanged. Each builder method describes its command in a TagForm:
 * the fields, a function that writes the tag and one that reads the values from the compiled
 * token. TagCheck writes the tag, compiles it, reads it and compares. When that fails it tests the
 * values one by one, tries short paths for path fields, and otherwise returns a refusal naming the
 * field. Nothing is escaped, so this comparison is what keeps a stray bracket from changing a
 * tag's meaning.
 */
#include "CommandTags.h"

#include "EventRecord.h"

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace tessaly {

namespace {

// The kind decides what happens to a value that fails: a Path may be replaced by its short form, a
// Number is refused as a whole, and for Text the refusal names a character.
enum class FieldKind { Text, Path, Number };

struct Field {
    std::string_view name; // as a refusal names it: "message", "program"
    FieldKind kind = FieldKind::Text;
};

using Values = std::vector<std::string>;

// How one command is written, and read back as playback reads it.
struct TagForm {
    // The message the compiled token must carry. Several forms may share one, as the Activate
    // forms do, so `read` has to tell those apart.
    uint32_t kind = 0;
    std::string_view what; // the command, for a refusal that no single field explains
    // In the order of the values that `write` takes and `read` returns; TagCheck uses one index
    // for both lists.
    std::vector<Field> fields;
    std::function<std::string(const Values&)> write;
    // Nothing when the payload is not of this form at all (another Activate mode, another file
    // operation).
    std::function<std::optional<Values>(const Token&)> read;
};

// "(a)(b)...".
std::string Bracketed(const Values& values) {
    // The values go in as they are: "a" and "b" give "(a)(b)", and a bracket inside a value is not
    // marked in any way. An empty value still gets its pair of brackets, so the later fields keep
    // their places.
    std::string text;
    for (const std::string& value : values) {
        text += '(';
        text += value;
        text += ')';
    }
    return text;
}

// An accepted tag has an empty reason and a refused one has empty text, so a caller can tell them
// apart by either part.
CommandTag Accepted(std::string text) {
    return CommandTag{std::move(text), {}};
}

CommandTag Refused(std::string why) {
    return CommandTag{{}, std::move(why)};
}

// The one gate every tag passes: the tag must compile as one tag of its own command, and every
// value must read back unchanged.
class TagCheck {
  public:
    // Keeps references, so the form must outlive the check. The builder methods hold it in a local
    // variable and use the check within one statement.
    TagCheck(const LanguageServices& language, const ShortPathSource& shortPaths,
             const TagForm& form)
        : language_(language), shortPaths_(shortPaths), form_(form) {}

    // Takes its own copy of the values, because a path may be replaced by its short form on the
    // way.
    CommandTag Build(Values values) const {
        if (ReadsBack(values)) {
            return Accepted(form_.write(values));
        }
        // Each value on its own, so that the refusal names the one at fault.
        for (size_t i = 0; i < values.size(); ++i) {
            if (ReadsBackAlone(i, values[i])) {
                continue;
            }
            // The short form is looked up only for a path that failed, so a path that reads back
            // stays as it was typed.
            const bool path = form_.fields[i].kind == FieldKind::Path;
            const std::string shortForm = path ? ShortFormOf(values[i]) : std::string();
            // The short form can still hold the character at fault, for example in a file name
            // kept as it was, so it must pass the same test.
            if (!shortForm.empty() && ReadsBackAlone(i, shortForm)) {
                values[i] = shortForm;
                continue;
            }
            // The first field at fault ends the search; a second one shows up when the user tries
            // again.
            return Refused(RefusalFor(i, values[i]));
        }
        // Checks the whole tag again, since paths may have been replaced and values that pass
        // alone may still fail together. If that happens no single field can be blamed, so the
        // refusal names the command.
        if (ReadsBack(values)) {
            return Accepted(form_.write(values));
        }
        return Refused("The " + std::string(form_.what) +
                       " cannot be written into the macro with these values. Please change them.");
    }

  private:
    bool ReadsBack(const Values& values) const {
        const std::string text = form_.write(values);
        Token token;
        // The tag must take up the whole text. A value that ends it early or starts another would
        // leave a rest that the macro plays as something else.
        if (TagLengthAt(language_, text, 0, token) != text.size() || token.message != form_.kind) {
            return false;
        }
        const std::optional<Values> read = form_.read(token);
        // A macro call with the trigger "a)b" is written as "(a)b)()" and reads back as the
        // trigger "a", so it fails here. A different number of values fails as well.
        return read && *read == values;
    }

    // The value with every other field at a value that always reads back.
    bool ReadsBackAlone(size_t field, const std::string& value) const {
        Values values;
        for (const Field& each : form_.fields) {
            // A number is read back through Number, which gives at least one digit, so an empty
            // text could never match; "0" can. Empty text serves for the other kinds.
            values.emplace_back(each.kind == FieldKind::Number ? "0" : "");
        }
        values[field] = value;
        return ReadsBack(values);
    }

    // A bare name has no place of its own to shorten. A file that does not exist yet (a copy's
    // destination) keeps its name in the short form of its folder.
    std::string ShortFormOf(const std::string& path) const {
        // The last separator of either kind splits the folder from the name.
        const size_t slash = path.find_last_of("\\/");
        if (slash == std::string::npos) {
            return {};
        }
        // The whole path comes first, as this shortens the file name too; an empty answer leads on
        // to the folder alone.
        if (std::string whole = shortPaths_.ShortPathOf(path); !whole.empty()) {
            return whole;
        }
        // A separator at the very start leaves no folder text to ask about.
        if (slash == 0) {
            return {};
        }
        // The folder is asked for without its separator, and the part added back begins with it.
        // If "C:\My Files" shortens to "C:\MYFILE~1", then "C:\My Files\new.txt" becomes
        // "C:\MYFILE~1\new.txt".
        const std::string folder = shortPaths_.ShortPathOf(path.substr(0, slash));
        return folder.empty() ? std::string() : folder + path.substr(slash);
    }

    // Expects a value that has just failed ReadsBackAlone; the search below relies on it.
    std::string RefusalFor(size_t field, const std::string& value) const {
        const Field& about = form_.fields[field];
        const std::string name(about.name);
        if (about.kind == FieldKind::Number) {
            return "The " + name + " cannot be " + value + ".";
        }
        // When even the empty value fails, no character is to blame and the search would have no
        // good beginning to start from. Passing this test also means that the value is not empty.
        if (!ReadsBackAlone(field, {})) {
            return "The " + name + " cannot be written into the macro. Please change it.";
        }
        // The shortest beginning of the value that no longer reads back ends with the character
        // at fault: the empty beginning reads back, the whole value does not.
        size_t good = 0;
        // Throughout the loop, the first `good` characters read back and the first `bad`
        // characters do not.
        size_t bad = value.size();
        // For the macro trigger "ab)cd" the bounds start at 0 and 5. Length 2 reads back, so good
        // is 2; length 3 does not, so bad is 3. The loop ends with them one apart, and the
        // character at index 2 is the bracket.
        while (bad - good > 1) {
            const size_t middle = good + (bad - good) / 2;
            if (ReadsBackAlone(field, value.substr(0, middle))) {
                good = middle;
            } else {
                bad = middle;
            }
        }
        const std::string character = "\"" + value.substr(good, 1) + "\"";
        // A path gets its own wording, because Build has already tried the short form by now.
        if (about.kind == FieldKind::Path) {
            return "The " + name + " cannot hold the character " + character +
                   ", and its path has no short form without it. Please choose a path without "
                   "it.";
        }
        return "The " + name + " cannot hold the character " + character + ". Please remove it.";
    }

    const LanguageServices& language_;
    const ShortPathSource& shortPaths_;
    const TagForm& form_;
};

std::string Text(std::string_view value) {
    return std::string(value);
}

// Used both for the value to write and for the number read back, so equal numbers give equal text
// and the comparison in ReadsBack holds.
std::string Number(int32_t value) {
    return std::to_string(value);
}

// The three letters share one command number, so a token of the right kind may still be of another
// mode; that gives nothing, not a list of empty values.
std::optional<Values> ActivateValues(const Token& token, char mode) {
    const ActivateFields fields = ReadActivateFields(token.payload);
    if (fields.mode != mode) {
        return std::nullopt;
    }
    if (mode == 'A') {
        return Values{fields.title};
    }
    Values values{fields.program, fields.parameters, fields.folder, Number(fields.delaySeconds)};
    if (mode == 'X') {
        // The title goes first, as in the tag and in the field list of LaunchAndActivate.
        values.insert(values.begin(), fields.title);
    }
    return values;
}

// Shared by both launching forms. The order must match the payload and the list in ActivateValues,
// or refusals would name the wrong field.
std::vector<Field> LaunchFields() {
    return {{"program", FieldKind::Path},
            {"parameters", FieldKind::Text},
            {"folder", FieldKind::Path},
            {"delay", FieldKind::Number}};
}

// All file operations share one command number, so the operation word is compared here. Without a
// target a single value is returned, to match the single field of a deletion.
std::optional<Values> FileIoValues(const Token& token, std::string_view operation,
                                   bool withTarget) {
    const FileIoFields fields = ReadFileIoFields(token.payload);
    if (fields.operation != operation) {
        return std::nullopt;
    }
    return withTarget ? Values{fields.source, fields.target} : Values{fields.source};
}

} // namespace

CommandTagBuilder::CommandTagBuilder(const LanguageServices& language,
                                     const ShortPathSource& shortPaths)
    : language_(language), shortPaths_(shortPaths) {}

CommandTag CommandTagBuilder::ActivateWindow(std::string_view title) const {
    // A title such as Notes gives "<Activate:A(Notes)>".
    const TagForm form{kCmdActivate,
                       "Activate command",
                       {{"window title", FieldKind::Text}},
                       [](const Values& v) { return "<Activate:A" + Bracketed(v) + ">"; },
                       [](const Token& t) { return ActivateValues(t, 'A'); }};
    return TagCheck(language_, shortPaths_, form).Build({Text(title)});
}

CommandTag CommandTagBuilder::LaunchAndActivate(std::string_view title, std::string_view program,
                                                std::string_view parameters,
                                                std::string_view folder,
                                                int32_t delaySeconds) const {
    // Not const, because the launch fields are added after the title below. The title Notes, the
    // program n.exe and a delay of 2 give "<Activate:X(Notes)(n.exe)()()(2)>".
    TagForm form{kCmdActivate,
                 "Activate command",
                 {{"window title", FieldKind::Text}},
                 [](const Values& v) { return "<Activate:X" + Bracketed(v) + ">"; },
                 [](const Token& t) { return ActivateValues(t, 'X'); }};
    const std::vector<Field> launch = LaunchFields();
    form.fields.insert(form.fields.end(), launch.begin(), launch.end());
    return TagCheck(language_, shortPaths_, form)
        .Build({Text(title), Text(program), Text(parameters), Text(folder), Number(delaySeconds)});
}

CommandTag CommandTagBuilder::Launch(std::string_view program, std::string_view parameters,
                                     std::string_view folder, int32_t delaySeconds) const {
    // The same fields without a title: "<Activate:L(n.exe)()()(2)>". The program and the folder
    // may each be replaced by a short path.
    const TagForm form{kCmdActivate, "Activate command", LaunchFields(),
                       [](const Values& v) { return "<Activate:L" + Bracketed(v) + ">"; },
                       [](const Token& t) { return ActivateValues(t, 'L'); }};
    return TagCheck(language_, shortPaths_, form)
        .Build({Text(program), Text(parameters), Text(folder), Number(delaySeconds)});
}

// Writes a launch command whose program is a mailto address. The recipient is plain text, so no
// short path is tried although it stands in the program's place.
CommandTag CommandTagBuilder::StartEmailProgram(std::string_view to) const {
    static constexpr std::string_view kScheme = "mailto:";
    const TagForm form{
        kCmdActivate,
        "e-mail",
        {{"recipient", FieldKind::Text}},
        [](const Values& v) { return "<Activate:L(" + std::string(kScheme) + v[0] + ")()()(0)>"; },
        [](const Token& t) -> std::optional<Values> {
            const ActivateFields fields = ReadActivateFields(t.payload);
            // The remaining fields must be as they were written, empty and 0; otherwise part of
            // the recipient has spilled over into them.
            if (fields.mode != 'L' || !fields.program.starts_with(kScheme) ||
                !fields.parameters.empty() || !fields.folder.empty() || fields.delaySeconds != 0) {
                return std::nullopt;
            }
            // The scheme is taken off again, because the comparison is with the recipient alone.
            return Values{fields.program.substr(kScheme.size())};
        }};
    return TagCheck(language_, shortPaths_, form).Build({Text(to)});
}

// There are no fields, so Build has none to test singly, and a failure would give the general
// refusal.
CommandTag CommandTagBuilder::Beep() const {
    const TagForm form{kCmdSound,
                       "sound",
                       {},
                       [](const Values&) { return "<Sound:Beep>"; },
                       [](const Token& t) -> std::optional<Values> {
                           if (!ReadSoundFields(t.payload).beep) {
                               return std::nullopt;
                           }
                           // An empty list means that the tag read back well; nothing would mean
                           // that it is another form of the command.
                           return Values{};
                       }};
    return TagCheck(language_, shortPaths_, form).Build({});
}

// The choice to wait is part of the form and not a value: it adds the W before the bracket, as in
// "<Sound:W(a.wav)>".
CommandTag CommandTagBuilder::SoundFile(std::string_view file, bool waitForEnd) const {
    const TagForm form{kCmdSound,
                       "sound",
                       {{"sound file", FieldKind::Path}},
                       [waitForEnd](const Values& v) {
                           return std::string("<Sound:") + (waitForEnd ? "W" : "") + Bracketed(v) +
                                  ">";
                       },
                       [waitForEnd](const Token& t) -> std::optional<Values> {
                           const SoundFields fields = ReadSoundFields(t.payload);
                           // The comparison of values would not notice a changed W, so the flag is
                           // compared here.
                           if (fields.beep || fields.waitForEnd != waitForEnd) {
                               return std::nullopt;
                           }
                           return Values{fields.file};
                       }};
    return TagCheck(language_, shortPaths_, form).Build({Text(file)});
}

CommandTag CommandTagBuilder::Include(std::string_view file) const {
    // The file stands without brackets and the whole payload is read back, so brackets in its name
    // do not split it into fields.
    const TagForm form{kCmdInclude,
                       "Include command",
                       {{"file to include", FieldKind::Path}},
                       [](const Values& v) { return "<Include:" + v[0] + ">"; },
                       [](const Token& t) { return std::optional<Values>({t.payload}); }};
    return TagCheck(language_, shortPaths_, form).Build({Text(file)});
}

CommandTag CommandTagBuilder::Delay(int32_t milliseconds) const {
    // The number is read from the token's key, not from its payload, so the check covers the
    // number as it was compiled.
    const TagForm form{kCmdDelay,
                       "delay",
                       {{"delay", FieldKind::Number}},
                       [](const Values& v) { return "<Delay (" + v[0] + ")>"; },
                       [](const Token& t) { return std::optional<Values>({Number(t.key)}); }};
    return TagCheck(language_, shortPaths_, form).Build({Number(milliseconds)});
}

CommandTag CommandTagBuilder::Datetime(std::string_view formatName) const {
    // The format name is the whole payload, without brackets.
    const TagForm form{kCmdDatetime,
                       "date or time",
                       {{"date or time format", FieldKind::Text}},
                       [](const Values& v) { return "<Datetime:" + v[0] + ">"; },
                       [](const Token& t) { return std::optional<Values>({t.payload}); }};
    return TagCheck(language_, shortPaths_, form).Build({Text(formatName)});
}

CommandTag CommandTagBuilder::Pause(int32_t x, int32_t y, std::string_view message) const {
    // The position 10, 20 and the message Ready give "<Pause:(10)(20)(Ready)>". The numbers pass
    // through ReadDecimal on the way back.
    const TagForm form{
        kCmdPause,
        "pause",
        {{"horizontal position", FieldKind::Number},
         {"vertical position", FieldKind::Number},
         {"message", FieldKind::Text}},
        [](const Values& v) { return "<Pause:" + Bracketed(v) + ">"; },
        [](const Token& t) {
            const PauseFields fields = ReadPauseFields(t.payload);
            return std::optional<Values>({Number(fields.x), Number(fields.y), fields.message});
        }};
    return TagCheck(language_, shortPaths_, form).Build({Number(x), Number(y), Text(message)});
}

CommandTag CommandTagBuilder::CallMacro(std::string_view trigger,
                                        std::string_view description) const {
    // The two fields differ in what they can hold. The trigger ends at the first closing bracket,
    // while the description runs to the last character of the payload and may hold brackets.
    const TagForm form{kCmdCallMacro,
                       "macro call",
                       {{"macro's trigger", FieldKind::Text}, {"description", FieldKind::Text}},
                       [](const Values& v) { return "<CallMacro:" + Bracketed(v) + ">"; },
                       [](const Token& t) {
                           const CallMacroFields fields = ReadCallMacroFields(t.payload);
                           return std::optional<Values>({fields.trigger, fields.description});
                       }};
    return TagCheck(language_, shortPaths_, form).Build({Text(trigger), Text(description)});
}

CommandTag CommandTagBuilder::CallDll(std::string_view library, std::string_view function) const {
    // Only the library may be shortened; a function name that fails is refused.
    const TagForm form{kCmdCallDll,
                       "library call",
                       {{"library", FieldKind::Path}, {"function name", FieldKind::Text}},
                       [](const Values& v) { return "<CallDLL:" + Bracketed(v) + ">"; },
                       [](const Token& t) {
                           const CallDllFields fields = ReadCallDllFields(t.payload);
                           return std::optional<Values>({fields.library, fields.function});
                       }};
    return TagCheck(language_, shortPaths_, form).Build({Text(library), Text(function)});
}

// The mode comes from the program and not from typed text, so the command line is the one value
// that a refusal can name.
CommandTag CommandTagBuilder::Reboot(RebootMode mode, std::string_view arguments) const {
    const TagForm form{kCmdReboot,
                       "Reboot command",
                       {{"command line for the restart", FieldKind::Text}},
                       [mode](const Values& v) {
                           return "<Reboot:(" + std::string(RebootModeWord(mode)) + ")" +
                                  Bracketed(v) + ">";
                       },
                       [mode](const Token& t) -> std::optional<Values> {
                           const RebootFields fields = ReadRebootFields(t.payload);
                           // An unknown word gives an empty optional, which is never equal to a
                           // mode, so it is rejected together with the wrong modes.
                           if (RebootModeOf(fields.mode) != mode) {
                               return std::nullopt;
                           }
                           return Values{fields.arguments};
                       }};
    return TagCheck(language_, shortPaths_, form).Build({Text(arguments)});
}

CommandTag CommandTagBuilder::FileCopy(std::string_view source,
                                       std::string_view destination) const {
    // The destination often does not exist yet; ShortFormOf then shortens its folder and keeps the
    // new file name.
    const TagForm form{kCmdFileIo,
                       "file command",
                       {{"file to copy", FieldKind::Path}, {"destination", FieldKind::Path}},
                       [](const Values& v) { return "<FileIO:(Copy)" + Bracketed(v) + ">"; },
                       [](const Token& t) { return FileIoValues(t, "Copy", true); }};
    return TagCheck(language_, shortPaths_, form).Build({Text(source), Text(destination)});
}

CommandTag CommandTagBuilder::FileRename(std::string_view source, std::string_view newName) const {
    // A new name without a folder has no short form, so it must read back as typed or it is
    // refused.
    const TagForm form{kCmdFileIo,
                       "file command",
                       {{"file to rename", FieldKind::Path}, {"new name", FieldKind::Path}},
                       [](const Values& v) { return "<FileIO:(Rename)" + Bracketed(v) + ">"; },
                       [](const Token& t) { return FileIoValues(t, "Rename", true); }};
    return TagCheck(language_, shortPaths_, form).Build({Text(source), Text(newName)});
}

CommandTag CommandTagBuilder::FileDelete(std::string_view file) const {
    // Asks FileIoValues for the source alone, because this form has one field and a second value
    // would make every comparison fail.
    const TagForm form{kCmdFileIo,
                       "file command",
                       {{"file to delete", FieldKind::Path}},
                       [](const Values& v) { return "<FileIO:(Delete)" + Bracketed(v) + ">"; },
                       [](const Token& t) { return FileIoValues(t, "Delete", false); }};
    return TagCheck(language_, shortPaths_, form).Build({Text(file)});
}

CommandTag CommandTagBuilder::Email(const EmailFields& message) const {
    // The order of the fields, of the values passed to Build and of those read back must stay the
    // same: recipient, sender, subject, message.
    const TagForm form{
        kCmdEmail,
        "e-mail",
        {{"recipient", FieldKind::Text},
         {"sender", FieldKind::Text},
         {"subject", FieldKind::Text},
         {"message", FieldKind::Text}},
        [](const Values& v) { return "<Email:" + Bracketed(v) + ">"; },
        [](const Token& t) {
            const EmailFields fields = ReadEmailFields(t.payload);
            return std::optional<Values>({fields.to, fields.from, fields.subject, fields.body});
        }};
    return TagCheck(language_, shortPaths_, form)
        .Build({message.to, message.from, message.subject, message.body});
}

CommandTag CommandTagBuilder::EnterData(std::string_view label) const {
    // The label goes through ReadEnterDataLabel, which reads the first field of the payload.
    const TagForm form{
        kCmdEnterData,
        "Enter Data command",
        {{"label", FieldKind::Text}},
        [](const Values& v) { return "<EnterData:" + Bracketed(v) + ">"; },
        [](const Token& t) { return std::optional<Values>({ReadEnterDataLabel(t.payload)}); }};
    return TagCheck(language_, shortPaths_, form).Build({Text(label)});
}

CommandTag CommandTagBuilder::MouseClick(int32_t code) const {
    // The code is read from the token's argument; one that the compiled token does not hold
    // unchanged is refused by its number.
    const TagForm form{kCmdMouseClick,
                       "mouse click",
                       {{"mouse click", FieldKind::Number}},
                       [](const Values& v) { return "<MouseClick:" + Bracketed(v) + ">"; },
                       [](const Token& t) { return std::optional<Values>({Number(t.argument)}); }};
    return TagCheck(language_, shortPaths_, form).Build({Number(code)});
}

CommandTag CommandTagBuilder::Comment(std::string_view text) const {
    const TagForm form{kCmdComment,
                       "comment",
                       {{"comment", FieldKind::Text}},
                       [](const Values& v) { return "<Comment: " + v[0] + ">"; },
                       [](const Token& t) -> std::optional<Values> {
                           if (!t.payload.starts_with(' ')) {
                               return std::nullopt;
                           }
                           return Values{t.payload.substr(1)};
                       }};
    return TagCheck(language_, shortPaths_, form).Build({Text(text)});
}

} // namespace tessaly
