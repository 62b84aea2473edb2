/*
 * Parses the command line of the tool and runs one command from a fixed table. CliMain prepares
 * the standard streams and passes the arguments to RunCli, which answers help requests itself and
 * otherwise looks up the command and calls RunCommand. That function separates options from
 * operands, checks their number against the table and only then builds the language services the
 * command receives. The file also holds the byte-exact readers the commands use for their input,
 * and failures there are told apart from empty input by an empty optional.
 */
#include "Cli.h"

#include "CliPlatform.h"
#include "Commands.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <iterator>
#include <memory>
#include <string_view>

namespace tessaly {

namespace {

// One row of the command table. The operand limits are inclusive and are checked before run is
// called, so a command may index its operands up to minOperands without a check of its own.
struct Command {
    std::string_view name;
    std::string_view synopsis; // operands, for the usage lines
    std::string_view summary;
    size_t minOperands;
    size_t maxOperands;
    int (*run)(const CliContext&, const std::vector<std::string>&);
    std::string_view details;
};

// The largest size_t, so the upper limit check in RunCommand can never reject a list.
constexpr size_t kAnyNumber = static_cast<size_t>(-1);

// The usage text lists the commands in this order. A new row needs a larger array size, and its
// limits must agree with what its run function indexes.
constexpr std::array<Command, 5> kCommands = {{
    {"dump", "FILE", "print a macro file as JSON", 1, 1, RunDump,
     "Prints the macro file FILE, of any version, as JSON on standard output:\n"
     "  {\"header\": the header line, \"macros\": [...]}\n"
     "Each macro holds its record fields (trigger, triggerKind, scheduleId, secure, text),\n"
     "its row (rowImage, description, typeText, date) and its one kind of content:\n"
     "the playback settings and \"events\" of a keystroke macro, \"programs\" of a Program\n"
     "macro, or \"menu\" (title and entries) of a Menu macro. Events are objects with\n"
     "message, paramL, paramH, time, and payload for the commands that carry a text.\n"
     "Texts are 8-bit: each byte is written as the character of the same number\n"
     "(ISO 8859-1).\n"
     "\n"
     "Exit status: 0 printed, 1 FILE is not a macro file of a known version,\n"
     "2 FILE cannot be read.\n"},
    {"convert", "IN OUT", "rewrite a macro file in the current version", 2, 2, RunConvert,
     "Reads the macro file IN, of any of the seven versions, and writes its macros to OUT\n"
     "in the current version. OUT is replaced atomically: when writing fails, the file that\n"
     "was there stays as it was. IN and OUT may name the same file.\n"
     "\n"
     "Exit status: 0 written, 1 IN is not a macro file of a known version,\n"
     "2 IN cannot be read or OUT cannot be written.\n"},
    {"compile", "[FILE|-]", "compile macro text into events (JSON)", 0, 1, RunCompile,
     "Compiles macro text into the events the macro plays and prints them as a JSON array\n"
     "of objects with message, paramL, paramH and time; command events carry their text in\n"
     "payload. The text comes from FILE, or from standard input when FILE is \"-\" or left\n"
     "out, and is taken byte for byte: a carriage return is the Enter key, a line feed a\n"
     "key of its own, so a line break written as CR LF types one Enter.\n"
     "\n"
     "Exit status: 0 printed, 2 the input cannot be read.\n"},
    {"render", "[FILE|-]", "render events (JSON) as macro text", 0, 1, RunRender,
     "Reads a JSON array of events, as compile prints them (paramL, paramH and time may be\n"
     "left out and then are 0), from FILE or from standard input when FILE is \"-\" or left\n"
     "out, and writes the macro text the events render to, byte for byte, on standard\n"
     "output. Compiling that text gives the same events again.\n"
     "\n"
     "Exit status: 0 rendered, 1 the input is not such an array, 2 the input cannot be\n"
     "read.\n"},
    {"check", "FILE...", "find tags typed literally and damaged records", 1, kAnyNumber, RunCheck,
     "Checks macro files and files of macro text. A file whose first line is the header of a\n"
     "macro file version is a macro file (the macro text of each of its records is checked);\n"
     "any other file is macro text. Each problem is one line:\n"
     "  FILE:LINE:COLUMN: [record N: ]a tag that will be typed literally, because no key or\n"
     "      command has its name, or because it begins with a command word but is not in\n"
     "      that command's form\n"
     "  FILE:LINE: record N: damaged: a record the program cannot read as it stands: a number\n"
     "      line that is not a number, a count that runs past the end of the file, a record\n"
     "      cut off by the end of the file, a value the program never writes\n"
     "Lines and columns count from 1 in the file; records count from 1 from the top.\n"
     "\n"
     "Exit status: 0 no problems, 1 problems found, 2 a file cannot be read.\n"},
}};

bool IsHelpOption(std::string_view arg) {
    return arg == "--help" || arg == "-h";
}

// The result points into the constant table, so it stays valid for the whole run and must not be
// freed. Names must match exactly, case included.
const Command* FindCommand(std::string_view name) {
    for (const Command& command : kCommands) {
        if (command.name == name)
            return &command;
    }
    return nullptr;
}

void WriteUsage(std::ostream& stream) {
    stream << "usage: " << kCliName << " <command> [arguments]\n"
           << "       " << kCliName << " <command> --help\n\ncommands:\n";
    for (const Command& command : kCommands) {
        std::string line = "  " + std::string(command.name) + " " + std::string(command.synopsis);
        // Pads to column 22 so that the summaries line up: "  dump FILE" has 11 characters and
        // gets 11 spaces. A longer line still gets one space, since the new size is at least one
        // more than the old, and so nothing is cut off.
        line.resize(std::max<size_t>(line.size() + 1, 22), ' ');
        stream << line << command.summary << '\n';
    }
}

void WriteCommandHelp(std::ostream& stream, const Command& command) {
    stream << "usage: " << kCliName << ' ' << command.name << ' ' << command.synopsis << "\n\n"
           << command.details;
}

int RunCommand(const Command& command, const std::vector<std::string>& args, std::istream& in,
               std::ostream& out, std::ostream& err) {
    std::vector<std::string> operands;
    // The first element is the command's own name, so args must not be empty. RunCli makes sure of
    // that.
    for (auto arg = std::next(args.begin()); arg != args.end(); ++arg) {
        // Arguments are judged from left to right: a help option wins over a wrong number of
        // operands, but not over an unknown option that stands before it.
        if (IsHelpOption(*arg)) {
            WriteCommandHelp(out, command);
            return kExitOk;
        }
        // A lone "-" has size 1 and passes as an operand, which ReadOperand takes as standard
        // input. There is no "--" to end the options, so a file named "-x" has to be given as
        // "./-x".
        if (arg->size() > 1 && arg->front() == '-') {
            err << kCliName << ' ' << command.name << ": unknown option '" << *arg << "'\n";
            return kExitFailure;
        }
        operands.push_back(*arg);
    }
    if (operands.size() < command.minOperands || operands.size() > command.maxOperands) {
        err << "usage: " << kCliName << ' ' << command.name << ' ' << command.synopsis << '\n';
        return kExitFailure;
    }
    // Built only after the checks, so help and usage errors don't depend on the key names. The
    // context refers to these locals, so a command must not keep it beyond its call.
    const KeyVocabulary keys(PlatformKeyNames());
    const StandardMessageClassifier classifier;
    const LanguageServices services{keys, classifier};
    return command.run(CliContext{in, out, err, services}, operands);
}

// unique_ptr calls its deleter only for a non-null pointer, so a failed open never reaches fclose.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

} // namespace

std::optional<std::string> ReadFileBytes(const std::string& path, std::string& error) {
    std::unique_ptr<std::FILE, FileCloser> file(OpenForReading(path));
    if (!file) {
        // errno is read right away, before another library call can change it.
        error = std::strerror(errno);
        return std::nullopt;
    }
    std::string bytes;
    std::array<char, 65536> buffer;
    size_t got = 0;
    // fread gives 0 both at the end of the file and on an error, so ferror has to tell the two
    // apart afterwards. An empty file gives an empty string, which is a success.
    while ((got = std::fread(buffer.data(), 1, buffer.size(), file.get())) > 0)
        bytes.append(buffer.data(), got);
    if (std::ferror(file.get())) {
        error = std::strerror(errno);
        return std::nullopt;
    }
    return bytes;
}

std::optional<std::string> ReadOperand(const CliContext& context, const std::string& operand) {
    if (operand == "-") {
        // Stream buffer iterators take the bytes as they are, where formatted input would skip
        // white space and lose carriage returns and line feeds.
        std::string bytes{std::istreambuf_iterator<char>(context.in),
                          std::istreambuf_iterator<char>()};
        // Reaching the end of the input doesn't set badbit, so only a real read error is reported
        // here.
        if (context.in.bad()) {
            context.err << kCliName << ": cannot read standard input\n";
            return std::nullopt;
        }
        return bytes;
    }
    std::string error;
    auto bytes = ReadFileBytes(operand, error);
    if (!bytes)
        context.err << kCliName << ": cannot read '" << operand << "': " << error << '\n';
    return bytes;
}

int RunCli(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
           std::ostream& err) {
    if (args.empty()) {
        WriteUsage(err);
        return kExitFailure;
    }
    // "help dump" and "--help dump" take this path, while "dump --help" is handled in RunCommand.
    // Arguments after the command's name are ignored here.
    if (IsHelpOption(args.front()) || args.front() == "help") {
        if (args.size() == 1) {
            // Usage that was asked for goes to standard output with exit code 0. Usage shown
            // because of a mistake goes to the error stream with a failure code.
            WriteUsage(out);
            return kExitOk;
        }
        const Command* command = FindCommand(args[1]);
        if (!command) {
            err << kCliName << ": unknown command '" << args[1] << "'\n";
            return kExitFailure;
        }
        WriteCommandHelp(out, *command);
        return kExitOk;
    }
    const Command* command = FindCommand(args.front());
    if (!command) {
        err << kCliName << ": unknown command '" << args.front() << "'\n";
        WriteUsage(err);
        return kExitFailure;
    }
    return RunCommand(*command, args, in, out, err);
}

int CliMain(int argc, char** argv) {
    // Must run before the first read or write, since bytes already translated in text mode can't
    // be recovered.
    UseBinaryStandardStreams();
    return RunCli(PlatformArguments(argc, argv), std::cin, std::cout, std::cerr);
}

} // namespace tessaly
