// "Edit Macro" from its real template: what it shows and colours, what its buttons and commands
// insert, what OK gives the macro, and recordings inserted where the user asked for them.
#include "../support/dialog_controls.h"
#include "../support/modal_script.h"
#include "editor/EditMacroDlgWin32.h"
#include "resources/resource.h"
#include "system/KeyNamesWin32.h"

#include <richedit.h>

#include <gtest/gtest.h>

#include <string>

namespace tessaly {
namespace {

using test::MessageBoxText;
using test::ModalScript;
using test::Press;

// The caption by which the script's steps find the editor, also after another dialog or box has
// closed over it.
constexpr char kEditor[] = "Edit Macro";

// Stands in for the main window: a recording "captures" the keys of "hi" at once and ends when
// the test says so.
class FakeRecording final : public RecordingHost {
  public:
    // Fills the caller's list with four events, down and up for H and for I, which the editor
    // later shows as "hi". The two flags are ignored, and the answer is true, so the editor takes
    // the recording as started.
    bool StartRecording(RecordingTarget& target, EventList& events, bool, bool) override {
        // The list is emptied first, so events left in it from before cannot be inserted a second
        // time.
        events.clear();
        for (const int key : {'H', 'I'}) {
            events.emplace_back(EventMsg{kKeyDown, key, 0, 0, 0});
            events.emplace_back(EventMsg{kKeyUp, key, 0, 0, 0});
        }
        // Keeps a bare pointer to the editor's target. The test calls RecordingEnded through it,
        // which is valid only while the dialog is still running.
        recording = &target;
        return true;
    }
    // The editor shows this name between angle brackets in its "Start Recording" box, where a test
    // looks for "<Pause>".
    std::string StopHotKeyText() const override { return "Pause"; }
    std::string ProfilePath() const override { return {}; }

