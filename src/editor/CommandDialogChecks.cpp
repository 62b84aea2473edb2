/*
 * Decides, from texts and control ids alone, whether a command dialog may close and what it hands
 * back. A check with values to return answers either those or a Refusal; one without answers an
 * optional Refusal. No window is touched and no state is kept between calls. The tests in a check
 * stop at the first failure, so their order decides which message the user sees.
 */
#include "CommandDialogChecks.h"

#include "../language/TextCase.h"
#include "../resources/resource.h"

#include <string>

namespace tessaly {
namespace {

constexpr std::string_view kWhiteSpace = " \t\r\n\f\v";

// The result is a view into `text`, so it must not outlive the characters passed in.
std::string_view Trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(kWhiteSpace);
    if (first == std::string_view::npos) {
        return {};
    }
    // For " ab " the first kept index is 1 and the last is 2, so the length is 2 - 1 + 1 = 2.
    return text.substr(first, text.find_last_not_of(kWhiteSpace) - first + 1);
}

// The first character of `text` that the run-after-restart command cannot carry, named for the
// user; nothing when there is none. A quotation mark would end the quoted argument early, and
// the command travels as a field of a macro tag, which holds neither ")" nor "<" or ">".
std::optional<std::string_view> UnpassableCharacter(std::string_view text) {
    // Only the first such character is named; the user may meet a second refusal after removing
    // it.
    const size_t found = text.find_first_of("\")<>");
    if (found == std::string_view::npos) {
        return std::nullopt;
    }
    switch (text[found]) {
    case '"':
        return "a quotation mark";
    case ')':
        return "a closing bracket";
    default:
        return "an angle bracket";
    }
}

// A command-line argument in quotation marks. Backslashes right before the closing mark are
// doubled: the program's start reads a backslash before a quotation mark as putting the mark into
// the argument, and two backslashes there as one backslash, the mark then ending the argument.
std::string QuotedArgument(std::string_view text) {
    const size_t kept = text.find_last_not_of('\\') + 1;
    std::string quoted = "\"";
    quoted.append(text);
    quoted.append(text.size() - kept, '\\');
    quoted += '"';
    return quoted;
}

Refusal Needs(std::string_view message, int focus) {
    return {std::string(message), focus};
}

} // namespace

// Only the file part is searched, so a dot in a folder name is no extension: "C:\v1.2\tool" gives
// an empty string. A name ending in a dot gives ".".
std::string FileExtension(std::string_view path) {
    size_t start = path.find_last_of("\\/");
    if (start != std::string_view::npos) {
        ++start;
    } else {
        // Without a separator, the file part of "C:tool.dll" starts at index 2, after the drive.
        start = path.size() >= 2 && path[1] == ':' ? 2 : 0;
    }
    const std::string_view file = path.substr(start);
    const size_t dot = file.rfind('.');
    return dot == std::string_view::npos ? std::string() : std::string(file.substr(dot));
}

Checked<DllCall> CheckDllCall(std::string_view file, std::string_view function) {
    // The file name is compared and handed back untrimmed, so "a.dll " with a trailing blank is
    // refused: its extension is ".dll ".
    if (!EqualsIgnoringCase(FileExtension(file), ".dll")) {
        return Needs("'" + std::string(file) + "' is not a DLL.  Please enter a DLL filename.",
                     IDC_FILE_NAME);
    }
    const std::string_view name = Trimmed(function);
    if (name.empty()) {
        return Needs("Please provide a function name", IDC_DLL_FUNCTION);
    }
    return DllCall{std::string(file), std::string(name)};
}

std::optional<Refusal> CheckRestartFile(std::string_view macroFile, bool fitsMacroText) {
    if (macroFile.empty()) {
        return Refusal{"Please save your macros to a file first: the macro to run after the "
                       "restart is read from that file.",
                       IDC_CHOOSE_MACRO};
    }
    const std::string_view advice = ", which cannot be passed to the program after a restart.  "
                                    "Please save your macros under another name first.";
    // A name altered on its way into macro text no longer names the same file, so this is refused
    // before its characters are looked at.
    if (!fitsMacroText) {
        return Refusal{"The name of your macro file holds letters that a macro cannot hold" +
                           std::string(advice),
                       IDC_CHOOSE_MACRO};
    }
    if (const auto character = UnpassableCharacter(macroFile)) {
        return Refusal{"The name of your macro file holds " + std::string(*character) +
                           std::string(advice),
                       IDC_CHOOSE_MACRO};
    }
    return std::nullopt;
}

