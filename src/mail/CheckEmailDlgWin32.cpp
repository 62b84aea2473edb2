/*
 * Shows the headers of a mailbox in a dialog while a worker reads them. A one-shot timer leads to
 * StartCheck, whose task queues headers in waiting_, leaves its result in ended_ and posts a
 * message after each hand-over. OnMessage receives those on the window's thread, where
 * ShowWaitingHeaders and OnCheckEnded take the data out and touch the controls. Both hand-over
 * fields are used under mutex_; rowsShown_ belongs to the window's thread alone.
 */
#include "CheckEmailDlgWin32.h"

#include "../resources/resource.h"
#include "../system/MessageBoxWin32.h"
#include "../system/WideTextWin32.h"
#include "../ui/ListViewWin32.h"
#include "MailProgram.h"
#include "MailServer.h"
#include "NetworkConnectionWin32.h"

#include <array>
#include <chrono>
#include <shellapi.h>

namespace tessaly {
namespace {

constexpr std::string_view kFailedToRetrieve =
    "Tessaly failed to retrieve your email.  Perhaps your settings need to be changed in the "
    "File..Preferences window.  (Look in the Program tab).";

void AddRow(HWND list, const MailHeader& header) {
    // The list items below point into these strings, so they must live until the last message is
    // sent.
    const std::array<std::wstring, 3> cells{WideFromUtf8(header.from), WideFromUtf8(header.subject),
                                            WideFromUtf8(header.date)};
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iItem = ListView_GetItemCount(list);
    item.pszText = const_cast<wchar_t*>(cells[0].c_str());
    // The later cells use the index the list returns, because a sorting list may place the row
    // elsewhere than asked.
    const auto row =
        static_cast<int>(::SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
    for (int column = 1; column < 3; ++column) {
        LVITEMW cell{};
        cell.iSubItem = column;
        cell.pszText = const_cast<wchar_t*>(cells[static_cast<size_t>(column)].c_str());
        ::SendMessageW(list, LVM_SETITEMTEXTW, static_cast<WPARAM>(row),
                       reinterpret_cast<LPARAM>(&cell));
    }
    ColumnFitter fitter(list);
    for (int column = 0; column < 3; ++column) {
        fitter.Fit(column, cells[static_cast<size_t>(column)]);
    }
}

} // namespace

void LaunchMailProgram(HWND owner) {
    constexpr std::string_view kCommand = "mailto:";
    const auto result = reinterpret_cast<INT_PTR>(
        ::ShellExecuteW(owner, L"open", L"mailto:", nullptr, nullptr, SW_SHOWNORMAL));
    // ShellExecute reports success as a value above 32; smaller values are error codes.
    if (result > 32) {
        return;
    }
    if (const std::optional<std::string> text =
            MailProgramErrorText(static_cast<int>(result), kCommand)) {
        ::MessageBoxW(owner, WideFromUtf8(*text).c_str(), nullptr, MB_OK);
    }
}

CCheckEmailDlg::CCheckEmailDlg(const Settings& settings)
    : CSkinDialog(IDD_CHECK_EMAIL), settings_(settings) {}

BOOL CCheckEmailDlg::OnInitDialog() {
    // A header shows "&" as a mnemonic mark unless doubled.
    constexpr std::array<std::string_view, 3> kHeaders{"From", "Subject", "Date && Time"};
    AddColumns(Item(IDC_MAIL_LIST), kHeaders);
    ListView_SetExtendedListViewStyle(Item(IDC_MAIL_LIST), LVS_EX_FULLROWSELECT);
    ::SetForegroundWindow(Handle());
    ::SetTimer(Handle(), kCheckTimer, 500, nullptr);
    return TRUE;
}

// A window timer repeats until it is killed, so it is stopped before the check starts; each
// setting of the timer thus gives one check.
bool CCheckEmailDlg::OnTimer(UINT_PTR id) {
    if (id != kCheckTimer) {
        return false;
    }
    ::KillTimer(Handle(), kCheckTimer);
    StartCheck();
    return true;
}

void CCheckEmailDlg::StartCheck() {
    // A second login while one is under way would only race the first.
    ::EnableWindow(Item(IDC_CHECK_AGAIN), FALSE);
    rowsShown_ = 0;
    const std::optional<MailEndpoint> endpoint = ParseMailServer(settings_.emailServer, kPop3Port);
    const MailLogin login{settings_.emailUserId, settings_.emailPwd};
    const HWND window = Handle();
    // The task outlives this call, so endpoint, login and window are captured by value. Through
    // `this` it touches only mutex_, waiting_ and ended_.
    work_.Start([this, endpoint, login, window](HANDLE cancel) {
        MailboxCheck check;
        if (endpoint) {
            CNetworkConnector connector(std::chrono::seconds(kMailWaitSeconds), cancel);
            check = CheckMailbox(
                connector, *endpoint, login, kMailWaitSeconds,
                [window](long count) {
                    ::PostMessageW(window, kMessageCount, 0, static_cast<LPARAM>(count));
                },
                [this, window](const MailHeader& header) {
                    // The header is queued before its message is posted, so the handler finds it
                    // unless an earlier message already fetched it. In that case the handler swaps
                    // out an empty list and adds nothing.
                    const std::lock_guard lock(mutex_);
                    waiting_.push_back(header);
                    ::PostMessageW(window, kHeadersWaiting, 0, 0);
                });
        } else {
            check.outcome = MailOutcome::Failure({});
        }
        // The result is stored before kCheckEnded is posted, so OnCheckEnded cannot run ahead of
        // it.
        const std::lock_guard lock(mutex_);
        ended_ = std::move(check);
        ::PostMessageW(window, kCheckEnded, 0, 0);
    });
}

void CCheckEmailDlg::ShowWaitingHeaders() {
    std::vector<MailHeader> headers;
    {
        // Only the swap happens under the lock; the rows are added afterwards, so the worker need
        // not wait for the list control.
        const std::lock_guard lock(mutex_);
        headers.swap(waiting_);
    }
    for (const MailHeader& header : headers) {
        AddRow(Item(IDC_MAIL_LIST), header);
        ++rowsShown_;
    }
}

void CCheckEmailDlg::OnCheckEnded() {
    // Any header still queued becomes a row first, because rowsShown_ decides below what the user
    // is told.
    ShowWaitingHeaders();
    MailboxCheck check;
    {
        const std::lock_guard lock(mutex_);
        check = std::move(ended_);
    }
    ::EnableWindow(Item(IDC_CHECK_AGAIN), TRUE);
    if (check.outcome.kind == MailOutcome::Kind::Cancelled) {
        return;
    }
    // The specific reason comes first; if the login did not succeed either, the general hint about
    // the settings follows in a second box.
    if (!check.outcome.message.empty()) {
        ErrorBox(Handle(), check.outcome.message);
    }
    if (!check.loggedIn) {
        ProgramMessageBox(Handle(), kFailedToRetrieve, MB_OK | MB_ICONERROR);
        return;
    }
    // Rows count even when the check failed part way: the error has been shown above, and the
    // headers read so far stay in the list.
    if (rowsShown_ > 0) {
        ::SetWindowTextA(Handle(), "You have mail");
        return;
    }
    // Only a check that ran to its end may say that there is no mail and close the window. A
    // failure after the login leaves it open for another try.
    if (check.outcome.Done()) {
        ProgramMessageBox(Handle(), "You do not have mail.");
        End(IDCANCEL);
    }
}

bool CCheckEmailDlg::OnCommand(int id, int code) {
    switch (id) {
    case IDC_CHECK_AGAIN:
        // The new check takes the same timer route as the first. A second click before the timer
        // fires merely restarts the wait, since setting a timer with the same id replaces it.
        if (!work_.Busy()) {
            ListView_DeleteAllItems(Item(IDC_MAIL_LIST));
            ::SetTimer(Handle(), kCheckTimer, 500, nullptr);
        }
        return true;
    case IDC_DO_EMAIL:
        LaunchMailProgram(Handle());
        return true;
    case IDOK:
    case IDCANCEL:
        // The check is told to stop before the base class handles the button, hence the break
        // instead of a return.
        work_.Cancel();
        break;
    default:
        break;
    }
    return CSkinDialog::OnCommand(id, code);
}

bool CCheckEmailDlg::OnNotify(const NMHDR& header, LRESULT& /*result*/) {
    if (header.idFrom == IDC_MAIL_LIST && header.code == NM_DBLCLK) {
        LaunchMailProgram(Handle());
        return true;
    }
    return false;
}

bool CCheckEmailDlg::OnMessage(UINT message, WPARAM /*wParam*/, LPARAM lParam, INT_PTR& result) {
    switch (message) {
    case kMessageCount:
        ::SetDlgItemTextA(Handle(), IDC_MAIL_STATUS,
                          ("You have " + std::to_string(lParam) + " messages").c_str());
        return true;
    case kHeadersWaiting:
        ShowWaitingHeaders();
        return true;
    case kCheckEnded:
        OnCheckEnded();
        return true;
    case WM_SETCURSOR:
        // The window answers while the mailbox is read; the cursor says that work goes on.
        if (!work_.Busy()) {
            return false;
        }
        ::SetCursor(::LoadCursorA(nullptr, IDC_APPSTARTING));
        ::SetWindowLongPtrW(Handle(), DWLP_MSGRESULT, TRUE);
        // A dialog procedure hands over a message's own result through DWLP_MSGRESULT. TRUE there
        // ends the cursor handling, which would otherwise put the ordinary cursor back.
        result = TRUE;
        return true;
    default:
        return false;
    }
}

} // namespace tessaly
