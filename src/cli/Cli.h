// tessaly-cli: inspect, check and convert macro files, compile and render macro text.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace tessaly {

// Runs one command line (without the program name). Returns the process exit code:
// 0 success, 1 the input was read but is rejected or has problems, 2 usage error or a file that
// cannot be read or written.
int RunCli(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
           std::ostream& err);

// The process entry: prepares the standard streams and runs the command line.
int CliMain(int argc, char** argv);

} // namespace tessaly
