// Pages the program opens in the user's browser: the maker's web site and the help topics.
#pragma once

#include <windows.h>

#include <string>

namespace tessaly {

// Help topics by their context numbers.
inline constexpr int kHelpContents = 1;
inline constexpr int kHelpHowToUse = 4;

// The folder of the help pages beside the program; `programFolder` ends in a separator.
std::string HelpFolderOf(const std::string& programFolder);

// Opens the help page of a context in the browser; a context without a page opens the contents.
void ShowHelpTopic(HWND owner, const std::string& helpFolder, int context);

// Opens the maker's web site in the browser.
void OpenWebSite(HWND owner);

} // namespace tessaly
