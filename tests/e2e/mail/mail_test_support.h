// What the mail tests share: the servers that mail-servers.sh started (their ports and folders
// come in the environment), their test certificate authority made trusted for the run, a server
// of the test's own that never answers, and reading a server's replies through a connection.
#pragma once

// Windows Sockets 2 before anything brings <windows.h>, which would bring the first version.
#include <winsock2.h>

#include "../../support/file_bytes.h"
#include "../../support/loopback_mail_servers.h"
#include "mail/MailConnection.h"
#include "mail/NetworkConnectionWin32.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <windows.h>

#include <wincrypt.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>

namespace tessaly::mail_test {

struct CertificateStoreCloser {
    void operator()(HCERTSTORE store) const { ::CertCloseStore(store, 0); }
};
using UniqueCertificateStore = std::unique_ptr<void, CertificateStoreCloser>;

struct TestCertificateFreer {
    void operator()(PCCERT_CONTEXT certificate) const { ::CertFreeCertificateContext(certificate); }
};
using UniqueTestCertificate = std::unique_ptr<const CERT_CONTEXT, TestCertificateFreer>;

// The current user's trusted root authorities, which the certificate checks read: the registry
// store itself, whose changes last (Wine's merged view of it loses deletions).
inline UniqueCertificateStore OpenRootStore() {
    return UniqueCertificateStore(::CertOpenStore(CERT_STORE_PROV_SYSTEM_REGISTRY_W, 0, 0,
                                                  CERT_SYSTEM_STORE_CURRENT_USER, L"Root"));
}

// The DER bytes of the first certificate of a PEM file.
inline std::string DerFromPem(const std::string& pem) {
    DWORD size = 0;
    if (!::CryptStringToBinaryA(pem.c_str(), static_cast<DWORD>(pem.size()),
                                CRYPT_STRING_BASE64HEADER, nullptr, &size, nullptr, nullptr)) {
        return {};
    }
    std::string der(size, '\0');
    if (!::CryptStringToBinaryA(pem.c_str(), static_cast<DWORD>(pem.size()),
                                CRYPT_STRING_BASE64HEADER, reinterpret_cast<BYTE*>(der.data()),
                                &size, nullptr, nullptr)) {
        return {};
    }
    der.resize(size);
    return der;
}

// The servers' test authority is trusted while the object lives, and forgotten after, so the
// prefix does not gather one authority per run. The store is closed after each change: that is
// when the change reaches the registry, where every later opening of the store reads it.
class TrustedTestAuthority {
  public:
    TrustedTestAuthority()
        : der_(DerFromPem(test::FileBytes(ServerPath("TESSALY_TEST_CA")))),
          certificate_(::CertCreateCertificateContext(X509_ASN_ENCODING,
                                                      reinterpret_cast<const BYTE*>(der_.data()),
                                                      static_cast<DWORD>(der_.size()))) {
        const UniqueCertificateStore store = OpenRootStore();
        trusted_ = certificate_ && store &&
                   ::CertAddCertificateContextToStore(store.get(), certificate_.get(),
                                                      CERT_STORE_ADD_REPLACE_EXISTING, nullptr);
    }
    ~TrustedTestAuthority() { Forget(); }
    TrustedTestAuthority(const TrustedTestAuthority&) = delete;
    TrustedTestAuthority& operator=(const TrustedTestAuthority&) = delete;

    bool Trusted() const { return trusted_; }

    void Forget() {
        if (!trusted_) {
            return;
        }
        trusted_ = false;
        const UniqueCertificateStore store = OpenRootStore();
        if (!store) {
            return;
        }
        // Deleting frees the context it is given.
        if (PCCERT_CONTEXT stored =
                ::CertFindCertificateInStore(store.get(), X509_ASN_ENCODING, 0, CERT_FIND_EXISTING,
                                             certificate_.get(), nullptr)) {
            ::CertDeleteCertificateFromStore(stored);
        }
    }

