// A program that a benchmark starts: it runs while its object lives and is ended with it.
#pragma once

#include "system/HandlesWin32.h"

#include <windows.h>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace tessaly {

// Every wait for another process is bounded by this, so a program that never shows its window
// ends the benchmark with an error instead of hanging it.
inline constexpr std::chrono::seconds kPatience{60};

class ChildProcess {
  public:
    // Starts `program` (a full path) with `arguments`, in the program's own folder as a shortcut
    // would start it.
    ChildProcess(const std::string& program, const std::string& arguments);
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    // Ends the program at once, if it still runs, and waits until it is gone.
    ~ChildProcess();

    bool Started() const { return process_ != nullptr; }

    // A visible top-level window of the program whose title ends with `titleEnd`, once there is
    // one: polled every millisecond; null when the program ends first or the patience runs out.
    HWND WaitForVisibleWindow(std::string_view titleEnd) const;

    // Waits until the program has finished its start and waits for input.
    void WaitUntilIdle() const;

    // Closes `window` as its user would and waits until the program has ended, so that all of its
    // ending (its tray icon removed, its settings saved) is done before anything else starts;
    // false when it still runs after the patience.
    bool Close(HWND window) const;

  private:
    UniqueHandle process_;
    DWORD id_ = 0;
};

// Whether a file exists at `path`.
bool FileExists(const std::string& path);

// A path in the temporary folder for `name`, of this benchmark process alone.
std::string TempPath(const std::string& name);

// A file deleted when the object goes.
struct TempFile {
    std::string path;
    ~TempFile() { ::DeleteFileA(path.c_str()); }
};

// Brings another process's window to the front and waits until it is there, since the
// activation completes in that process; false when the patience runs out first.
bool BringForward(HWND window);

// The introduction box shows at a user's first start of tessaly.exe only, and stops the start
// inside the main window's initialisation until it is answered: the starts measured are the
// later ones.
void SkipIntroduction();

// The value below which a share `fraction` of `values` lies (nearest rank); `values` not empty.
double Percentile(std::vector<double> values, double fraction);

} // namespace tessaly
