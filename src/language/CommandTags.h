// The tags the macro editor inserts for its commands, built from what the user answered in a
// command's dialog. The language has no way to quote a character: a "<" or ">" inside a tag, or a
// ")" inside a bracketed field, would make playback do something other than what was asked (type
// the rest of an e-mail into the user's window, launch a program cut short at its first bracket).
// So every tag is compiled and read back the way playback reads it before it is offered, and a
// value that would not come back unchanged is refused with a message that names it.
#pragma once

#include "CommandFields.h"
#include "MacroText.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tessaly {

// A built tag, or why there is none.
struct CommandTag {
    std::string text;    // the whole tag, from "<" to ">", when accepted
    std::string refusal; // for the user, when refused

    bool ok() const { return refusal.empty(); }
};

// The file system's short form of a path: a form without brackets or blanks for a path like
// "C:\Program Files (x86)\App\app.exe". Empty when the path has none (the volume makes no short
// names, or nothing is there).
class ShortPathSource {
  public:
    virtual ~ShortPathSource() = default;
    virtual std::string ShortPathOf(const std::string& path) const = 0;
};

class CommandTagBuilder {
  public:
    CommandTagBuilder(const LanguageServices& language, const ShortPathSource& shortPaths);

    // Activate: a window by part of its title; a program launched, then its window activated;
    // a program launched. Delays are in seconds.
    CommandTag ActivateWindow(std::string_view title) const;
    CommandTag LaunchAndActivate(std::string_view title, std::string_view program,
                                 std::string_view parameters, std::string_view folder,
                                 int32_t delaySeconds) const;
    CommandTag Launch(std::string_view program, std::string_view parameters,
                      std::string_view folder, int32_t delaySeconds) const;
    // The user's own e-mail program, opened on a message to `to`.
    CommandTag StartEmailProgram(std::string_view to) const;

    CommandTag Beep() const;
    CommandTag SoundFile(std::string_view file, bool waitForEnd) const;
    CommandTag Include(std::string_view file) const;
    CommandTag Delay(int32_t milliseconds) const;
    CommandTag Datetime(std::string_view formatName) const;
    CommandTag Pause(int32_t x, int32_t y, std::string_view message) const;
    CommandTag CallMacro(std::string_view trigger, std::string_view description) const;
    CommandTag CallDll(std::string_view library, std::string_view function) const;
    // `arguments` is the command line of the run after a restart; empty for none.
    CommandTag Reboot(RebootMode mode, std::string_view arguments) const;
    CommandTag FileCopy(std::string_view source, std::string_view destination) const;
    CommandTag FileRename(std::string_view source, std::string_view newName) const;
    CommandTag FileDelete(std::string_view file) const;
    CommandTag Email(const EmailFields& message) const;
    CommandTag EnterData(std::string_view label) const;
    // 1 double click, 2 left click, 3 right click.
    CommandTag MouseClick(int32_t code) const;
    // "<Comment: >" for an empty text, which the user then writes inside the brackets.
    CommandTag Comment(std::string_view text) const;

  private:
    const LanguageServices& language_;
    const ShortPathSource& shortPaths_;
};

} // namespace tessaly
