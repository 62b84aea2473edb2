/*
 * Finds a process's integrity level by opening the process, then its token, and reading the level
 * from the token's label. Access denied at either opening counts as high, while other failures
 * give 0.
 */
#include "IntegrityLevelWin32.h"

#include "HandlesWin32.h"

#include <vector>

namespace tessaly {
namespace {

uint32_t IntegrityLevelOfToken(HANDLE token) {
    // The first call passes no buffer and only asks for the size, so its failure is expected; a
    // size still 0 means nothing can be read.
    DWORD size = 0;
    ::GetTokenInformation(token, TokenIntegrityLevel, nullptr, 0, &size);
    if (size == 0) {
        return 0;
    }
    std::vector<BYTE> buffer(size);
    if (!::GetTokenInformation(token, TokenIntegrityLevel, buffer.data(), size, &size)) {
        return 0;
    }
    const auto* label = reinterpret_cast<const TOKEN_MANDATORY_LABEL*>(buffer.data());
    const PSID sid = label->Label.Sid;
    const UCHAR count = *::GetSidSubAuthorityCount(sid);
    // The level is the last part of the label's SID: S-1-16-8192 has one sub-authority, so index 0
    // gives 8192, the medium level.
    return count == 0 ? 0 : *::GetSidSubAuthority(sid, count - 1U);
}

uint32_t IntegrityLevelOf(HANDLE process) {
    HANDLE token = nullptr;
    if (!::OpenProcessToken(process, TOKEN_QUERY, &token)) {
        // An elevated program's token is closed to a program with lower rights.
        return ::GetLastError() == ERROR_ACCESS_DENIED ? SECURITY_MANDATORY_HIGH_RID : 0;
    }
    const UniqueHandle owned(token);
    return IntegrityLevelOfToken(token);
}

} // namespace

uint32_t IntegrityLevelOfProcess(DWORD processId) {
    const UniqueHandle process(::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
    if (process == nullptr) {
        return ::GetLastError() == ERROR_ACCESS_DENIED ? SECURITY_MANDATORY_HIGH_RID : 0;
    }
    return IntegrityLevelOf(process.get());
}

uint32_t IntegrityLevelOfThisProgram() {
    return IntegrityLevelOf(::GetCurrentProcess());
}

} // namespace tessaly
