// The message boxes every window of the program shows.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace tessaly {

// The error box: title "Error", the error icon, OK; a detail that is given and not empty follows
// the message in parentheses. Its texts are in the ANSI code page, as macro content is.
void ErrorBox(HWND owner, std::string_view message, std::string_view detail = {});

// A box with the program's name as its title; returns the button pressed. ANSI texts.
int ProgramMessageBox(HWND owner, std::string_view text, UINT style = MB_OK);

// The same boxes for texts that name files: UTF-8, as every file name inside the program.
void FileErrorBox(HWND owner, std::string_view message, std::string_view detail = {});
int FileMessageBox(HWND owner, std::string_view text, UINT style = MB_OK);

// The system's text for an error code (ANSI), without its line end; empty when the system has
// none.
std::string SystemErrorText(DWORD code);

} // namespace tessaly
