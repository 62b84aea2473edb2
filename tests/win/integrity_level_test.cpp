// The rights of programs as Windows judges input between them: a program started by this one
// runs with the same rights, and a process that does not exist has none to tell.
#include "system/HandlesWin32.h"
#include "system/IntegrityLevelWin32.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace tessaly {
namespace {

TEST(IntegrityLevel, AStartedProgramHasTheRightsOfItsStarterAndNoProcessNone) {
    const uint32_t own = IntegrityLevelOfThisProgram();
    EXPECT_GE(own, static_cast<uint32_t>(SECURITY_MANDATORY_LOW_RID));
    EXPECT_EQ(IntegrityLevelOfProcess(::GetCurrentProcessId()), own);

    // This test program again, held before it runs.
    wchar_t self[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    ASSERT_TRUE(::CreateProcessW(self, nullptr, nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr,
                                 nullptr, &startup, &started));
    const UniqueHandle process(started.hProcess);
    const UniqueHandle thread(started.hThread);
    EXPECT_EQ(IntegrityLevelOfProcess(started.dwProcessId), own);
    ::TerminateProcess(process.get(), 0);
    ::WaitForSingleObject(process.get(), 5000);
    // No process has this number.
    EXPECT_EQ(IntegrityLevelOfProcess(0xFFFFFFFC), 0u);
}

} // namespace
} // namespace tessaly
