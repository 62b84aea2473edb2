// Texts the main window shows: its title, its status line, the introduction and the shell's
// errors when the web site cannot be opened.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tessaly {

inline constexpr std::string_view kProgramName = "Tessaly";
// The current file name while the macros have no file.
inline constexpr std::string_view kUntitled = "Untitled";
// The maker's web site, opened by the web-site command and the about box's picture.
inline constexpr std::string_view kMakerWebSite = "http://www.ondrevo.com/";
// The host Live Update asks for new versions.
inline constexpr std::string_view kUpdateHost = "update.ondrevo.com";

// "My Macros - Tessaly" for "C:\Files\My Macros.tsy": the file's name without folder and
// extension, in its own case.
std::string MainWindowTitle(std::string_view fileName);

// "You have 3 macros", the plural for every number.
std::string MacroCountText(std::size_t count);

// The introductory message shown once at start-up.
std::string IntroMessageText();

// The tray icon's tip: the window's title, cut to the 127 characters the shell keeps.
std::string TrayTipText(std::string_view title);

// What a command says when the library it needs is missing or lacks the entry point.
std::string NotAvailableText(std::string_view function, std::string_view library);

// What the user is told when the shell cannot open the web site, by the shell's result; empty
// for results that are no error.
std::string_view ShellErrorText(long shellResult);

} // namespace tessaly
