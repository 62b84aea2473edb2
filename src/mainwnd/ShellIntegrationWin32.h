// The shell side of shortcuts and the file type: the registry, the desktop folder and the shell
// link object.
#pragma once

#include "ShellIntegration.h"

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

namespace tessaly {

inline constexpr std::string_view kUserClassesKeyPath = "Software\\Classes";

// Writes the ".tsy" file type for the program at `programPath` below the classes key under
// HKEY_CURRENT_USER; a value that cannot be written is left as it is. The shell is told only when
// a value changed, so that a start that finds the registration in place costs it nothing. Whether
// a value changed.
bool RegisterMacroFileType(const std::string& programPath,
                           std::string_view classesKeyPath = kUserClassesKeyPath);

// The current user's desktop folder; the Windows directory's "Desktop" when the shell names none
// that exists.
std::string DesktopFolder();

// What writing a shell link came to. COM must be started on the calling thread.
struct ShellLinkOutcome {
    // Not empty when the link object could not be created; nothing else was tried then.
    std::string createError;
    // The texts of the steps that failed, in their order; the steps after a failure still ran.
    std::vector<std::string> failures;
    bool saved = false;
};

// Creates the link object, sets its properties and saves it under `LinkFileName(link)`.
ShellLinkOutcome SaveShellLink(const ShellLinkProperties& link);

// What is said when the link object cannot be created, by the result of the creation.
std::string LinkCreationErrorText(HRESULT result);

// Puts a shortcut that plays the macro on the user's desktop, saying what failed in message boxes
// owned by `owner`. Whether the link was saved.
bool CreateMacroShortcut(HWND owner, const ShortcutSpec& spec);

} // namespace tessaly
