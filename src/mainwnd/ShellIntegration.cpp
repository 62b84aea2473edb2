/*
 * Works out the texts for a macro's shortcut and for the macro file type's registration, and hands
 * them back as plain data. Nothing is written here; that is left to the caller.
 */
#include "ShellIntegration.h"

#include "../system/CommandLine.h"

#include <algorithm>

namespace tessaly {

ShellLinkProperties MacroShortcut(std::string_view folder, std::string_view programPath,
                                  const ShortcutSpec& spec) {
    ShellLinkProperties link;
    link.folder = folder;
    // The name is not checked here, though a description or trigger may hold a character such as a
    // slash; IsPlainFileName tells.
    link.name = spec.description + "(" + spec.trigger + ")";
    link.target = programPath;
    link.arguments = RunCommandTail(spec.trigger, spec.macroFile);
    link.description = spec.description;
    return link;
}

std::string LinkFileName(const ShellLinkProperties& link) {
    return link.folder + "\\" + link.name + ".lnk";
}

bool IsPlainFileName(std::string_view name) {
    constexpr std::string_view kForbidden = "\\/:*?\"<>|";
    return std::none_of(name.begin(), name.end(), [&](char c) {
        // Without the cast, bytes from 0x80 up would be negative where char is signed and pass for
        // control characters. An empty name counts as plain.
        return static_cast<unsigned char>(c) < 0x20 || kForbidden.find(c) != std::string_view::npos;
    });
}

std::string FileTypeOpenCommand(std::string_view programPath) {
    // The quotes keep a path with spaces together as one argument.
    return QuotedProgramPath(programPath) + " \"%1\"";
}

std::vector<FileTypeValue> MacroFileTypeValues(std::string_view programPath) {
    const std::string extension(kMacroFileExtension);
    const std::string fileClass(kMacroFileClass);
    return {
        {extension, "", fileClass},
        // The shell's New menu creates an empty macro file.
        {extension + "\\ShellNew", "NullFile", ""},
        {fileClass + "\\DefaultIcon", "", std::string(programPath) + ",0"},
        {fileClass + "\\shell\\open\\command", "", FileTypeOpenCommand(programPath)},
    };
}

} // namespace tessaly
