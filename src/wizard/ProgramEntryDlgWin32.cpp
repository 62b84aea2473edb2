/*
 * Edits one program entry: the members are shown when the dialog opens and rewritten only when
 * Accept succeeds. The program field can also be filled by the browse dialog, or by a search of
 * the system path when the user leaves the field. Both change only the control, so nothing reaches
 * the caller before OK.
 */
#include "ProgramEntryDlgWin32.h"

#include "../resources/resource.h"
#include "../system/MessageBoxWin32.h"
#include "../ui/FileDialogsWin32.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

namespace tessaly {
namespace {

// The position in this list is the value of showIndex, so the order must stay and the combo box
// must not sort it.
constexpr std::array<const char*, 3> kShowTexts = {"Show Normal", "Show Minimized",
                                                   "Show Maximized"};

std::string TrimmedSpaces(std::string_view text) {
    constexpr std::string_view kSpaces = " \t\r\n";
    const size_t first = text.find_first_not_of(kSpaces);
    // Text of nothing but blanks ends here; substr would throw on a start of npos. Otherwise only
    // the ends are cut: " my tool " gives "my tool".
    if (first == std::string_view::npos) {
        return {};
    }
    return std::string(text.substr(first, text.find_last_not_of(kSpaces) - first + 1));
}

// Where a typed program name is found: the name itself when a file of that name exists, else the
// full path the system search path gives, else the name unchanged.
std::string LocateOnSearchPath(const std::string& name) {
    if (name.empty() || ::GetFileAttributesA(name.c_str()) != INVALID_FILE_ATTRIBUTES) {
        return name;
    }
    // The extension is only added when the name has none.
    char found[MAX_PATH] = {};
    const DWORD length = ::SearchPathA(nullptr, name.c_str(), ".exe", sizeof found, found, nullptr);
    // SearchPathA returns 0 when nothing is found and the size it needs when the buffer is too
    // small. With 260 bytes, a path of 259 characters still fits beside its terminating null.
    if (length == 0 || length >= sizeof found) {
        return name;
    }
    return found;
}

} // namespace

CProgramEntryDlg::CProgramEntryDlg() : CSkinDialog(IDD_PROGRAM_ENTRY) {}

BOOL CProgramEntryDlg::OnInitDialog() {
    ::SetDlgItemTextA(Handle(), IDC_ENTRY_PROGRAM, program.c_str());
    ::SetDlgItemTextA(Handle(), IDC_ENTRY_PARAMETERS, parameters.c_str());
    const HWND show = Item(IDC_ENTRY_SHOW);
    for (const char* text : kShowTexts) {
        ::SendMessageA(show, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    }
    // An index out of range still selects an entry: 7 becomes 2 and -1 becomes 0.
    const int last = static_cast<int>(kShowTexts.size()) - 1;
    ::SendMessageA(show, CB_SETCURSEL, std::clamp(showIndex, 0, last), 0);
    return TRUE;
}

bool CProgramEntryDlg::OnCommand(int id, int code) {
    switch (id) {
    case IDC_ENTRY_PROGRAM:
        // The search waits until the user leaves the field, so the text does not change while it
        // is being typed.
        if (code == EN_KILLFOCUS) {
            LocateProgram();
        }
        return true;
    case IDC_BROWSE:
        Browse();
        return true;
    case IDOK:
        Accept();
        return true;
    default:
        return CSkinDialog::OnCommand(id, code);
    }
}

// A bare name such as "notepad" becomes the file the system would start.
void CProgramEntryDlg::LocateProgram() {
    const std::string typed = ControlText(Item(IDC_ENTRY_PROGRAM));
    if (typed.empty()) {
        return;
    }
    const std::string located = LocateOnSearchPath(typed);
    if (located != typed) {
        ::SetDlgItemTextA(Handle(), IDC_ENTRY_PROGRAM, located.c_str());
    }
}

void CProgramEntryDlg::Browse() {
    if (const auto chosen = AskProgramFileName(Handle(), ProgramFileDialog::ProgramEntry)) {
        ::SetDlgItemTextA(Handle(), IDC_ENTRY_PROGRAM, chosen->c_str());
    }
}

void CProgramEntryDlg::Accept() {
    std::string typed = TrimmedSpaces(ControlText(Item(IDC_ENTRY_PROGRAM)));
    if (typed.empty()) {
        ErrorBox(Handle(), "Please enter a program in the command line field (or click browse).");
        return;
    }
    // The members change only after the check, so a refusal leaves them as they were. The program
    // is trimmed, the parameters are kept as typed.
    program = std::move(typed);
    parameters = ControlText(Item(IDC_ENTRY_PARAMETERS));
    const auto chosen = static_cast<int>(::SendMessageA(Item(IDC_ENTRY_SHOW), CB_GETCURSEL, 0, 0));
    // Without a selection the combo box answers -1, which becomes 0, the normal window.
    showIndex = std::max(chosen, 0);
    End(IDOK);
}

} // namespace tessaly
