// "Checking Email...": the macro's GetEmail shows the From, Subject and Date of every message in
// the user's mailbox, read on a thread of its own while the window stays responsive, and starts
// the user's mail program.
#pragma once

#include "../system/Settings.h"
#include "../ui/SkinDialogWin32.h"
#include "MailHeaders.h"
#include "MailWorkWin32.h"
#include "Pop3Client.h"

#include <mutex>
#include <vector>

namespace tessaly {

// Opens the user's mail program on a new message through the shell's "mailto:", which follows the
// user's own choice of mail program; an error of the shell is shown over `owner`.
void LaunchMailProgram(HWND owner);

class CCheckEmailDlg : public CSkinDialog {
  public:
    // The message that carries the number of messages in the mailbox (lParam).
    static constexpr UINT kMessageCount = 1052;

    // The mail settings are read from `settings` as each check starts.
    explicit CCheckEmailDlg(const Settings& settings);

  protected:
    BOOL OnInitDialog() override;
    bool OnCommand(int id, int code) override;
    bool OnNotify(const NMHDR& header, LRESULT& result) override;
    bool OnTimer(UINT_PTR id) override;
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) override;

  private:
    static constexpr UINT_PTR kCheckTimer = 1;
    static constexpr UINT kHeadersWaiting = WM_APP + 40;
    static constexpr UINT kCheckEnded = WM_APP + 41;

    void StartCheck();
    void ShowWaitingHeaders();
    void OnCheckEnded();

    const Settings& settings_;
    size_t rowsShown_ = 0;
    std::mutex mutex_; // guards what the check hands over
    std::vector<MailHeader> waiting_;
    MailboxCheck ended_;
    // Last, so that the check has ended before what it hands over goes.
    CMailWork work_;
};

} // namespace tessaly
