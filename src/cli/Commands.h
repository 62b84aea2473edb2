// The commands of tessaly-cli and what they share.
#pragma once

#include "language/MacroText.h"

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace tessaly {

inline constexpr int kExitOk = 0;
inline constexpr int kExitRejected = 1; // read, but not acceptable or not clean
inline constexpr int kExitFailure = 2;  // usage error, or a file that cannot be read or written

struct CliContext {
    std::istream& in;
    std::ostream& out;
    std::ostream& err;
    const LanguageServices& services;
};

// Prefix of every message on the error stream.
inline constexpr const char* kCliName = "tessaly-cli";

// The bytes of a file exactly as stored; nothing, with the system's reason, when it cannot be read.
std::optional<std::string> ReadFileBytes(const std::string& path, std::string& error);

// The bytes of a file operand, "-" meaning standard input. Reports a failure on the error stream.
std::optional<std::string> ReadOperand(const CliContext& context, const std::string& operand);

int RunDump(const CliContext& context, const std::vector<std::string>& operands);
int RunConvert(const CliContext& context, const std::vector<std::string>& operands);
int RunCompile(const CliContext& context, const std::vector<std::string>& operands);
int RunRender(const CliContext& context, const std::vector<std::string>& operands);
int RunCheck(const CliContext& context, const std::vector<std::string>& operands);

} // namespace tessaly
