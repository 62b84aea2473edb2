/*
 * Looks up the socket, security and certificate functions by name and gathers their addresses in
 * one MailLibraries table. MailFunctions builds the table through BindAll on its first call and
 * hands out the same pointer afterwards. MailApi in the header dereferences that pointer without a
 * check, so MailFunctions must have returned non-null before it is used.
 */
#include "MailLibrariesWin32.h"

#include "../system/HandlesWin32.h"

#include <optional>

namespace tessaly {
namespace {

// Every entry bound, or nothing: a half-bound table would fail in the middle of a dialogue.
template <typename Function> bool Bind(Function& entry, const char* library, const char* name) {
    // The type comes from the table's member, the address from the name string; nothing compares
    // the two, so they must be kept in step by hand.
    entry = SystemEntryPoint<Function>(library, name);
    return entry != nullptr;
}

std::optional<MailLibraries> BindAll() {
    MailLibraries f{};
    constexpr const char* kSockets = "ws2_32.dll";
    constexpr const char* kSecurity = "secur32.dll";
    constexpr const char* kCertificates = "crypt32.dll";
    // The chain stops at the first name that is not found. A function added to MailLibraries needs
    // its own Bind here, or it stays null in a table that counts as bound.
    const bool bound =
        Bind(f.WSAStartup, kSockets, "WSAStartup") && Bind(f.WSACleanup, kSockets, "WSACleanup") &&
        Bind(f.WSAGetLastError, kSockets, "WSAGetLastError") &&
        Bind(f.WSACreateEvent, kSockets, "WSACreateEvent") &&
        Bind(f.WSACloseEvent, kSockets, "WSACloseEvent") &&
        Bind(f.WSAEventSelect, kSockets, "WSAEventSelect") &&
        Bind(f.WSAEnumNetworkEvents, kSockets, "WSAEnumNetworkEvents") &&
        Bind(f.getaddrinfo, kSockets, "getaddrinfo") &&
        Bind(f.freeaddrinfo, kSockets, "freeaddrinfo") && Bind(f.socket, kSockets, "socket") &&
        Bind(f.connect, kSockets, "connect") && Bind(f.send, kSockets, "send") &&
        Bind(f.recv, kSockets, "recv") && Bind(f.closesocket, kSockets, "closesocket") &&
        Bind(f.AcquireCredentialsHandleA, kSecurity, "AcquireCredentialsHandleA") &&
        Bind(f.FreeCredentialsHandle, kSecurity, "FreeCredentialsHandle") &&
        Bind(f.InitializeSecurityContextA, kSecurity, "InitializeSecurityContextA") &&
        Bind(f.DeleteSecurityContext, kSecurity, "DeleteSecurityContext") &&
        Bind(f.QueryContextAttributesA, kSecurity, "QueryContextAttributesA") &&
        Bind(f.ApplyControlToken, kSecurity, "ApplyControlToken") &&
        Bind(f.EncryptMessage, kSecurity, "EncryptMessage") &&
        Bind(f.DecryptMessage, kSecurity, "DecryptMessage") &&
        Bind(f.FreeContextBuffer, kSecurity, "FreeContextBuffer") &&
        Bind(f.CertGetCertificateChain, kCertificates, "CertGetCertificateChain") &&
        Bind(f.CertVerifyCertificateChainPolicy, kCertificates,
             "CertVerifyCertificateChainPolicy") &&
        Bind(f.CertFreeCertificateChain, kCertificates, "CertFreeCertificateChain") &&
        Bind(f.CertFreeCertificateContext, kCertificates, "CertFreeCertificateContext");
    if (!bound) {
        return std::nullopt;
    }
    return f;
}

} // namespace

const MailLibraries* MailFunctions() {
    // A failed binding is kept too: later calls return null without another try. The
    // initialisation runs once even when several threads call together.
    static const std::optional<MailLibraries> functions = BindAll();
    return functions ? &*functions : nullptr;
}

} // namespace tessaly