    // Null until the editor has started a recording, which lets a test tell whether the command
    // got that far.
    RecordingTarget* recording = nullptr;
};

// The handle is fetched anew for each use, so the helpers need nothing but the editor's window.
HWND Box(HWND editor) {
    return ::GetDlgItem(editor, IDC_MACRO_TEXT);
}

// Returns the text the way a macro stores it: GT_USECRLF turns the box's line breaks into "\r\n"
// and CP_ACP converts it to the ANSI code page. Meant for short texts, as the buffer holds 4096
// bytes with the closing zero.
std::string BoxText(HWND editor) {
    char text[4096] = {};
    GETTEXTEX request{sizeof text, GT_USECRLF, CP_ACP, nullptr, nullptr};
    ::SendMessageW(Box(editor), EM_GETTEXTEX, reinterpret_cast<WPARAM>(&request),
                   reinterpret_cast<LPARAM>(text));
    return text;
}

// Positions are the box's own, in which a line break counts as one, unlike the two bytes in
// BoxText. Equal values place the caret, and 0 with -1 selects the whole text.
void SelectInBox(HWND editor, LONG first, LONG last) {
    CHARRANGE range{first, last};
    ::SendMessageW(Box(editor), EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
}

// The colour and boldness of the character at `position` (the box's own positions).
struct Look {
    COLORREF colour;
    bool bold;
    // Lets EXPECT_EQ compare colour and boldness together.
    friend bool operator==(const Look&, const Look&) = default;
};

// Selects the character to ask for its format and leaves it selected, so a caller that goes on to
// insert something has to place the caret again.
Look LookAt(HWND editor, LONG position) {
    SelectInBox(editor, position, position + 1);
    CHARFORMAT2W format{};
    // The control tells the versions of this structure apart by its size, so the size must be set
    // before the message is sent.
    format.cbSize = sizeof format;
    ::SendMessageW(Box(editor), EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
    return {format.crTextColor, (format.dwEffects & CFE_BOLD) != 0};
}

// Posted, not sent. A command that opens a dialog would otherwise hold up the script step until
// that dialog closed, and the next step, which has to answer it, could not run. For the same
// reason it should be the last thing a step does.
void Command(HWND editor, int command) {
    ::PostMessageW(editor, WM_COMMAND, MAKEWPARAM(command, 0), 0);
}

// Runs the real dialog on settings and services made for each test anew, with the fake recording
// in place of the main window.
class Editor : public ::testing::Test {
  protected:
    Editor() {
        // Each kind of text gets its own colour, so a check can tell which rule applied. A
        // COLORREF has blue in its high byte: 0xFF0000 is blue, 0x800080 purple and 0x008000
        // green. Comments alone are set to bold here.
        settings_.textColor = 0x000000;
        settings_.specialKeyColor = 0xFF0000;
        settings_.eventColor = 0x800080;
        settings_.commentColor = 0x008000;
        settings_.commentBold = 1;
        // Complete mail settings, so that inserting <GetEmail> raises no warning unless a test
        // clears some of them.
        settings_.emailServer = "mail.example.com";
        settings_.emailUserId = "me";
        settings_.emailPwd = "secret";
    }

    // Runs the editor on `dialog` with the script, which must end it.
    void Run(CEditMacroDlg& dialog, ModalScript& script, INT_PTR expected = IDOK) {
        INT_PTR result = 0;
        script.Run([&] { result = dialog.DoModal(nullptr); });
        EXPECT_TRUE(script.Finished()) << "steps done: " << script.StepsDone();
        EXPECT_EQ(result, expected);
    }

    // The order of these members matters. They are built from top to bottom, keys_ from names_ and
    // services_ from keys_ and classifier_, so moving one up would use an object that does not
    // exist yet. The same goes for macros_ and context_.
    Win32KeyNames names_;
    const KeyVocabulary keys_{names_};
    const StandardMessageClassifier classifier_;
    const LanguageServices services_{keys_, classifier_};
    Settings settings_;
    MacroCollection macros_;
    FakeRecording recording_;
    EditorContext context_{macros_, true, "C:\\Macros\\mine.tsy"};
};

TEST_F(Editor, ARecordingOpensColouredAndOkWithoutAChangeKeepsItsTiming) {
    EventList recorded;
    // The times lie at uneven distances of 300, 120, 280 and 100, so a rebuilt recording with
    // regular gaps could not pass for this one.
    recorded.emplace_back(EventMsg{kMouseMove, 40, 50, 1000, 0});
    recorded.emplace_back(EventMsg{kKeyDown, 'A', 0, 1300, 0});
    recorded.emplace_back(EventMsg{kKeyUp, 'A', 0, 1420, 0});
    recorded.emplace_back(EventMsg{kKeyDown, VK_TAB, 0, 1700, 0});
    recorded.emplace_back(EventMsg{kKeyUp, VK_TAB, 0, 1800, 0});
    CEditMacroDlg dialog(services_, settings_, recording_, context_);
    dialog.events = recorded;
    // The expected text comes from the renderer itself, so the test does not depend on how a mouse
    // move is written out.
    const std::string shown = RenderEvents(services_, recorded);
    ModalScript script;
    script.Then(kEditor, [&](HWND editor) {
        EXPECT_EQ(BoxText(editor), shown);
        // Finds the first small "a" and takes it for the typed letter, which holds as long as the
        // text in front of it has none.
        const LONG a = static_cast<LONG>(shown.find('a'));
        EXPECT_EQ(LookAt(editor, 0), (Look{0xFF0000, false})) << "the mouse move";
        EXPECT_EQ(LookAt(editor, a), (Look{0x000000, false})) << "a typed letter";
        // The Tab tag begins right after the letter, so its opening bracket is at a + 1.
        EXPECT_EQ(LookAt(editor, a + 1), (Look{0xFF0000, false})) << "the Tab key";
        Press(editor, IDOK);
    });
    Run(dialog, script);
    // Nothing was edited, so the list must come back as it went in, and macroText stays empty:
    // opening a recording and pressing OK does not turn it into typed text.
    EXPECT_EQ(dialog.events, recorded);
    EXPECT_EQ(dialog.macroText, "");
}

TEST_F(Editor, TextTypedByHandShowsAsStoredAndAChangeIsCompiled) {
    // Mixes a comment, a line break, a delay, double blanks, a key name that does not exist and a
    // tab character, to show that none of it is tidied up on the way in.
    const std::string typed = "Dear <Comment: greeting>Bob,\r\n<Delay (500)>  <Tabb>\tend";
    CEditMacroDlg dialog(services_, settings_, recording_, context_);
    dialog.macroText = typed;
    // The dialog is given the events that belong to the text, as a stored macro would have them.
    CompileMacroText(services_, typed, dialog.events);
    ModalScript script;
    script.Then(kEditor, [&](HWND editor) {
        EXPECT_EQ(BoxText(editor), typed);
        // "Dear " takes positions 0 to 4, so the comment's bracket is at 5.
        EXPECT_EQ(LookAt(editor, 5), (Look{0x008000, true})) << "the comment";
        // "<Delay" after the line break: the box counts a line break as one position.
        const LONG delay = static_cast<LONG>(typed.find("<Delay")) - 1;
        // In the string the tag starts at 30: 5 for "Dear ", 19 for the comment, 4 for "Bob," and
        // 2 for the line break. In the box that is position 29.
        EXPECT_EQ(LookAt(editor, delay), (Look{0x800080, false})) << "the delay";
        // "<Delay (500)>" has 13 characters and two blanks follow, so 15 further on is the bracket
        // of "<Tabb>". It names no key and keeps the plain text colour.
        EXPECT_EQ(LookAt(editor, delay + 15), (Look{0x000000, false})) << "a misspelt key";
        // The user types a key name: it is coloured at the next tick.
        SelectInBox(editor, 0, 0);
        ::SendMessageA(Box(editor), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("<Esc>"));
        ::SendMessageW(editor, WM_TIMER, 1, 0);
        // The timer message is sent by hand, so the colouring is done by now and the test need not
        // wait for a real tick.
        EXPECT_EQ(LookAt(editor, 1), (Look{0xFF0000, false})) << "the typed tag";
        // "<Esc>" fills positions 0 to 4, so 5 is the "D" of "Dear", which must not take on the
        // tag's colour.
        EXPECT_EQ(LookAt(editor, 5), (Look{0x000000, false})) << "the text after it";
        Press(editor, IDOK);
    });
    Run(dialog, script);
    const std::string changed = "<Esc>" + typed;
    EXPECT_EQ(dialog.macroText, changed);
    // Compiled afresh from the changed text, as the measure for what the editor must have done on
    // OK.
    EventList compiled;
    CompileMacroText(services_, changed, compiled);
    EXPECT_EQ(dialog.events, compiled);
}

// Called once for each child of a message box and adds up the texts of its labels. It reads wide
// characters, because the box names a letter that the ANSI code page may have no byte for.
BOOL CALLBACK AppendWideStaticText(HWND child, LPARAM out) {
    wchar_t className[32] = {};
    ::GetClassNameW(child, className, 32);
    wchar_t content[512] = {};
    // Passes over the buttons by their class, and over a label without text, such as the one that
    // holds the icon.
    if (std::wstring(className) == L"Static" && ::GetWindowTextW(child, content, 512) > 0) {
        *reinterpret_cast<std::wstring*>(out) += content;
    }
    // TRUE keeps the enumeration going to the next child.
    return TRUE;
}

// "é" and "€" are typed as themselves; "ł", which the code page of a macro file has no byte for,
// is refused by name and the editor stays open with the text as it was.
TEST_F(Editor, ACharacterAMacroFileCannotHoldIsRefusedAndTheEditorStays) {
    CEditMacroDlg dialog(services_, settings_, recording_, context_);
    ModalScript script;
    script
        .Then(kEditor,
              [&](HWND editor) {
                  ::SendMessageW(Box(editor), EM_REPLACESEL, TRUE,
                                 reinterpret_cast<LPARAM>(L"caf\u00e9 \u20ac5 \u0142\u0142"));
                  Press(editor, IDOK);
              })
        .Then("Error",
              [&](HWND box) {
                  std::wstring text;
                  ::EnumChildWindows(box, AppendWideStaticText, reinterpret_cast<LPARAM>(&text));
                  // The letter was typed twice but stands once before the line break, so the
                  // message lists a repeated character a single time.
                  EXPECT_NE(text.find(L"cannot store these characters on this computer: \u0142\n"),
                            std::wstring::npos);
                  Press(box, IDOK);
              })
        .Then(kEditor, [&](HWND editor) {
            SelectInBox(editor, 8, 10);
            ::SendMessageW(Box(editor), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"!"));
            Press(editor, IDOK);
        });
    Run(dialog, script);
    // The expected bytes are those of code page 1252. The literal is split after \x80 because a
    // hex escape goes on over every hex digit that follows, and the 5 would become part of it.
    EXPECT_EQ(dialog.macroText, "caf\xE9 \x80"
                                "5 !");
    EventList compiled;
    CompileMacroText(services_, dialog.macroText, compiled);
    EXPECT_EQ(dialog.events, compiled);
    // Each character makes two events, down and up, so "c", "a" and "f" fill 0 to 5 and 6 is the
    // press of the accented letter. It travels as kPacketKey with its character code in paramH.
    EXPECT_EQ(compiled[6].msg.paramL, kPacketKey);
    EXPECT_EQ(compiled[6].msg.paramH, 0xE9);
}

TEST_F(Editor, KeyButtonsAndCommandsInsertWhereTheUserIs) {
    CEditMacroDlg dialog(services_, settings_, recording_, context_);
    dialog.macroText = "ab";
    ModalScript script;
    script
        .Then(kEditor,
              [&](HWND editor) {
                  // The caret stands between "a" and "b". Each button's tag goes in there and
                  // leaves the caret behind it, so the three tags come out in the order of the
                  // clicks.
                  SelectInBox(editor, 1, 1);
                  for (const int button : {IDC_KEY_SHIFT_DOWN, IDC_KEY_F1, IDC_KEY_SHIFT_UP}) {
                      ::SendMessageW(editor, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                                     reinterpret_cast<LPARAM>(::GetDlgItem(editor, button)));
                  }
                  EXPECT_EQ(BoxText(editor), "a<Shift Down><F1><Shift Up>b");
                  // A command's tags replace the selection.
                  SelectInBox(editor, 0, 1);
                  ::SendMessageW(editor, WM_COMMAND, MAKEWPARAM(ID_CLOSE_WINDOW, 0), 0);
                  // The "a" was selected and is gone: the command's tags took its place.
                  EXPECT_EQ(BoxText(editor), "<Alt Down><F4><Alt Up><Shift Down><F1><Shift Up>b");
                  SelectInBox(editor, 0, 0);
                  ::SendMessageW(editor, WM_COMMAND, MAKEWPARAM(IDC_KEY_ENTER, BN_CLICKED),
                                 reinterpret_cast<LPARAM>(::GetDlgItem(editor, IDC_KEY_ENTER)));
                  ::SendMessageW(editor, WM_COMMAND, MAKEWPARAM(IDC_KEY_SPACE, BN_CLICKED),
                                 reinterpret_cast<LPARAM>(::GetDlgItem(editor, IDC_KEY_SPACE)));
                  // The Enter tag is four characters in this text and the Space tag three, hence
                  // 7.
                  EXPECT_EQ(BoxText(editor).substr(0, 7), "<\r\n>< >");
                  EXPECT_EQ(LookAt(editor, 0), (Look{0xFF0000, false})) << "the Enter tag";
                  // LookAt has moved the selection, so the caret is placed again. The two tags
                  // take three positions each in the box, where the line break counts once, so 6
                  // is right behind them.
                  SelectInBox(editor, 6, 6);
                  Command(editor, ID_GET_EMAIL);
              })
        .Then("Edit Macro", [&](HWND editor) {
            // The settings name a server, a user and a password: no warning.
            EXPECT_EQ(BoxText(editor).substr(0, 17), "<\r\n>< ><GetEmail>");
            Press(editor, IDOK);
        });
    Run(dialog, script);
    EventList compiled;
    CompileMacroText(services_, dialog.macroText, compiled);
    EXPECT_EQ(dialog.events, compiled);
}

TEST_F(Editor, GetEmailPointsOutMissingMailSettingsAndInsertsTheTagAnyway) {
    // The user id stays set. The second box must appear all the same, since a missing password is
    // enough for it.
    settings_.emailServer.clear();
    settings_.emailPwd.clear();
    CEditMacroDlg dialog(services_, settings_, recording_, context_);
    ModalScript script;
    script.Then(kEditor, [&](HWND editor) { Command(editor, ID_GET_EMAIL); })
        .Then("Tessaly",
              [](HWND box) {
                  EXPECT_EQ(MessageBoxText(box),
                            "Please note that you have not specified an email server yet.  Click "
                            "on File..Preferences..Program to do this.  Your emails will not be "
                            "sent until you do this.");
                  Press(box, IDOK);
              })
        .Then("Tessaly",
              [](HWND box) {
                  EXPECT_EQ(MessageBoxText(box),
                            "Please note that you have not specified an email user id or "
                            "password.  Click on File..Preferences..Program to do this.  Your "
                            "emails will not be sent until you do this.");
                  Press(box, IDOK);
              })
        .Then(kEditor, [&](HWND editor) {
            // The tag was inserted after both boxes had been answered: they inform the user and do
            // not stop the command.
            EXPECT_EQ(BoxText(editor), "<GetEmail>");
            Press(editor, IDCANCEL);
        });
    Run(dialog, script, IDCANCEL);
}

TEST_F(Editor, CommandsInsertTheTagsOfTheirDialogsOrSayWhyNot) {
    CEditMacroDlg dialog(services_, settings_, recording_, context_);
    dialog.macroText = "ab";
    ModalScript script;
    script
        .Then(kEditor,
              [&](HWND editor) {
                  // Selects the "a", to show that Include does not replace a selection the way the
                  // key commands do.
                  SelectInBox(editor, 0, 1);
                  Command(editor, ID_INCLUDE_FILE);
              })
        .Then("Include",
              [](HWND include) {
                  ::SetDlgItemTextA(include, IDC_FILE_NAME, "C:\\data.txt");
                  Press(include, IDOK);
              })
        .Then(kEditor,
              [&](HWND editor) {
                  // Include goes after the selection and keeps it.
                  EXPECT_EQ(BoxText(editor), "a<Include:C:\\data.txt>b");
                  SelectInBox(editor, 0, 0);
                  Command(editor, ID_INSERT_DELAY);
              })
        .Then("Time Delay", [](HWND delay) { Press(delay, IDOK); })
        .Then(kEditor,
              [&](HWND editor) {
                  // The Time Delay dialog was confirmed as it opened, which gives one second,
                  // written as 1000 milliseconds, at the caret before the "a".
                  EXPECT_EQ(BoxText(editor), "<Delay (1000)>a<Include:C:\\data.txt>b");
                  Command(editor, ID_SEND_EMAIL);
              })
        .Then("Email",
              [](HWND email) {
                  ::SetDlgItemTextA(email, IDC_EMAIL_TO, " bob@example.com ");
                  ::SetDlgItemTextA(email, IDC_EMAIL_FROM, "me@example.com");
                  ::SetDlgItemTextA(email, IDC_EMAIL_SUBJECT, "Sums");
                  ::SetDlgItemTextA(email, IDC_EMAIL_BODY, "1 > 2");
                  // The body contains ">", the character that ends a tag, so this text cannot be
                  // put into one.
                  Press(email, IDOK);
              })
        .Then("Tessaly",
              [](HWND box) {
                  EXPECT_NE(MessageBoxText(box).find("\">\""), std::string::npos)
                      << MessageBoxText(box);
                  Press(box, IDOK);
              })
        .Then(kEditor, [&](HWND editor) {
            // After the refusal the editor is back with its text unchanged: no part of the email
            // tag was inserted.
            EXPECT_EQ(BoxText(editor), "<Delay (1000)>a<Include:C:\\data.txt>b");
            Press(editor, IDOK);
        });
    Run(dialog, script);
}

TEST_F(Editor, EachCommandAsksThroughItsDialogAndCancelInsertsNothing) {
    const struct {
        int command;
        const char* caption;
    } commands[] = {
        {ID_ACTIVATE_WINDOW, "Activate Window"},
        {ID_INSERT_SOUND, "Sound"},
        {ID_INCLUDE_FILE, "Include"},
        {ID_INSERT_DELAY, "Time Delay"},
        {ID_INSERT_DATETIME, "Date/Time"},
        {ID_INSERT_PAUSE, "Pause"},
        {ID_CALL_MACRO, "Pick a Macro"},
        {ID_CALL_DLL, "Call a DLL"},
        {ID_REBOOT, "Reboot"},
        {ID_FILE_OPERATION, "Copy, Rename, or Delete a File"},
        {ID_SEND_EMAIL, "Email"},
        {ID_ENTER_DATA, "What kind of data will be typed at this point in the macro?"},
        {ID_MOUSE_CLICKS, "Mouse Clicks"},
    };
    CEditMacroDlg dialog(services_, settings_, recording_, context_);
    dialog.macroText = "text";
    ModalScript script;
    // Adds two steps for each of the 13 commands, 27 with the closing one. The steps refer to the
    // table's entries, which stay in place until Run has returned.
    for (const auto& c : commands) {
        script.Then(kEditor, [&](HWND editor) {
            // The text is checked before the next command goes out, so a dialog that inserted
            // something on Cancel is caught at the following caption.
            EXPECT_EQ(BoxText(editor), "text") << "before " << c.caption;
            Command(editor, c.command);
        });
        script.Then(c.caption, [](HWND asking) { Press(asking, IDCANCEL); });
    }
    // Needed for the last command in the table, which has no later one to check after it.
    script.Then(kEditor, [&](HWND editor) {
        EXPECT_EQ(BoxText(editor), "text");
        Press(editor, IDCANCEL);
    });
    Run(dialog, script, IDCANCEL);
}

TEST_F(Editor, RecordingsGoToTheCaretOrTheEnd) {
    CEditMacroDlg dialog(services_, settings_, recording_, context_);
    dialog.macroText = "<Tab>xy";
    ModalScript script;
    script
        .Then(kEditor,
              [&](HWND editor) {
                  // "<Tab>" takes positions 0 to 4 and "x" is at 5, so 6 lies between "x" and "y".
                  SelectInBox(editor, 6, 6);
                  Command(editor, ID_INSERT_RECORDING);
              })
        .Then("Start Recording",
              [](HWND box) {
                  EXPECT_NE(MessageBoxText(box).find("press the <Pause> key"), std::string::npos);
                  Press(box, IDOK);
              })
        .Then(kEditor,
              [&](HWND editor) {
                  // Without a started recording there is no target to end, and the next line would
                  // follow a null pointer.
                  ASSERT_NE(recording_.recording, nullptr);
                  // Plays the part of the main window when the user presses the stop key: the
                  // editor now turns the recorded events into text at the caret.
                  recording_.recording->RecordingEnded();
                  EXPECT_EQ(BoxText(editor), "<Tab>xhiy");
                  // The caret goes to the start, far from where the text must appear, so the
                  // result shows that appending ignores it.
                  SelectInBox(editor, 0, 0);
                  Command(editor, ID_APPEND_RECORDING);
              })
        .Then("Start Recording", [](HWND box) { Press(box, IDOK); })
        .Then(kEditor, [&](HWND editor) {
            recording_.recording->RecordingEnded();
            EXPECT_EQ(BoxText(editor), "<Tab>xhiyhi");
            Press(editor, IDOK);
        });
    Run(dialog, script);
}

TEST_F(Editor, ALongMacroOpensWhole) {
    std::string text;
    for (int i = 0; i < 10000; ++i) {
        // 5000 pairs of 26 and 15 bytes make 205000 bytes, far more than the 32767 characters a
        // rich edit control takes unless its limit is raised.
        text += i % 2 == 0 ? "<Shift Down>word<Shift Up>" : "<Delay (100)>\r\n";
    }
    CEditMacroDlg dialog(services_, settings_, recording_, context_);
    dialog.macroText = text;
    ModalScript script;
    script.Then(kEditor, [&](HWND editor) {
        // Asks for the length alone, as the text would not fit BoxText's buffer. Counted in bytes
        // with two for each line break, it must equal the size of the string.
        GETTEXTLENGTHEX length{GTL_USECRLF | GTL_PRECISE | GTL_NUMBYTES, CP_ACP};
        EXPECT_EQ(
            ::SendMessageW(Box(editor), EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&length), 0),
            static_cast<LRESULT>(text.size()));
        // The last tag is coloured too: the box's positions end with its line break.
        GETTEXTLENGTHEX characters{GTL_PRECISE | GTL_NUMCHARS, 1200};
        const auto end = static_cast<LONG>(::SendMessageW(
            Box(editor), EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&characters), 0));
        // The text ends with "<Delay (100)>" and a line break, 13 positions and 1, so 14 back from
        // the end is the bracket of the last delay.
        EXPECT_EQ(LookAt(editor, end - 14), (Look{0x800080, false})) << "the last delay";
        // A change of many tags at once (a paste) colours the whole text again.
        std::string pasted;
        // 200 times 6 characters make 1200 positions, so the last "<Tab>" starts at 1194 and the
        // last "x" is at 1199.
        for (int i = 0; i < 200; ++i) {
            pasted += "<Tab>x";
        }
        SelectInBox(editor, 0, -1);
        ::SendMessageA(Box(editor), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(pasted.c_str()));
        ::SendMessageW(editor, WM_TIMER, 1, 0);
        EXPECT_EQ(BoxText(editor), pasted);
        EXPECT_EQ(LookAt(editor, 1194), (Look{0xFF0000, false})) << "the last tab";
        EXPECT_EQ(LookAt(editor, 1199), (Look{0x000000, false})) << "the last letter";
        ::SendMessageA(Box(editor), EM_SETSEL, 0, -1);
        ::SendMessageA(Box(editor), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
        Press(editor, IDOK);
    });
    Run(dialog, script);
    // Compared inside EXPECT_TRUE so that a failure prints one sentence and not two texts of
    // 205000 bytes.
    EXPECT_TRUE(dialog.macroText == text) << "the text came back changed";
}

} // namespace
} // namespace tessaly
