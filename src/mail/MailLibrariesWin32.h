// The network, TLS and certificate functions of Windows that mail uses, bound at the first mail
// dialogue: imported, their libraries would be loaded and initialised at every start of the
// program, before its window shows, for a feature most runs never use.
#pragma once

// Windows Sockets 2 before <windows.h>, which would bring the first version.
#include <winsock2.h>
#include <ws2tcpip.h>

#include <windows.h>

#ifndef SECURITY_WIN32
#define SECURITY_WIN32
#endif
#include <security.h>
#include <wincrypt.h>

namespace tessaly {

struct MailLibraries {
    decltype(&::WSAStartup) WSAStartup;
    decltype(&::WSACleanup) WSACleanup;
    decltype(&::WSAGetLastError) WSAGetLastError;
    decltype(&::WSACreateEvent) WSACreateEvent;
    decltype(&::WSACloseEvent) WSACloseEvent;
    decltype(&::WSAEventSelect) WSAEventSelect;
    decltype(&::WSAEnumNetworkEvents) WSAEnumNetworkEvents;
    decltype(&::getaddrinfo) getaddrinfo;
    decltype(&::freeaddrinfo) freeaddrinfo;
    decltype(&::socket) socket;
    decltype(&::connect) connect;
    decltype(&::send) send;
    decltype(&::recv) recv;
    decltype(&::closesocket) closesocket;

    decltype(&::AcquireCredentialsHandleA) AcquireCredentialsHandleA;
    decltype(&::FreeCredentialsHandle) FreeCredentialsHandle;
    decltype(&::InitializeSecurityContextA) InitializeSecurityContextA;
    decltype(&::DeleteSecurityContext) DeleteSecurityContext;
    decltype(&::QueryContextAttributesA) QueryContextAttributesA;
    decltype(&::ApplyControlToken) ApplyControlToken;
    decltype(&::EncryptMessage) EncryptMessage;
    decltype(&::DecryptMessage) DecryptMessage;
    decltype(&::FreeContextBuffer) FreeContextBuffer;

    decltype(&::CertGetCertificateChain) CertGetCertificateChain;
    decltype(&::CertVerifyCertificateChainPolicy) CertVerifyCertificateChainPolicy;
    decltype(&::CertFreeCertificateChain) CertFreeCertificateChain;
    decltype(&::CertFreeCertificateContext) CertFreeCertificateContext;
};

// The functions, bound once; null when a library or a function is missing.
const MailLibraries* MailFunctions();

// The functions once MailFunctions() has given them: every mail connection starts by asking.
inline const MailLibraries& MailApi() {
    return *MailFunctions();
}

} // namespace tessaly
