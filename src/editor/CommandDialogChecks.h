// What the OK buttons of the editor's command dialogs decide (Call a DLL, Reboot, Copy, Rename,
// or Delete a File, and Email): what each refuses, with the message it shows, and the values each
// hands back. The texts are macro content, in the ANSI code page.
#pragma once

#include "DialogChecks.h"

#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace tessaly {

// Either the reason the dialog stays open or the values it hands back.
template <typename Values> using Checked = std::variant<Refusal, Values>;

// The extension of a path's file part: from its last "." on, as typed; empty when it has none.
// The file part follows the last "\" or "/", or a drive's ":".
std::string FileExtension(std::string_view path);

struct DllCall {
    std::string file;
    std::string function;
    bool operator==(const DllCall&) const = default;
};

// Call a DLL: the library must be named with the extension ".dll" (in any case), and a function
// named; the function name is handed back without the white space around it.
Checked<DllCall> CheckDllCall(std::string_view file, std::string_view function);

// Reboot, "&Choose a Macro": whether the collection's file can be named in the command that runs
// a macro after a restart. `macroFile` is the file's name as macro text; `fitsMacroText` says
// whether the name came through into macro text unchanged. Nothing when it can be named.
std::optional<Refusal> CheckRestartFile(std::string_view macroFile, bool fitsMacroText);

// Reboot, "&Choose a Macro": the command-line arguments that run the macro of `trigger` from
// `macroFile` when the computer starts again (-r"trigger" "file"), or why that macro cannot be run
// so.
Checked<std::string> RestartCommand(std::string_view trigger, std::string_view macroFile);

// Reboot, OK: with the box "When the computer starts again I want to run a macro" ticked, a macro
// must have been chosen.
std::optional<Refusal> CheckReboot(bool runMacroAfterRestart, std::string_view restartCommand);

struct FileOperation {
    int action = 0; // 0 for none, else IDC_FILE_COPY, IDC_FILE_RENAME or IDC_FILE_DELETE
    std::string source;
    std::string target;
    bool operator==(const FileOperation&) const = default;
};

// Copy, Rename, or Delete a File: the files the chosen action needs. Deleting hands back no
// target; no action hands back nothing but that.
Checked<FileOperation> CheckFileOperation(const FileOperation& typed);

struct EmailEvent {
    int mode = 0; // IDC_EMAIL_SEND or IDC_EMAIL_START_PROGRAM
    std::string to;
    std::string from;
    std::string subject;
    std::string body;
    bool operator==(const EmailEvent&) const = default;
};

// Email: sending needs all four texts, starting the mail program an address; blanks count as
// nothing. The addresses are handed back without the white space around them (a mail server
// refuses "<a@b.com >"), subject and body as typed.
Checked<EmailEvent> CheckEmailEvent(const EmailEvent& typed);

// The note shown when an email event is inserted while no mail server is set.
inline constexpr std::string_view kNoEmailServerNote =
    "Please note that you have not specified an email server yet.  Click on "
    "File..Preferences..Program to do this.  Your emails will not be sent until you do this.";

// Whether the mail server setting names no server.
bool LacksEmailServer(std::string_view emailServer);

} // namespace tessaly
