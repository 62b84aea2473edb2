// The application: decides from its own name and its command line how the program runs, keeps
// the single running instance's semaphores, and runs the main window until the program ends.
#pragma once

#include "../crash/ExceptionReporterWin32.h"
#include "../system/CommandLine.h"
#include "../system/InstanceWin32.h"

#include <windows.h>

#include <string>
#include <string_view>

namespace tessaly {

class CMacroApp {
  public:
    // Runs the program for this command line (UTF-8); returns the process's exit code.
    int Run(HINSTANCE instance, std::string_view commandLine);

    const std::string& HelpFilePath() const { return helpFilePath_; }
    // 1 when started under another name than the program's own.
    int RuntimeFlag() const { return runtimeFlag_; }

  private:
    int RunMainWindow(HINSTANCE instance, const StartRequest& request);

    // Set up first, so that a crash anywhere in the program is reported.
    CExceptionReporter reporter_;
    std::string helpFilePath_;
    int runtimeFlag_ = 0;
    int startFlags_ = 0;
    RunningInstance instance_;
};

} // namespace tessaly
