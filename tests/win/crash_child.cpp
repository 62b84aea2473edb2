// A program that installs the exception reporter and then writes to address 0, as a fault in the
// program would. The crash report test starts it and reads the report it leaves.
#include "crash/ExceptionReporterWin32.h"

int main() {
    tessaly::CExceptionReporter reporter;
    // The pointer itself is volatile, so the compiler cannot see the null and must emit the store.
    int* volatile nowhere = nullptr;
    *nowhere = 1;
    return 0;
}
