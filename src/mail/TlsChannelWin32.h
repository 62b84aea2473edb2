// TLS over a mail connection's plain bytes, by the system's SChannel. The server's certificate is
// checked here, against the system's trust and the server's name: the check is ours on every
// system, so that one whose SChannel does not check it on its own is no weaker.
#pragma once

#include "MailConnection.h"

#include "MailLibrariesWin32.h"

#include <memory>
#include <string>
#include <string_view>

namespace tessaly {

// The client credentials SChannel handshakes with, freed with the channel.
class UniqueCredentials {
  public:
    UniqueCredentials() = default;
    ~UniqueCredentials();
    UniqueCredentials(const UniqueCredentials&) = delete;
    UniqueCredentials& operator=(const UniqueCredentials&) = delete;
    // The handle to fill; valid once Adopt says so.
    CredHandle* Receive() { return &handle_; }
    void Adopt() { valid_ = true; }
    CredHandle* get() { return valid_ ? &handle_ : nullptr; }

  private:
    CredHandle handle_{};
    bool valid_ = false;
};

// The security context of one TLS session, deleted with the channel.
class UniqueSecurityContext {
  public:
    UniqueSecurityContext() = default;
    ~UniqueSecurityContext();
    UniqueSecurityContext(const UniqueSecurityContext&) = delete;
    UniqueSecurityContext& operator=(const UniqueSecurityContext&) = delete;
    CtxtHandle* Receive() { return &handle_; }
    void Adopt() { valid_ = true; }
    CtxtHandle* get() { return valid_ ? &handle_ : nullptr; }

  private:
    CtxtHandle handle_{};
    bool valid_ = false;
};

struct CertificateFreer {
    void operator()(PCCERT_CONTEXT certificate) const {
        MailApi().CertFreeCertificateContext(certificate);
    }
};
using UniqueCertificate = std::unique_ptr<const CERT_CONTEXT, CertificateFreer>;

struct CertificateChainFreer {
    void operator()(PCCERT_CHAIN_CONTEXT chain) const { MailApi().CertFreeCertificateChain(chain); }
};
using UniqueCertificateChain = std::unique_ptr<const CERT_CHAIN_CONTEXT, CertificateChainFreer>;

// A buffer SChannel allocated for us.
struct ContextBufferFreer {
    void operator()(void* buffer) const { MailApi().FreeContextBuffer(buffer); }
};
using UniqueContextBuffer = std::unique_ptr<void, ContextBufferFreer>;

class CTlsChannel {
  public:
    // `transport` carries the encrypted bytes and outlives the channel; `host` is the name the
    // server is asked for (SNI) and that its certificate must carry.
    CTlsChannel(MailConnection& transport, std::string host);
    // Tells the server the session ends (close_notify) when it is still open.
    ~CTlsChannel();
    CTlsChannel(const CTlsChannel&) = delete;
    CTlsChannel& operator=(const CTlsChannel&) = delete;

    // The handshake, then the certificate check.
    MailIo Handshake();
    MailIo Send(std::string_view bytes);
    MailIo Receive(std::string& into);
    // The reason of the last Failed: the transport's, or the TLS problem.
    const std::string& FailureText() const { return failure_; }

  private:
    MailIo Negotiate();
    MailIo ReadMore();
    MailIo CheckCertificate();
    MailIo SendToken(const SecBuffer& token);
    MailIo Fail(std::string text);
    MailIo FailWith(const char* what, SECURITY_STATUS status);
    void Shutdown();

    MailConnection& transport_;
    std::string host_;
    UniqueCredentials credentials_;
    UniqueSecurityContext context_;
    SecPkgContext_StreamSizes sizes_{};
    // Encrypted bytes received and not yet decrypted.
    std::string incoming_;
    std::string failure_;
    bool established_ = false;
    bool closed_ = false;
};

} // namespace tessaly
