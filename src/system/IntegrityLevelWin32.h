// The rights a program runs with, as Windows judges input sent from one program to another: a
// program does not take input from one with a lower mandatory integrity level.
#pragma once

#include <windows.h>

#include <cstdint>

namespace tessaly {

// The mandatory integrity level (SECURITY_MANDATORY_*_RID) of the process; 0 when it cannot be
// told. A process whose rights this one may not even read runs higher: it is reported as high.
uint32_t IntegrityLevelOfProcess(DWORD processId);

// This program's own level; 0 when it cannot be told.
uint32_t IntegrityLevelOfThisProgram();

} // namespace tessaly
