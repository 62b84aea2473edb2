/*
 * Hands help pages and the maker's web site to the shell's "open" verb. Both openers go through
 * one helper, which turns the shell's error code into a message box.
 */
#include "ShellOpenWin32.h"

#include "ProductText.h"
#include "WideTextWin32.h"

#include <shellapi.h>

namespace tessaly {
namespace {

// Opens a document (UTF-8) or address with its "open" verb; says why when the shell cannot.
void ShellOpen(HWND owner, const std::string& target) {
    const auto result = reinterpret_cast<INT_PTR>(::ShellExecuteW(
        owner, L"open", WideFromUtf8(target).c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    // ShellExecuteW reports success with a value above 32; anything up to 32 is an error code, not
    // a real handle.
    if (result > 32) {
        return;
    }
    const std::string text(ShellErrorText(static_cast<long>(result)));
    // A code without a text fails without a message box.
    if (!text.empty()) {
        ::MessageBoxA(owner, text.c_str(), std::string(kProgramName).c_str(), MB_OK);
    }
}

} // namespace

std::string HelpFolderOf(const std::string& programFolder) {
    return programFolder + "help\\";
}

void ShowHelpTopic(HWND owner, const std::string& helpFolder, int context) {
    const char* page = context == kHelpHowToUse ? "howto.html" : "contents.html";
    ShellOpen(owner, helpFolder + page);
}

void OpenWebSite(HWND owner) {
    ShellOpen(owner, std::string(kMakerWebSite));
}

} // namespace tessaly
