/*
 * Runs the macro editor: a box of macro text, a list of commands, buttons that insert key tags,
 * and recording into the text. Key tags and recordings pass through Insert, which recolours the
 * box. Record starts a recording, and RecordingEnded later puts its events in as text. A timer
 * colours typing, with the box's modified flag as the sign of a change. OK refuses characters the
 * ANSI code page lacks, then gives the text to FinishEditing and stores the events and macro text
 * it returns.
 */
#include "EditMacroDlgWin32.h"

#include "../resources/resource.h"
#include "../system/MessageBoxWin32.h"
#include "../system/WideTextWin32.h"

#include <richedit.h>

#include <array>

namespace tessaly {
namespace {

constexpr UINT_PTR kColourTimer = 1;
// Typing is coloured at most once a second, and only after a change.
constexpr UINT kColourEveryMs = 1000;

// A key button's control id and the text that a click on it puts into the macro.
struct KeyButton {
    int id;
    const char* tag;
};

// The count must match the rows: too many rows fail to compile, while too few leave entries with
// id 0 and a null tag.
constexpr std::array<KeyButton, 38> kKeyButtons{{
    {IDC_KEY_ESCAPE, "<Esc>"},
    {IDC_KEY_F1, "<F1>"},
    {IDC_KEY_F2, "<F2>"},
    {IDC_KEY_F3, "<F3>"},
    {IDC_KEY_F4, "<F4>"},
    {IDC_KEY_F5, "<F5>"},
    {IDC_KEY_F6, "<F6>"},
    {IDC_KEY_F7, "<F7>"},
    {IDC_KEY_F8, "<F8>"},
    {IDC_KEY_F9, "<F9>"},
    {IDC_KEY_F10, "<F10>"},
    {IDC_KEY_F11, "<F11>"},
    {IDC_KEY_F12, "<F12>"},
    {IDC_KEY_PRTSC, "<PrtSc>"},
    {IDC_KEY_SCROLL_LOCK, "<Scroll Lock>"},
    {IDC_KEY_PAUSE, "<Pause>"},
    {IDC_KEY_BACKSPACE, "<Backspace>"},
    {IDC_KEY_BREAK, "<Break>"},
    {IDC_KEY_TAB, "<Tab>"},
    {IDC_KEY_INSERT, "<Insert>"},
    {IDC_KEY_HOME, "<Home>"},
    {IDC_KEY_PAGE_UP, "<Page Up>"},
    {IDC_KEY_CAPS_LOCK, "<Caps Lock>"},
    {IDC_KEY_DELETE, "<Delete>"},
    {IDC_KEY_END, "<End>"},
    {IDC_KEY_PAGE_DOWN, "<Page Down>"},
    {IDC_KEY_SHIFT_DOWN, "<Shift Down>"},
    {IDC_KEY_SHIFT_UP, "<Shift Up>"},
    {IDC_KEY_SPACE, "< >"},
    {IDC_KEY_UP, "<Up>"},
    {IDC_KEY_LEFT, "<Left>"},
    {IDC_KEY_RIGHT, "<Right>"},
    {IDC_KEY_DOWN, "<Down>"},
    {IDC_KEY_CTRL_DOWN, "<Ctrl Down>"},
    {IDC_KEY_CTRL_UP, "<Ctrl Up>"},
    {IDC_KEY_ALT_DOWN, "<Alt Down>"},
    {IDC_KEY_ALT_UP, "<Alt Up>"},
    {IDC_KEY_ENTER, "<\r\n>"},
}};

// The pointer leads into the constant table and stays valid. Null tells OnCommand that the id
// belongs to something other than a key button.
const KeyButton* FindKeyButton(int id) {
    for (const KeyButton& button : kKeyButtons) {
        if (button.id == id) {
            return &button;
        }
    }
    return nullptr;
}

// Puts ANSI text in place of the selection, as a step the user can undo.
void ReplaceSelection(HWND box, std::string_view text) {
    // EM_SETTEXTEX reads up to a terminating zero, which a string_view does not promise, hence the
    // copy. CP_ACP makes the control read the bytes as ANSI although the message is sent with
    // SendMessageW.
    const std::string terminated(text);
    SETTEXTEX how{ST_SELECTION | ST_KEEPUNDO, CP_ACP};
    ::SendMessageW(box, EM_SETTEXTEX, reinterpret_cast<WPARAM>(&how),
                   reinterpret_cast<LPARAM>(terminated.c_str()));
}

// With nothing selected, cpMin and cpMax are equal and both give the caret's position.
CHARRANGE Selection(HWND box) {
    CHARRANGE range{};
    ::SendMessageW(box, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range));
    return range;
}

void Select(HWND box, CHARRANGE range) {
    ::SendMessageW(box, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
}

} // namespace

CEditMacroDlg::CEditMacroDlg(const LanguageServices& services, const Settings& settings,
                             RecordingHost& recording, const EditorContext& context)
    : CSkinDialog(IDD_EDIT_MACRO), services_(services), settings_(settings), recording_(recording),
      commands_(services, settings, context, *this) {}

INT_PTR CEditMacroDlg::DoModal(HWND owner) {
    // The rich edit library is loaded for the editor only: the program starts without it.
    richEdit_ = LoadRichEdit();
    // The library registers the rich edit window class, so it must be loaded before the dialog is
    // created. A failure looks like a cancelled dialog to the caller.
    if (!richEdit_) {
        ErrorBox(owner, "The macro editor needs the system's rich edit library (riched20.dll).");
        return IDCANCEL;
    }
    const INT_PTR result = CSkinDialog::DoModal(owner);
    // The colouring was made for this run's box, which no longer exists; the next run makes a new
    // one in OnInitDialog.
    colouring_.reset();
    return result;
}

HWND CEditMacroDlg::Box() const {
    return Item(IDC_MACRO_TEXT);
}

BOOL CEditMacroDlg::OnInitDialog() {
    colouring_.emplace(Box(), services_, EditorColoursOf(settings_));
    // A macro that has text is shown by that text, any other by its rendered events. Finish passes
    // on which of the two it was.
    hadText_ = !macroText.empty();
    colouring_->SetText(hadText_ ? macroText : RenderEvents(services_, events));
    // The text is read back through the same call that Finish uses, so both texts given to
    // FinishEditing have gone through the control in the same way.
    shownText_ = colouring_->Text();
    ::SendMessageW(Box(), EM_SETEVENTMASK, 0, ENM_CHANGE);
    ::SetTimer(Handle(), kColourTimer, kColourEveryMs, nullptr);
    FillCommandList();
    ::SendMessageW(Box(), EM_SETMODIFY, FALSE, 0);
    ::SetFocus(Box());
    // FALSE keeps the focus set above; TRUE would let the dialog manager move it to its own first
    // choice.
    return FALSE;
}

void CEditMacroDlg::FillCommandList() {
    const HWND list = Item(IDC_COMMAND_LIST);
    for (const CEditorCommands::Entry& entry : CEditorCommands::kEntries) {
        // The answer is where the entry landed, which in a sorted list need not be its place in
        // kEntries. Storing the command id with the entry makes the double-click independent of
        // that order.
        const auto index =
            ::SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.text));
        ::SendMessageA(list, LB_SETITEMDATA, static_cast<WPARAM>(index), entry.command);
    }
}

