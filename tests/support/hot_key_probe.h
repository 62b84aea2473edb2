// Whether a program holds its hot keys, asked from outside it: the way the end-to-end tests see
// that the program's triggers are armed.
#pragma once

#include "bounded_waits.h"
#include "hot_key_question.h"
#include "program_processes.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace tessaly::e2e {

using test::ProgramHoldsHotKey;

// A program started by the test whose hot keys armed; the main window's handle.
inline HWND StartArmed(const StartedProgram& program, WORD hotKey) {
    if (!program.Settled()) {
        ADD_FAILURE() << "the program did not settle";
        return nullptr;
    }
    const HWND window = program.WaitForMainWindow();
    EXPECT_NE(window, nullptr);
    EXPECT_TRUE(WaitUntil([&] { return ProgramHoldsHotKey(hotKey); }))
        << "the hot key is not armed";
    return window;
}

} // namespace tessaly::e2e
