// tessaly.exe's entry point.
#include "../system/WideTextWin32.h"
#include "MacroAppWin32.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE /*previous*/, LPSTR /*commandLine*/,
                   int /*show*/) {
    tessaly::CMacroApp application;
    // The whole line, program path included: the start decides its mode from the program's name.
    // Read wide, so that a file name the ANSI code page lacks arrives whole.
    return application.Run(instance, tessaly::Utf8FromWide(::GetCommandLineW()));
}
