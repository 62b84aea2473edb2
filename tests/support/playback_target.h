// The program that receives the macros played, tessaly_target, and what its log says it got: the
// characters typed, the key and mouse messages in order. The Playback fixture starts it beside
// the program under test and writes the macros that type into it.
#pragma once

#include "bounded_waits.h"
#include "file_bytes.h"
#include "language/MacroText.h"
#include "macro_rows.h"
#include "program_processes.h"
#include "program_windows.h"
#include "store/MacroFile.h"
#include "system/HandlesWin32.h"
#include "system/KeyNamesWin32.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace tessaly::e2e {

constexpr char kTargetTitle[] = "Playback Target";

// How long the target is watched for keys that must not come: well over the time a key takes
// from the program to the target's log, and several repeats of a macro repeating every 100 ms.
constexpr std::chrono::milliseconds kQuietWatch{500};

// The characters tessaly_target received, in order.
inline std::string TypedInto(const std::string& log) {
    std::string typed;
    const std::string bytes = FileBytes(log);
    size_t at = 0;
    while ((at = bytes.find("WM_CHAR vk=", at)) != std::string::npos) {
        at += std::strlen("WM_CHAR vk=");
        typed += static_cast<char>(std::stoi(bytes.substr(at)));
    }
    return typed;
}

// One key or mouse message as tessaly_target logged it: the key, or the screen position.
struct TargetMessage {
    std::string name;
    unsigned key = 0;
    long x = 0;
    long y = 0;
    unsigned long time = 0;
};

inline std::vector<TargetMessage> MessagesIn(const std::string& log) {
    std::vector<TargetMessage> messages;
    std::istringstream lines(FileBytes(log));
    std::string line;
    while (std::getline(lines, line)) {
        char name[32] = {};
        TargetMessage message;
        if (std::sscanf(line.c_str(), "%*u %31s vk=%u time=%lu", name, &message.key,
                        &message.time) == 3 ||
            std::sscanf(line.c_str(), "%*u %31s x=%ld y=%ld time=%lu", name, &message.x, &message.y,
                        &message.time) == 4) {
            message.name = name;
            messages.push_back(message);
        }
    }
    return messages;
}

// The first message of that name and key (0: any key) in the log, if any.
inline std::optional<TargetMessage> FirstMessage(const std::vector<TargetMessage>& messages,
                                                 const std::string& name, unsigned key = 0) {
    const auto found = std::ranges::find_if(messages, [&](const TargetMessage& message) {
        return message.name == name && (key == 0 || message.key == key);
    });
    return found == messages.end() ? std::nullopt : std::optional(*found);
}

class Playback : public Program {
  protected:
    void SetUp() override {
        Program::SetUp();
        log_ = folder_ + "target.log";
    }

    void TearDown() override {
        for (const std::string& title : openedByProgram_) {
            EndProcessOf(WindowTitled(title));
        }
        Program::TearDown();
    }

    // A window that the program opened, not the test: its process is ended at teardown.
    void EndAtTearDown(const std::string& title) { openedByProgram_.push_back(title); }

    // The keystroke macro `text` under `trigger`, played into the target window, which it
    // brings to the front first.
    MacroRow TypingRow(const std::string& trigger, const std::string& text) {
        const Win32KeyNames names;
        const KeyVocabulary keys(names);
        const StandardMessageClassifier classifier;
        EventList events;
        CompileMacroText(LanguageServices{keys, classifier}, text, events);
        MacroRow row = test::KeystrokeRow(trigger, "types " + text, std::move(events));
        row.record.events->activateTitle = kTargetTitle;
        return row;
    }

    std::string WriteMacros(const std::string& name, MacroRow row) {
        std::vector<MacroRow> rows;
        rows.push_back(std::move(row));
        return WriteMacros(name, std::move(rows));
    }

    std::string WriteMacros(const std::string& name, std::vector<MacroRow> rows) {
        return test::WriteMacroFile(folder_ + name, std::move(rows));
    }

    // The program that receives the macros, with another window in front of it.
    void StartTarget() {
        Start(Quoted(log_) + " " + Quoted(kTargetTitle), WindowsPath(TESSALY_TARGET));
        ASSERT_TRUE(WaitUntil([] { return ::FindWindowA(nullptr, kTargetTitle) != nullptr; }));
        elsewhere_.reset(::CreateWindowExA(0, "STATIC", "Elsewhere",
                                           WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 100,
                                           nullptr, nullptr, nullptr, nullptr));
        ::SetForegroundWindow(elsewhere_.get());
    }

    // A second target, "the other window", logging to `log`; in front once it is shown.
    HWND StartOtherTarget(const std::string& title, const std::string& log) {
        Start(Quoted(log) + " " + Quoted(title), WindowsPath(TESSALY_TARGET));
        HWND window = nullptr;
        WaitUntil([&] { return (window = WindowTitled(title)) != nullptr; });
        return window;
    }

    ::testing::AssertionResult Typed(const std::string& expected) const {
        return Typed(expected, log_);
    }

    static ::testing::AssertionResult Typed(const std::string& expected, const std::string& log) {
        if (WaitUntil([&] { return e2e::TypedInto(log) == expected; })) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << "the target received \"" << e2e::TypedInto(log)
                                             << "\", not \"" << expected << "\"; its log:\n"
                                             << FileBytes(log);
    }

    std::string log_;
    UniqueWindow elsewhere_;

  private:
    static void EndProcessOf(HWND window) {
        DWORD processId = 0;
        if (window == nullptr || ::GetWindowThreadProcessId(window, &processId) == 0) {
            return;
        }
        const UniqueHandle process(
            ::OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, processId));
        if (process != nullptr) {
            ::TerminateProcess(process.get(), 1);
            ::WaitForSingleObject(process.get(), 5000);
        }
    }

    std::vector<std::string> openedByProgram_;
};

} // namespace tessaly::e2e
