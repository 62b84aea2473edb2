// tessaly.exe's entry point.
#include "MacroAppWin32.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE /*previous*/, LPSTR /*commandLine*/,
                   int /*show*/) {
    tessaly::CMacroApp application;
    // The whole line, program path included: the start decides its mode from the program's name.
    return application.Run(instance, ::GetCommandLineA());
}
