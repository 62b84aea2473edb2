/*
 * Turns a Windows Sockets error number into a sentence for the user, followed by the number
 * itself. The sentences sit in a constant table that is searched on each call, with a general
 * sentence for numbers it does not hold. Nothing is changed or kept between calls, so calls need
 * no particular order.
 */
#include "SocketErrors.h"

#include <array>
#include <string_view>

namespace tessaly {
namespace {

// The view points to a string literal, which lives as long as the program, so an entry owns
// nothing and the table can be built at compile time.
struct SocketErrorSentence {
    int code;
    std::string_view sentence;
};

// Trailing blanks are part of the sentences.
constexpr std::array kSentences{
    SocketErrorSentence{10004, "The (blocking) call was canceled through WSACancelBlockingCall. "},
    SocketErrorSentence{10014, "The lpWSAData is not a valid pointer."},
    SocketErrorSentence{10022, "The socket has not been bound with bind. "},
    SocketErrorSentence{10024, "No more socket descriptors are available. "},
    SocketErrorSentence{10035, "The socket is marked as nonblocking.  The operation would block. "},
    SocketErrorSentence{10036, "A blocking Windows Sockets 1.1 operation is in progress. "},
    SocketErrorSentence{10038, "The descriptor is not a socket. "},
    SocketErrorSentence{
        10042,
        "The option is unknown or unsupported. In particular, SO_BROADCAST is not supported on "
        "sockets of type SOCK_STREAM, while SO_DONTLINGER, SO_KEEPALIVE, SO_LINGER, and "
        "SO_OOBINLINE are not supported on sockets of type SOCK_DGRAM."},
    SocketErrorSentence{
        10045, "The referenced socket is not of a type that supports the listen operation. "},
    SocketErrorSentence{10048, "An attempt has been made to listen on an address in use. "},
    SocketErrorSentence{
        10049,
        "The requested address is not valid in its context. Normally results from an attempt to "
        "bind to an address that is not valid for the local machine, or connect/sendto an "
        "address or port that is not valid for a remote machine (e.g. port 0). "},
    SocketErrorSentence{10050, "The network subsystem has failed. "},
    SocketErrorSentence{10054, "The virtual circuit was reset by the remote side. i.e. The client "
                               "connection probably shutdown."},
    SocketErrorSentence{10055, "No buffer space is available. "},
    SocketErrorSentence{10056, "The socket is already connected. "},
    SocketErrorSentence{10067, "Limit on the number of tasks supported by the Windows Sockets "
                               "implementation has been reached. "},
    SocketErrorSentence{10091, "Indicates that the underlying network subsystem is not ready for "
                               "network communication. "},
    SocketErrorSentence{10092, "The version of Windows Sockets support requested is not provided "
                               "by this particular Windows Sockets implementation. "},
    SocketErrorSentence{10093, "A successful WSAStartup must occur before using this function. "},
    SocketErrorSentence{11001, "Authoritative Answer Service not found. "},
    SocketErrorSentence{11002, "Non-Authoritative Service not found, or server failure. "},
    SocketErrorSentence{11003, "Nonrecoverable errors, the services database is not accessible. "},
    SocketErrorSentence{11004, "Valid name, no data record of requested type. "},
};

// Walks the table from the start and returns the first match, so entries need no sorting, but a
// second entry with the same code would never be reached. The returned view stays valid after the
// call because it refers to a literal.
std::string_view SentenceOf(int code) {
    for (const SocketErrorSentence& entry : kSentences) {
        if (entry.code == code) {
            return entry.sentence;
        }
    }
    return "Unknown Socket error occured.";
}

} // namespace

// The number is added for unknown codes as well, which is all that tells those apart: 10060 is not
// in the table and gives the general sentence with " (10060)" behind it. A sentence with a
// trailing blank ends up with two blanks before the bracket, as for 10038, while 10014 gets one.
std::string SocketErrorText(int code) {
    return std::string(SentenceOf(code)) + " (" + std::to_string(code) + ")";
}

} // namespace tessaly
