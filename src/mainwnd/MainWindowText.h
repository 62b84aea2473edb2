// Texts the main window shows: its title, its status line, the introduction, the tray tip and
// the tray's word on hot keys it could not arm.
#pragma once

#include "../system/ProductText.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace tessaly {

// The current file name while the macros have no file.
inline constexpr std::string_view kUntitled = "Untitled";

// "My Macros - Tessaly" for "C:\Files\My Macros.tsy": the file's name without folder and
// extension, in its own case.
std::string MainWindowTitle(std::string_view fileName);

// "You have 3 macros", the plural for every number.
std::string MacroCountText(std::size_t count);

// The introductory message shown once at start-up.
std::string IntroMessageText();

// What Live Update says: no updater ships with this version.
std::string LiveUpdateNotAvailableText();

// What the tray says of hot keys given up because another program holds them: the keys' texts
// in their order, the last joined by "and", under the balloon's title that names the program. At
// least one key.
std::string HotKeysGivenUpText(std::span<const std::string> keys);

// The tray icon's tip: the window's title (UTF-8), cut between two characters to the 127 wide
// characters the shell keeps.
std::string TrayTipText(std::string_view title);

} // namespace tessaly
