// The mail dialogues' connections through the network: Windows Sockets, with SChannel for TLS.
// Every wait is bounded and ends early when the stop event is set.
#pragma once

#include "MailConnection.h"

#include <windows.h>

#include <chrono>

namespace tessaly {

// Windows Sockets started for as long as the object lives (the system counts the starts).
class CWinsockSession {
  public:
    CWinsockSession();
    ~CWinsockSession();
    CWinsockSession(const CWinsockSession&) = delete;
    CWinsockSession& operator=(const CWinsockSession&) = delete;
    // Zero once started, else the error number of the start.
    int StartError() const { return startError_; }

  private:
    int startError_ = 0;
};

class CNetworkConnector : public MailConnector {
  public:
    // `waitBound`: how long any wait for the server lasts at most (connecting, each send and
    // each receive). `cancelEvent`: a manual-reset event that the user's stop sets, or null;
    // not owned, it outlives the connector and its connections.
    CNetworkConnector(std::chrono::milliseconds waitBound, HANDLE cancelEvent);

    std::unique_ptr<MailConnection> Open(const MailEndpoint& endpoint,
                                         std::string& failure) override;

  private:
    CWinsockSession winsock_;
    std::chrono::milliseconds waitBound_;
    HANDLE cancelEvent_;
};

} // namespace tessaly