  private:
    std::string der_;
    UniqueTestCertificate certificate_;
    bool trusted_ = false;
};

// A socket of the test's own that listens and never answers: connecting succeeds, and whatever
// waits for a reply waits for ever. On loopback, or on every address of the computer.
class SilentServer {
  public:
    explicit SilentServer(ULONG listenAddress = INADDR_LOOPBACK) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(listenAddress);
        int size = sizeof(address);
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
            ::listen(listener_, 4) == 0 &&
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) == 0) {
            port_ = ntohs(address.sin_port);
        }
    }
    ~SilentServer() { ::closesocket(listener_); }
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;

    int Port() const { return port_; }
    std::string Address() const { return "127.0.0.1:" + std::to_string(port_); }

    // Whether a client has connected and so waits for the server's first words: its connection
    // stays in the backlog, never accepted, which makes the listener readable.
    bool Connected() const {
        fd_set pending;
        FD_ZERO(&pending);
        FD_SET(listener_, &pending);
        timeval now{0, 0};
        return ::select(0, &pending, nullptr, nullptr, &now) == 1;
    }

  private:
    CWinsockSession winsock_;
    SOCKET listener_ = INVALID_SOCKET;
    int port_ = 0;
};

// The message file that an SMTP sink wrote into the folder the variable names holding `words`;
// empty when there is none.
inline std::string DumpHolding(const char* folderVariable, std::string_view words) {
    std::error_code missing;
    for (const std::filesystem::directory_entry& entry :
         std::filesystem::recursive_directory_iterator(ServerPath(folderVariable), missing)) {
        if (entry.is_regular_file()) {
            std::string content = test::FileBytes(entry.path());
            if (content.find(words) != std::string::npos) {
                return content;
            }
        }
    }
    return {};
}

inline const char* MailIoName(MailIo io) {
    switch (io) {
    case MailIo::Done:
        return "Done";
    case MailIo::Closed:
        return "Closed";
    case MailIo::TimedOut:
        return "TimedOut";
    case MailIo::Failed:
        return "Failed";
    case MailIo::Cancelled:
        return "Cancelled";
    }
    return "?";
}

// Whether a server's reply has arrived whole.
inline bool HasLine(std::string_view text) {
    return text.find("\r\n") != std::string_view::npos;
}

// An SMTP reply ends with a line whose code is followed by a space ("250 OK"), not a dash.
inline bool HasSmtpReply(std::string_view text) {
    if (text.size() < 2 || text.substr(text.size() - 2) != "\r\n") {
        return false;
    }
    const size_t start = text.rfind("\r\n", text.size() - 3);
    const std::string_view last = text.substr(start == std::string_view::npos ? 0 : start + 2);
    return last.size() >= 4 && last[3] == ' ';
}

// A POP3 multi-line answer: "-ERR ..." alone, or "+OK ..." up to the line holding one dot.
inline bool HasPop3Listing(std::string_view text) {
    if (text.starts_with("-ERR")) {
        return HasLine(text);
    }
    return text.find("\r\n.\r\n") != std::string_view::npos;
}

// Receives until `complete` holds for what came, and gives it; the way it ended in `io`.
template <typename Complete>
std::string ReceiveUntil(MailConnection& connection, Complete complete, MailIo& io) {
    std::string received;
    io = MailIo::Done;
    while (!complete(std::string_view(received))) {
        io = connection.Receive(received);
        if (io != MailIo::Done) {
            break;
        }
    }
    return received;
}

// Sends a command line and gives the reply, or the way the exchange ended instead.
template <typename Complete>
std::string Exchange(MailConnection& connection, std::string_view command, Complete complete) {
    MailIo io = connection.Send(std::string(command) + "\r\n");
    if (io != MailIo::Done) {
        return std::string("(send ended: ") + MailIoName(io) + ")";
    }
    std::string reply = ReceiveUntil(connection, complete, io);
    if (io != MailIo::Done) {
        reply += std::string("(receive ended: ") + MailIoName(io) + ")";
    }
    return reply;
}

} // namespace tessaly::mail_test
