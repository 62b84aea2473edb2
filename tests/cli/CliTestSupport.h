// Running tessaly-cli in-process on fixtures.
#pragma once

#include "../support/file_bytes.h"
#include "cli/Cli.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace tessaly {

// Gives the tests one call that runs a command with string streams in place of the console and
// returns its code and texts, along with helpers for fixture paths, raw file bytes and a temporary
// folder.
struct CliOutcome {
    // Stays -1 until RunCli has returned its code.
    int code = -1;
    std::string out;
    std::string err;
};

inline CliOutcome RunTool(const std::vector<std::string>& args, const std::string& input = "") {
    std::istringstream in(input);
    std::ostringstream out;
    std::ostringstream err;
    CliOutcome outcome;
    outcome.code = RunCli(args, in, out, err);
    outcome.out = out.str();
    outcome.err = err.str();
    return outcome;
}

inline std::string CliFixture(std::string_view name) {
    return std::string(TESSALY_FIXTURES) + "/cli/" + std::string(name);
}

// A directory of its own for one test, removed with everything in it afterwards.
class ScratchDir {
  public:
    ScratchDir() {
        // Two random numbers in the name keep tests running at the same time out of each other's
        // folder.
        std::random_device random;
        path_ = std::filesystem::temp_directory_path() /
                ("tessaly-cli-test-" + std::to_string(random()) + std::to_string(random()));
        std::filesystem::create_directories(path_);
    }
    ~ScratchDir() {
        // With an error code remove_all does not throw, which a destructor must not do.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    // A copy would remove the folder while the other object still uses it.
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    std::string File(std::string_view name) const { return (path_ / name).string(); }

  private:
    std::filesystem::path path_;
};

} // namespace tessaly