bool CEditMacroDlg::OnTimer(UINT_PTR id) {
    if (id != kColourTimer) {
        return false;
    }
    // The flag is cleared after the recolouring, so a change of format that sets it does not count
    // as typing and start another pass at the next tick.
    if (::SendMessageW(Box(), EM_GETMODIFY, 0, 0) != FALSE) {
        colouring_->Recolour();
        ::SendMessageW(Box(), EM_SETMODIFY, FALSE, 0);
    }
    return true;
}

bool CEditMacroDlg::OnCommand(int id, int code) {
    // A key button's notifications other than a click pass on through the switch to the base
    // class.
    if (const KeyButton* button = FindKeyButton(id); button != nullptr && code == BN_CLICKED) {
        Insert(button->tag, Placement::ReplaceSelection);
        return true;
    }
    switch (id) {
    case IDC_COMMAND_LIST:
        if (code == LBN_DBLCLK) {
            const HWND list = Item(IDC_COMMAND_LIST);
            const auto index = ::SendMessageA(list, LB_GETCURSEL, 0, 0);
            if (index != LB_ERR) {
                // Posting lets the list box finish its double-click before the command starts. The
                // message returns to OnCommand with code 0, like a menu choice.
                const auto command = ::SendMessageA(list, LB_GETITEMDATA, index, 0);
                ::PostMessageW(Handle(), WM_COMMAND, MAKEWPARAM(command, 0), 0);
            }
        }
        return true;
    // Change notices from the box need no action, because the timer looks at the modified flag
    // instead.
    case IDC_MACRO_TEXT:
        return true;
    case ID_INSERT_RECORDING:
        Record(RecordInto::Caret);
        return true;
    case ID_APPEND_RECORDING:
        Record(RecordInto::End);
        return true;
    case IDOK:
        Finish();
        return true;
    default:
        break;
    }
    // Menu choices, button clicks and the commands posted from the list arrive with code 0; a
    // control's other notifications must not start a command.
    if (code == 0 && commands_.Run(Handle(), id)) {
        return true;
    }
    return CSkinDialog::OnCommand(id, code);
}

