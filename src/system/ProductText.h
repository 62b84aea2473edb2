// The product's name, its maker's addresses, and the texts every part of the program says the
// same way.
#pragma once

#include <string>
#include <string_view>

namespace tessaly {

inline constexpr std::string_view kProgramName = "Tessaly";
// The maker's web site, opened by the web-site command and the about box's picture.
inline constexpr std::string_view kMakerWebSite = "http://www.ondrevo.com/";
// The host Live Update asks for new versions.
inline constexpr std::string_view kUpdateHost = "update.ondrevo.com";

// What a command says when the library it needs is missing or lacks the entry point.
std::string NotAvailableText(std::string_view function, std::string_view library);

// What the user is told when the shell cannot open the web site, by the shell's result; empty
// for results that are no error.
std::string_view ShellErrorText(long shellResult);

} // namespace tessaly