Checked<std::string> RestartCommand(std::string_view trigger, std::string_view macroFile) {
    // Passing true skips the code page test, because this function cannot tell whether the name
    // was altered. The caller has to settle that with CheckRestartFile first.
    if (auto refusal = CheckRestartFile(macroFile, true)) {
        return *std::move(refusal);
    }
    if (trigger.empty()) {
        return Needs("This macro has no trigger, so it cannot be run after a restart.  Please "
                     "choose another macro.",
                     IDC_CHOOSE_MACRO);
    }
    if (const auto character = UnpassableCharacter(trigger)) {
        return Needs("The trigger of this macro holds " + std::string(*character) +
                         ", which cannot be passed to the program after a restart.  Please "
                         "choose another macro.",
                     IDC_CHOOSE_MACRO);
    }
    // Trigger abc and file C:\m.txt give -r"abc" "C:\m.txt", with no blank between -r and its
    // quotation mark.
    return "-r" + QuotedArgument(trigger) + " " + QuotedArgument(macroFile);
}

std::optional<Refusal> CheckReboot(bool runMacroAfterRestart, std::string_view restartCommand) {
    // A non-empty command stands for a chosen macro. One left over from an earlier choice does no
    // harm here when the box is not ticked.
    if (runMacroAfterRestart && restartCommand.empty()) {
        return Refusal{"You have elected to run a macro when the computer restarts.  Please "
                       "choose that macro.",
                       IDC_CHOOSE_MACRO};
    }
    return std::nullopt;
}

Checked<FileOperation> CheckFileOperation(const FileOperation& typed) {
    struct Needed {
        int action;
        const char* noSource;
        const char* noTarget; // null: the action takes no target
    };
    static constexpr Needed kNeeded[] = {
        {IDC_FILE_COPY, "Please provide a file to copy", "Please provide a filename to copy to"},
        {IDC_FILE_RENAME, "Please provide a file to rename", "Please provide the new filename"},
        {IDC_FILE_DELETE, "Please provide a file to delete", nullptr},
    };
    // The matching row returns in each of its branches, so the loop runs to its end only when no
    // row has the typed action.
    for (const Needed& needed : kNeeded) {
        if (needed.action != typed.action) {
            continue;
        }
        if (typed.source.empty()) {
            return Needs(needed.noSource, IDC_SOURCE);
        }
        if (needed.noTarget == nullptr) {
            // The target is dropped, so text left in that field does not travel with a delete.
            return FileOperation{typed.action, typed.source, {}};
        }
        if (typed.target.empty()) {
            return Needs(needed.noTarget, IDC_TARGET);
        }
        return typed;
    }
    // Reached with action 0, for example: the default value tells the caller that nothing was
    // chosen, and it is not a refusal.
    return FileOperation{};
}

Checked<EmailEvent> CheckEmailEvent(const EmailEvent& typed) {
    // Both are views into `typed`, which stays unchanged while they are used; `accepted` below
    // gets copies of its own.
    const std::string_view to = Trimmed(typed.to);
    const std::string_view from = Trimmed(typed.from);
    // The recipient must stay the first row, because starting the mail program checks only that
    // one. The other rows set the order in which missing texts are reported.
    const struct {
        std::string_view text;
        const char* whenEmpty;
        int field;
    } kNeeded[] = {
        {to, "Please provide an email address to send this email to.", IDC_EMAIL_TO},
        {from, "Please provide a return to (From) email address.", IDC_EMAIL_FROM},
        {Trimmed(typed.subject), "Please provide a subject.", IDC_EMAIL_SUBJECT},
        {Trimmed(typed.body), "You did not type your email yet.", IDC_EMAIL_BODY},
    };
    // The mail program is only given the address.
    const size_t checked = typed.mode == IDC_EMAIL_SEND ? std::size(kNeeded) : 1;
    for (size_t i = 0; i < checked; ++i) {
        if (kNeeded[i].text.empty()) {
            return Needs(kNeeded[i].whenEmpty, kNeeded[i].field);
        }
    }
    // Subject and body were trimmed only for the test above, so their blanks survive in this copy.
    EmailEvent accepted = typed;
    accepted.to = to;
    accepted.from = from;
    return accepted;
}

bool LacksEmailServer(std::string_view emailServer) {
    return Trimmed(emailServer).empty();
}

} // namespace tessaly
