// What setup asks of the shell: shortcut files, the Start menu's and the desktop's folders, the
// notifications that make Explorer show changed folders, and starting the installed program.
// Every function here needs a COM apartment on the calling thread (ComApartment).
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace tessaly::setup {

// How creating a shortcut went: the step that failed and its result.
struct ShortcutOutcome {
    enum class Step { Done, CreateObject, SetPath, SetDescription, Save };
    Step step = Step::Done;
    HRESULT result = S_OK;

    bool Ok() const { return step == Step::Done; }
};

// Writes a shortcut file (".lnk") at `shortcutPath` that starts `target` in the target's folder,
// with `description` as its comment. Paths are UTF-8.
ShortcutOutcome CreateShortcut(const std::string& target, const std::string& shortcutPath,
                               const std::string& description);

// The text setup shows for a failed shortcut; empty for a shortcut that was made.
std::string ShortcutFailureText(const ShortcutOutcome& outcome);

// The program a shortcut file starts, as it was stored; none when the file cannot be read as one.
std::optional<std::string> ResolveShortcutTarget(const std::string& shortcutPath);

// The Start menu's Programs folder of the user; empty when the shell has none.
std::string ProgramsFolder(HWND owner = nullptr);

// The user's desktop folder; Windows directory + "\Desktop" when the shell gives none or the
// folder it names does not exist.
std::string DesktopFolder();

// Tell Explorer that a folder was created, changed (items added or removed) or removed.
void NotifyFolderCreated(const std::string& folder);
void NotifyFolderUpdated(const std::string& folder);
void NotifyFolderRemoved(const std::string& folder);

// Starts `program` in `folder` with the rights of the signed-in user even when setup itself runs
// elevated: Explorer, which runs with those rights, is asked to start it. False when the program
// file does not exist or the start failed; Explorer reports a program that fails once it is
// asked to start it.
bool StartAsUser(const std::string& program, const std::string& folder);

} // namespace tessaly::setup