void CEditMacroDlg::Insert(std::string_view tag, Placement placement) {
    const HWND box = Box();
    if (placement == Placement::ReplaceSelection) {
        ReplaceSelection(box, tag);
    } else {
        // The tag goes in right behind the selection, which is then restored. With {3, 7} selected
        // it lands at 7, and as nothing before 7 moves, {3, 7} still marks the same text.
        const CHARRANGE selection = Selection(box);
        Select(box, {selection.cpMax, selection.cpMax});
        ReplaceSelection(box, tag);
        Select(box, selection);
    }
    // An inserted tag shows in its colour at once.
    colouring_->Recolour();
    ::SetFocus(box);
}

void CEditMacroDlg::Record(RecordInto where) {
    const std::string question =
        "Press <Ok> to begin recording.  When you are finished recording your macro press the <" +
        recording_.StopHotKeyText() +
        "> key on your keyboard.  If you do not want to record a macro now press <Cancel>.";
    if (::MessageBoxA(Handle(), question.c_str(), "Start Recording", MB_OKCANCEL) != IDOK) {
        return;
    }
    recordInto_ = where;
    // The place is remembered now because the recording ends later, when the selection may be
    // different. Using the selection's end means that selected text is kept and the recording
    // follows it.
    recordCaret_ = Selection(Box()).cpMax;
    if (settings_.recordKeyboard == 0 && settings_.recordMouse == 0) {
        ErrorBox(Handle(), "Please check the types of events to record, keyboard and/or mouse.");
        return;
    }
    // The events go to a member and not to a local, since RecordingEnded reads them in a separate
    // call.
    if (!recording_.StartRecording(*this, recorded_, settings_.recordKeyboard != 0,
                                   settings_.recordMouse != 0)) {
        ErrorBox(Handle(), "Unable to set the hook.");
    }
}

void CEditMacroDlg::RecordingEnded() {
    const std::string text = RenderEvents(services_, recorded_);
    // Emptied once rendered, so the next recording does not repeat these events.
    recorded_.clear();
    const HWND box = Box();
    if (recordInto_ == RecordInto::End) {
        // This length may count a line break as two characters. That does no harm, as the control
        // takes a position beyond the end as the end.
        const auto length = ::SendMessageW(box, WM_GETTEXTLENGTH, 0, 0);
        Select(box, {static_cast<LONG>(length), static_cast<LONG>(length)});
    } else {
        Select(box, {recordCaret_, recordCaret_});
    }
    // Both branches leave an empty selection, so replacing it overwrites nothing.
    Insert(text, Placement::ReplaceSelection);
}

void CEditMacroDlg::Finish() {
    // The macro file keeps text in the system's code page: a character it has no byte for would
    // come back as "?", so the user decides what to type instead.
    if (const std::wstring lost = CharactersOutsideAnsi(colouring_->WideText()); !lost.empty()) {
        FileErrorBox(Handle(), "A macro file cannot store these characters on this computer: " +
                                   Utf8FromWide(lost) +
                                   "\n\nPlease remove them or write them another way.");
        return;
    }
    ::KillTimer(Handle(), kColourTimer);
    // FinishEditing still reads the old events, so its result is complete before the members are
    // replaced. A refusal above leaves both members as they were.
    EditedMacro edited = FinishEditing(services_, events, shownText_, hadText_, colouring_->Text());
    events = std::move(edited.events);
    macroText = std::move(edited.macroText);
    End(IDOK);
}

} // namespace tessaly
