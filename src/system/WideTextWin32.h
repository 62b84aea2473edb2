// Where the program's texts meet the wide Windows functions. Inside the program, file names and
// paths are UTF-8; the macro file's own texts (descriptions, triggers, window titles, program
// paths) are 8-bit text in the ANSI code page, as the file format keeps them.
#pragma once

#include <string>
#include <string_view>

namespace tessaly {

std::wstring WideFromUtf8(std::string_view text);
std::string Utf8FromWide(std::wstring_view text);

std::wstring WideFromAnsi(std::string_view text);
std::string AnsiFromWide(std::wstring_view text);

// Where macro content names a file (Include files, a run-mode tail) or a file name becomes macro
// content (a program chosen in a file dialog). A character the code page lacks becomes the
// system's default character.
std::string Utf8FromAnsi(std::string_view text);
std::string AnsiFromUtf8(std::string_view text);

// The characters of `text` that the ANSI code page cannot hold (no best-fit stand-ins), each once
// and in order: what macro content would lose.
std::wstring CharactersOutsideAnsi(std::wstring_view text);

} // namespace tessaly
