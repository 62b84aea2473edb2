/*
 * Carries a mail connection's bytes through a TLS client session made with SChannel. Handshake
 * gets credentials, trades tokens with the server in Negotiate, reads the record sizes and checks
 * the certificate; it then sets established_, without which Send and Receive refuse to work.
 * Encrypted bytes from the transport gather in incoming_, which Negotiate and Receive both
 * consume, each leaving behind what it did not use. Failures leave their sentence in failure_ and
 * come back as MailIo::Failed. Shutdown runs from the destructor and says goodbye only on an
 * established session that is not yet closed.
 */
#include "TlsChannelWin32.h"

#include "system/WideTextWin32.h"

// SCH_CREDENTIALS comes with the newer part of the header, which names UNICODE_STRING.
#define SCHANNEL_USE_BLACKLISTS
#include <subauth.h>

#include <schannel.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <utility>

namespace tessaly {
namespace {

// ISC_REQ_ALLOCATE_MEMORY makes SChannel allocate the output tokens, which is why they are held in
// UniqueContextBuffer. Manual validation leaves the verdict on the server to CheckCertificate.
constexpr ULONG kContextRequirements = ISC_REQ_SEQUENCE_DETECT | ISC_REQ_REPLAY_DETECT |
                                       ISC_REQ_CONFIDENTIALITY | ISC_REQ_ALLOCATE_MEMORY |
                                       ISC_REQ_STREAM | ISC_REQ_MANUAL_CRED_VALIDATION;

// The system's sentence for an error number, without its line end; empty when it has none.
std::string SystemSentence(DWORD code) {
    char* text = nullptr;
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the function stores a new buffer's address in `text`,
    // hence the cast of a pointer to a pointer. Inserts are ignored because no arguments are
    // passed for them.
    const DWORD length = ::FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    if (length == 0 || text == nullptr) {
        return {};
    }
    // Copied before LocalFree, since the buffer belongs to the system's allocator.
    std::string sentence(text, length);
    ::LocalFree(text);
    // Callers put a code or a full stop behind the sentence, so "Access is denied.\r\n" is cut
    // down to "Access is denied".
    while (!sentence.empty() && (sentence.back() == '\n' || sentence.back() == '\r' ||
                                 sentence.back() == ' ' || sentence.back() == '.')) {
        sentence.pop_back();
    }
    return sentence;
}

std::string HexCode(DWORD code) {
    std::array<char, 16> text{};
    // Pads to eight digits: 5 becomes "0x00000005", ten characters and a terminator, which fit the
    // 16 of the array.
    std::snprintf(text.data(), text.size(), "0x%08lX", static_cast<unsigned long>(code));
    return text.data();
}

// Why a certificate chain failed the check, in the user's words.
std::string TrustProblem(DWORD error) {
    // The constants are signed HRESULTs with the top bit set; without the casts they would not
    // convert to DWORD case labels.
    switch (error) {
    case static_cast<DWORD>(CERT_E_CN_NO_MATCH):
        return "it was issued for another name";
    case static_cast<DWORD>(CERT_E_UNTRUSTEDROOT):
    case static_cast<DWORD>(CERT_E_UNTRUSTEDTESTROOT):
        return "it was not issued by an authority this computer trusts";
    case static_cast<DWORD>(CERT_E_CHAINING):
        return "the chain of its issuers is not valid";
    case static_cast<DWORD>(CERT_E_EXPIRED):
        return "it has expired or is not yet valid";
    case static_cast<DWORD>(CRYPT_E_REVOKED):
        return "it has been revoked";
    case static_cast<DWORD>(CERT_E_WRONG_USAGE):
        return "it is not meant for a server";
    default:
        break;
    }
    // Any other error keeps its number in the text, so that it can be looked up even when the
    // system has no sentence for it.
    const std::string sentence = SystemSentence(error);
    return (sentence.empty() ? "the check failed" : sentence) + " (" + HexCode(error) + ")";
}

// The first problem the chain itself reports, as the error the policy check would give; zero
// when it has none. Some systems' policy check passes a chain that ends below any trusted
// authority (a partial chain), so the chain's own status is read as well.
DWORD ChainProblem(const CERT_CHAIN_CONTEXT& chain) {
    // A chain can carry several of these bits at once. The first match decides, so a chain that is
    // both untrusted and expired is reported as untrusted.
    const DWORD status = chain.TrustStatus.dwErrorStatus;
    if ((status & (CERT_TRUST_IS_PARTIAL_CHAIN | CERT_TRUST_IS_UNTRUSTED_ROOT |
                   CERT_TRUST_IS_CYCLIC)) != 0) {
        return static_cast<DWORD>(CERT_E_UNTRUSTEDROOT);
    }
    if ((status & CERT_TRUST_IS_NOT_TIME_VALID) != 0) {
        return static_cast<DWORD>(CERT_E_EXPIRED);
    }
    if ((status & CERT_TRUST_IS_REVOKED) != 0) {
        return static_cast<DWORD>(CRYPT_E_REVOKED);
    }
    if ((status & CERT_TRUST_IS_NOT_VALID_FOR_USAGE) != 0) {
        return static_cast<DWORD>(CERT_E_WRONG_USAGE);
    }
    // Revocation is not asked for, so its "unknown" states do not count.
    constexpr DWORD kIgnored =
        CERT_TRUST_REVOCATION_STATUS_UNKNOWN | CERT_TRUST_IS_OFFLINE_REVOCATION;
    // The bits tested above have already returned, so this catches what is left, such as a bad
    // signature. A status of CERT_TRUST_REVOCATION_STATUS_UNKNOWN alone is masked to zero and
    // passes.
    if ((status & ~kIgnored) != 0) {
        return static_cast<DWORD>(CERT_E_CHAINING);
    }
    return 0;
}

// One SecBuffer over bytes that SChannel reads or fills in place.
SecBuffer BufferOver(unsigned long type, void* bytes, size_t size) {
    // The buffer only points at the bytes: they must stay alive and unmoved until the SChannel
    // call has returned.
    return SecBuffer{static_cast<unsigned long>(size), type, bytes};
}

// Adopt is called only after a success, so on false the object stays empty and its destructor
// frees nothing.
bool AcquireCredentials(UniqueCredentials& credentials) {
    // Manual validation: the certificate is checked by CheckCertificate, with the server's name.
    constexpr DWORD kFlags = SCH_CRED_MANUAL_CRED_VALIDATION | SCH_CRED_NO_DEFAULT_CREDS;
    TimeStamp expiry{};
    // Newer systems take SCH_CREDENTIALS (and only with it offer TLS 1.3); older ones and Wine
    // know SCHANNEL_CRED.
    SCH_CREDENTIALS current{};
    current.dwVersion = SCH_CREDENTIALS_VERSION;
    current.dwFlags = kFlags;
    if (MailApi().AcquireCredentialsHandleA(nullptr, const_cast<char*>(UNISP_NAME_A),
                                            SECPKG_CRED_OUTBOUND, nullptr, &current, nullptr,
                                            nullptr, credentials.Receive(), &expiry) == SEC_E_OK) {
        credentials.Adopt();
        return true;
    }
    // Tried after any failure of the first form, not just a particular error code.
    SCHANNEL_CRED older{};
    older.dwVersion = SCHANNEL_CRED_VERSION;
    older.dwFlags = kFlags;
    if (MailApi().AcquireCredentialsHandleA(nullptr, const_cast<char*>(UNISP_NAME_A),
                                            SECPKG_CRED_OUTBOUND, nullptr, &older, nullptr, nullptr,
                                            credentials.Receive(), &expiry) == SEC_E_OK) {
        credentials.Adopt();
        return true;
    }
    return false;
}

} // namespace

UniqueCredentials::~UniqueCredentials() {
    // A handle that was never adopted was never made by SChannel and must not be given back to it.
    if (valid_) {
        MailApi().FreeCredentialsHandle(&handle_);
    }
}

UniqueSecurityContext::~UniqueSecurityContext() {
    if (valid_) {
        MailApi().DeleteSecurityContext(&handle_);
    }
}

CTlsChannel::CTlsChannel(MailConnection& transport, std::string host)
    : transport_(transport), host_(std::move(host)) {}

CTlsChannel::~CTlsChannel() {
    // Runs while context_ and credentials_ still exist, since the closing message needs both. The
    // members then go in reverse order of declaration, the context before its credentials.
    Shutdown();
}

// Returning Failed lets a caller record the reason and leave in one statement.
MailIo CTlsChannel::Fail(std::string text) {
    failure_ = std::move(text);
    return MailIo::Failed;
}

MailIo CTlsChannel::FailWith(const char* what, SECURITY_STATUS status) {
    const std::string sentence = SystemSentence(static_cast<DWORD>(status));
    return Fail(std::string(what) + " with the mail server \"" + host_ +
                "\" failed: " + (sentence.empty() ? "SChannel error" : sentence) + " (" +
                HexCode(static_cast<DWORD>(status)) + ")");
}

MailIo CTlsChannel::ReadMore() {
    // Negotiate and Receive call this with part of a message already in incoming_, so the
    // transport has to append to the string and not replace it.
    const MailIo io = transport_.Receive(incoming_);
    if (io == MailIo::Failed) {
        failure_ = transport_.FailureText();
    }
    return io;
}

MailIo CTlsChannel::SendToken(const SecBuffer& token) {
    // Not every handshake step has something to say to the server; an empty token counts as sent.
    if (token.cbBuffer == 0 || token.pvBuffer == nullptr) {
        return MailIo::Done;
    }
    const MailIo io =
        transport_.Send(std::string_view(static_cast<const char*>(token.pvBuffer), token.cbBuffer));
    if (io == MailIo::Failed) {
        failure_ = transport_.FailureText();
    }
    return io;
}

MailIo CTlsChannel::Handshake() {
    if (!AcquireCredentials(credentials_)) {
        return Fail("TLS is not available on this computer.");
    }
    const MailIo io = Negotiate();
    if (io != MailIo::Done) {
        return io;
    }
    // The sizes exist only once the session is negotiated, and Send builds its records from them.
    const SECURITY_STATUS sizes =
        MailApi().QueryContextAttributesA(context_.get(), SECPKG_ATTR_STREAM_SIZES, &sizes_);
    if (sizes != SEC_E_OK) {
        return FailWith("TLS", sizes);
    }
    const MailIo checked = CheckCertificate();
    if (checked != MailIo::Done) {
        return checked;
    }
    // Set last, so no mail data can pass before the certificate is accepted. After a failed check
    // it stays false, and Shutdown then sends nothing.
    established_ = true;
    return MailIo::Done;
}

// Runs InitializeSecurityContext until the session stands: for the handshake, and again when the
// server sends handshake messages inside the session (renegotiation, TLS 1.3 tickets). The input
// is what incoming_ holds; what SChannel leaves over stays there for the next call or Receive.
MailIo CTlsChannel::Negotiate() {
    // SChannel sees what is there first, and asks for more with SEC_E_INCOMPLETE_MESSAGE.
    bool needInput = false;
    // Each round offers SChannel all of incoming_, sends its answer and keeps the leftover. The
    // transport is read only when SChannel lacks bytes or nothing is left over; reading sooner
    // could wait for data that is already here.
    for (;;) {
        if (needInput) {
            const MailIo io = ReadMore();
            if (io != MailIo::Done) {
                return io;
            }
        }
        // Built anew each round because ReadMore may move the string's storage. The second buffer
        // starts empty and is where SChannel reports unused input as SECBUFFER_EXTRA.
        std::array input{BufferOver(SECBUFFER_TOKEN, incoming_.data(), incoming_.size()),
                         BufferOver(SECBUFFER_EMPTY, nullptr, 0)};
        SecBufferDesc inputDesc{SECBUFFER_VERSION, static_cast<unsigned long>(input.size()),
                                input.data()};
        std::array output{BufferOver(SECBUFFER_TOKEN, nullptr, 0),
                          BufferOver(SECBUFFER_ALERT, nullptr, 0)};
        SecBufferDesc outputDesc{SECBUFFER_VERSION, static_cast<unsigned long>(output.size()),
                                 output.data()};
        // The opening call has no context and no input, only the server's name. In a later
        // negotiation on a standing session the context exists, so even the first round passes
        // input.
        const bool first = context_.get() == nullptr;
        ULONG attributes = 0;
        TimeStamp expiry{};
        const SECURITY_STATUS status = MailApi().InitializeSecurityContextA(
            credentials_.get(), context_.get(), first ? const_cast<char*>(host_.c_str()) : nullptr,
            kContextRequirements, 0, 0, first ? nullptr : &inputDesc, 0, context_.Receive(),
            &outputDesc, &attributes, &expiry);
        // Adopted only when a context was really made; otherwise the destructor would delete a
        // handle that does not stand for one.
        if (first && (status == SEC_E_OK || status == SEC_I_CONTINUE_NEEDED ||
                      status == SEC_I_INCOMPLETE_CREDENTIALS)) {
            context_.Adopt();
        }
        // Ownership is taken before any branch, so `continue` and each return free both buffers.
        // The pointers in `output` stay usable until the round ends.
        const UniqueContextBuffer token(output[0].pvBuffer);
        const UniqueContextBuffer alert(output[1].pvBuffer);
        // incoming_ is left as it is, so the next read completes the partial message.
        if (status == SEC_E_INCOMPLETE_MESSAGE) {
            needInput = true;
            continue;
        }
        // Tokens go out on errors too: they carry the alert that tells the server why.
        const MailIo sent = SendToken(output[0]);
        // Looked at before the result of sending: when both went wrong, FailWith replaces the
        // transport's text with the TLS reason.
        if (FAILED(status)) {
            return FailWith("The secure connection (TLS)", status);
        }
        if (sent != MailIo::Done) {
            return sent;
        }
        if (!first) {
            // cbBuffer counts the unused bytes at the end of the input. With 500 bytes held and
            // 120 extra, the first 380 are erased and the last 120 remain.
            if (input[1].BufferType == SECBUFFER_EXTRA && input[1].cbBuffer > 0) {
                incoming_.erase(0, incoming_.size() - input[1].cbBuffer);
            } else {
                incoming_.clear();
            }
        }
        // incoming_ may still hold bytes that came right behind the handshake; Receive takes those
        // before it reads from the transport.
        if (status == SEC_E_OK) {
            return MailIo::Done;
        }
        // SEC_I_CONTINUE_NEEDED, or SEC_I_INCOMPLETE_CREDENTIALS when the server asks for a
        // client certificate: we have none and go on without.
        needInput = status == SEC_I_CONTINUE_NEEDED && incoming_.empty();
    }
}

// Works in three steps: fetch the server's certificate, build its chain, then judge that chain for
// the server's name. Every failure ends in a sentence that names the host.
MailIo CTlsChannel::CheckCertificate() {
    PCCERT_CONTEXT received = nullptr;
    const SECURITY_STATUS status = MailApi().QueryContextAttributesA(
        context_.get(), SECPKG_ATTR_REMOTE_CERT_CONTEXT, &received);
    const UniqueCertificate certificate(received);
    if (status != SEC_E_OK || !certificate) {
        return Fail("The mail server \"" + host_ + "\" sent no certificate.");
    }

    // With USAGE_MATCH_TYPE_OR any one of these usages is enough for the certificate to count as a
    // server's.
    std::array<char*, 3> usages{const_cast<char*>(szOID_PKIX_KP_SERVER_AUTH),
                                const_cast<char*>(szOID_SERVER_GATED_CRYPTO),
                                const_cast<char*>(szOID_SGC_NETSCAPE)};
    CERT_CHAIN_PARA chainPara{};
    chainPara.cbSize = sizeof(chainPara);
    chainPara.RequestedUsage.dwType = USAGE_MATCH_TYPE_OR;
    chainPara.RequestedUsage.Usage.cUsageIdentifier = static_cast<DWORD>(usages.size());
    chainPara.RequestedUsage.Usage.rgpszUsageIdentifier = usages.data();
    PCCERT_CHAIN_CONTEXT built = nullptr;
    // The certificate's own store is searched too, so intermediates that the server sent can
    // complete the chain. Success means only that a chain was built; whether it is trusted is
    // decided below.
    if (!MailApi().CertGetCertificateChain(nullptr, certificate.get(), nullptr,
                                           certificate->hCertStore, &chainPara, 0, nullptr,
                                           &built)) {
        return Fail("The mail server's certificate is not trusted for \"" + host_ +
                    "\": " + TrustProblem(::GetLastError()) + ".");
    }
    const UniqueCertificateChain chain(built);

    // The policy data points into this string, so it must outlive the policy call.
    std::wstring serverName = WideFromUtf8(host_);
    HTTPSPolicyCallbackData serverPolicy{};
    serverPolicy.cbStruct = sizeof(serverPolicy);
    serverPolicy.dwAuthType = AUTHTYPE_SERVER;
    serverPolicy.pwszServerName = serverName.data();
    CERT_CHAIN_POLICY_PARA policy{};
    policy.cbSize = sizeof(policy);
    policy.pvExtraPolicyPara = &serverPolicy;
    CERT_CHAIN_POLICY_STATUS verdict{};
    verdict.cbSize = sizeof(verdict);
    // The return value says whether the check could be run at all; its outcome is in
    // verdict.dwError.
    if (!MailApi().CertVerifyCertificateChainPolicy(CERT_CHAIN_POLICY_SSL, chain.get(), &policy,
                                                    &verdict)) {
        return Fail("The mail server's certificate is not trusted for \"" + host_ +
                    "\": " + TrustProblem(::GetLastError()) + ".");
    }
    // The policy's own error comes first, and the chain's status is consulted only when the policy
    // found nothing.
    const DWORD problem = verdict.dwError != 0 ? verdict.dwError : ChainProblem(*chain);
    if (problem != 0) {
        return Fail("The mail server's certificate is not trusted for \"" + host_ +
                    "\": " + TrustProblem(problem) + ".");
    }
    return MailIo::Done;
}

MailIo CTlsChannel::Send(std::string_view bytes) {
    if (!established_) {
        return Fail("The secure connection (TLS) with the mail server \"" + host_ +
                    "\" is not open.");
    }
    std::string record;
    while (!bytes.empty()) {
        // One record holds at most cbMaximumMessage bytes. If that is 16384, a text of 40000 bytes
        // goes out as 16384, 16384 and 7232.
        const size_t size = std::min<size_t>(bytes.size(), sizes_.cbMaximumMessage);
        // Header, data and trailer lie next to each other because EncryptMessage works in place
        // and the result is sent as one piece. The caller's bytes are read-only, hence the copy.
        record.assign(sizes_.cbHeader + size + sizes_.cbTrailer, '\0');
        std::copy_n(bytes.data(), size, record.data() + sizes_.cbHeader);
        std::array buffers{BufferOver(SECBUFFER_STREAM_HEADER, record.data(), sizes_.cbHeader),
                           BufferOver(SECBUFFER_DATA, record.data() + sizes_.cbHeader, size),
                           BufferOver(SECBUFFER_STREAM_TRAILER,
                                      record.data() + sizes_.cbHeader + size, sizes_.cbTrailer),
                           BufferOver(SECBUFFER_EMPTY, nullptr, 0)};
        SecBufferDesc desc{SECBUFFER_VERSION, static_cast<unsigned long>(buffers.size()),
                           buffers.data()};
        const SECURITY_STATUS status = MailApi().EncryptMessage(context_.get(), 0, &desc, 0);
        if (status != SEC_E_OK) {
            return FailWith("Encrypting", status);
        }
        // The trailer may come out shorter than its room.
        const size_t length = buffers[0].cbBuffer + buffers[1].cbBuffer + buffers[2].cbBuffer;
        // Earlier records may already be on their way when a later one fails; the result does not
        // tell how much went out.
        const MailIo io = transport_.Send(std::string_view(record.data(), length));
        if (io != MailIo::Done) {
            if (io == MailIo::Failed) {
                failure_ = transport_.FailureText();
            }
            return io;
        }
        bytes.remove_prefix(size);
    }
    return MailIo::Done;
}

// Appends to `into` and returns Done only after at least one plain byte has arrived; records
// without plain text keep the loop going.
MailIo CTlsChannel::Receive(std::string& into) {
    if (!established_) {
        return Fail("The secure connection (TLS) with the mail server \"" + host_ +
                    "\" is not open.");
    }
    for (;;) {
        // Tested on every round: data that came together with the server's goodbye is returned
        // first, and the next call reports Closed.
        if (closed_) {
            return MailIo::Closed;
        }
        // One read can bring several records, so leftovers are decrypted before the transport is
        // asked for more.
        if (incoming_.empty()) {
            const MailIo io = ReadMore();
            if (io != MailIo::Done) {
                return io;
            }
        }
        // DecryptMessage wants four buffers: the first holds the input, and the empty ones give it
        // room to describe header, trailer and extra bytes.
        std::array buffers{BufferOver(SECBUFFER_DATA, incoming_.data(), incoming_.size()),
                           BufferOver(SECBUFFER_EMPTY, nullptr, 0),
                           BufferOver(SECBUFFER_EMPTY, nullptr, 0),
                           BufferOver(SECBUFFER_EMPTY, nullptr, 0)};
        SecBufferDesc desc{SECBUFFER_VERSION, static_cast<unsigned long>(buffers.size()),
                           buffers.data()};
        const SECURITY_STATUS status = MailApi().DecryptMessage(context_.get(), &desc, 0, nullptr);
        if (status == SEC_E_INCOMPLETE_MESSAGE) {
            // Part of a record: the rest follows.
            const MailIo io = ReadMore();
            if (io != MailIo::Done) {
                return io;
            }
            continue;
        }
        if (status != SEC_E_OK && status != SEC_I_RENEGOTIATE && status != SEC_I_CONTEXT_EXPIRED) {
            return FailWith("Decrypting", status);
        }
        // Both the plain text and the rest point into incoming_, which was decrypted in place.
        size_t plainBytes = 0;
        // Gathered apart from incoming_, because changing that string inside the loop would
        // invalidate the pointers still to be read.
        std::string rest;
        for (const SecBuffer& buffer : buffers) {
            if (buffer.BufferType == SECBUFFER_DATA && buffer.cbBuffer > 0) {
                into.append(static_cast<const char*>(buffer.pvBuffer), buffer.cbBuffer);
                plainBytes += buffer.cbBuffer;
            } else if (buffer.BufferType == SECBUFFER_EXTRA && buffer.cbBuffer > 0) {
                rest.assign(static_cast<const char*>(buffer.pvBuffer), buffer.cbBuffer);
            }
        }
        // Has to come before Negotiate, which takes its input from incoming_.
        incoming_ = std::move(rest);
        if (status == SEC_I_CONTEXT_EXPIRED) {
            // The server said the session ends (close_notify).
            closed_ = true;
        } else if (status == SEC_I_RENEGOTIATE) {
            const MailIo io = Negotiate();
            if (io != MailIo::Done) {
                return io;
            }
        }
        if (plainBytes > 0) {
            return MailIo::Done;
        }
    }
}

// Sends close_notify; a server that already went away is no longer told.
void CTlsChannel::Shutdown() {
    if (!established_ || closed_) {
        return;
    }
    // Set before anything is sent, so a second call does nothing whatever happens below.
    closed_ = true;
    DWORD type = SCHANNEL_SHUTDOWN;
    std::array control{BufferOver(SECBUFFER_TOKEN, &type, sizeof(type))};
    SecBufferDesc controlDesc{SECBUFFER_VERSION, 1, control.data()};
    // This only tells the context to close; the message for the server is produced by the
    // InitializeSecurityContext call that follows.
    if (MailApi().ApplyControlToken(context_.get(), &controlDesc) != SEC_E_OK) {
        return;
    }
    std::array output{BufferOver(SECBUFFER_TOKEN, nullptr, 0)};
    SecBufferDesc outputDesc{SECBUFFER_VERSION, 1, output.data()};
    ULONG attributes = 0;
    TimeStamp expiry{};
    const SECURITY_STATUS status = MailApi().InitializeSecurityContextA(
        credentials_.get(), context_.get(), nullptr, kContextRequirements, 0, 0, nullptr, 0,
        nullptr, &outputDesc, &attributes, &expiry);
    const UniqueContextBuffer token(output[0].pvBuffer);
    if (FAILED(status) || output[0].cbBuffer == 0 || output[0].pvBuffer == nullptr) {
        return;
    }
    // The result is dropped: the session is over either way, and a destructor has nobody to report
    // to.
    transport_.Send(
        std::string_view(static_cast<const char*>(output[0].pvBuffer), output[0].cbBuffer));
}

} // namespace tessaly
