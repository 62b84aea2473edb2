// The editor's insert dialogs from their real templates: Activate Window, Sound, Include, Time
// Delay, Date/Time, Pause and Mouse Clicks. Hidden copies show what they start with and enable;
// modal ones, answered from inside their loops, what OK refuses (the dialog stays, with its values)
// and what it hands back.
#include "../support/dialog_controls.h"
#include "../support/list_view_texts.h"
#include "../support/modal_script.h"
#include "editor/ActivateWindowDlgWin32.h"
#include "editor/DateTimeDlgWin32.h"
#include "editor/IncludeDlgWin32.h"
#include "editor/MouseClickDlgWin32.h"
#include "editor/PauseDlgWin32.h"
#include "editor/SoundDlgWin32.h"
#include "editor/TimeDelayDlgWin32.h"
#include "language/DateTime.h"
#include "resources/resource.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>

namespace tessaly {
namespace {

using test::CellText;
using test::Checked;
using test::Click;
using test::Enabled;
using test::HeaderText;
using test::ItemText;
using test::MessageBoxText;
using test::ModalScript;
using test::Press;
using test::TextWidth;
using test::WindowText;

namespace fs = std::filesystem;

// Both ends start at -1, a value outside the ranges the tests expect, so a control that leaves the
// message unanswered gives (-1, -1) and fails the comparison.
std::pair<int, int> SpinRange(HWND dialog, int spin) {
    int low = -1;
    int high = -1;
    ::SendDlgItemMessageW(dialog, spin, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&low),
                          reinterpret_cast<LPARAM>(&high));
    return {low, high};
}

// A refusal: its box, owned by the dialog that refused, says `text`.
std::function<void(HWND)> Refused(std::string text, std::string dialogCaption) {
    // The strings are moved into the returned function, because it runs later, inside the modal
    // loop, when the arguments of this call are long gone.
    return [text = std::move(text), dialogCaption = std::move(dialogCaption)](HWND box) {
        EXPECT_EQ(MessageBoxText(box), text);
        // The owner is checked as well as the text: a box owned by another window, or by none,
        // would leave the dialog usable behind its own error message.
        EXPECT_EQ(WindowText(::GetWindow(box, GW_OWNER)), dialogCaption);
        Press(box, IDOK);
    };
}

// Picks `file` in an open-file dialog of either style.
std::function<void(HWND)> ChooseFile(std::string file) {
    // Both ids are written without asking which one the dialog has. Setting the text of an id that
    // a dialog lacks just fails, so the same step answers either style.
    return [file = std::move(file)](HWND files) {
        ::SetDlgItemTextA(files, 1148, file.c_str());
        ::SetDlgItemTextA(files, 1152, file.c_str());
        Press(files, IDOK);
    };
}

// The refused field has the focus, so the user corrects it at once.
void ExpectFocusOn(HWND dialog, int id) {
    // GetFocus sees the focus of the calling thread alone, so this has to run on the thread that
    // owns the dialog, as a script step does from inside the dialog's loop.
    EXPECT_EQ(::GetFocus(), ::GetDlgItem(dialog, id)) << "focus on " << id;
}

// A folder of files under the temporary folder, gone with the object.
class ScratchFolder {
  public:
    // The process id in the name keeps two test runs at the same moment from sharing, and
    // deleting, one folder.
    explicit ScratchFolder(const std::string& name)
        : path_(fs::temp_directory_path() /
                (name + "-" + std::to_string(::GetCurrentProcessId()))) {
        // An earlier run with the same process id may have left files behind, so the folder is
        // emptied first. These overloads throw on failure, which stops the test before it relies
        // on a folder it does not have.
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~ScratchFolder() {
        // A destructor must not throw, so removal uses the overload that reports through an error
        // code. If a file is still held open, the folder simply stays behind.
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    // A copy would name the same folder, and the first of the two to be destroyed would delete it
    // under the other.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // Creates the file and gives back its full path. The stream is a temporary that closes at the
    // end of its statement, so the file is complete on disk before the path is handed out. Its
    // content is four letters, enough for a file that has to exist but is not played.
    std::string Add(const std::string& name) const {
        std::ofstream(path_ / name) << "RIFF";
        return File(name);
    }
    // Joins the name to the folder without checking that such a file exists.
    std::string File(const std::string& name) const { return (path_ / name).string(); }
    std::string Path() const { return path_.string(); }

  private:
    fs::path path_;
};

// Shared by the tests of all seven dialogs. It holds no state of its own, so the tests do not
// depend on each other's order.
class InsertDialogs : public ::testing::Test {
  protected:
    // Runs once before the first test of the suite. A dialog template that contains a list view or
    // an up-down control cannot be created until those window classes are registered, so this must
    // come before the first Create or DoModal.
    static void SetUpTestSuite() {
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LISTVIEW_CLASSES | ICC_UPDOWN_CLASS};
        ::InitCommonControlsEx(&controls);
    }
};

// ---- Activate Window -----------------------------------------------------------------------

constexpr char kActivateWindow[] = "Activate Window";
// The controls that matter when a program is to be launched. ExpectMode wants them enabled in both
// launching modes and disabled when a window is just activated.
constexpr int kLaunchGroup[] = {IDC_PROGRAM_LABEL,    IDC_PROGRAM,     IDC_BROWSE,
                                IDC_PARAMETERS_LABEL, IDC_PARAMETERS,  IDC_FOLDER_LABEL,
                                IDC_FOLDER,           IDC_DELAY_LABEL, IDC_DELAY,
                                IDC_DELAY_SPIN};

// Checks the radio buttons and both groups of controls against one mode. The title belongs to the
// modes that activate, the launch group to those that launch, so IDC_MODE_LAUNCH_ACTIVATE must
// have both enabled, while each of the other two modes has one of them off.
void ExpectMode(HWND dialog, int mode) {
    // Adds the mode's id to any failure below, since the helper is called for several modes in a
    // row.
    SCOPED_TRACE(mode);
    for (const int radio : {IDC_MODE_ACTIVATE, IDC_MODE_LAUNCH_ACTIVATE, IDC_MODE_LAUNCH}) {
        EXPECT_EQ(Checked(dialog, radio), radio == mode) << "radio " << radio;
    }
    EXPECT_EQ(Enabled(dialog, IDC_ACTIVATE_TITLE_LABEL), mode != IDC_MODE_LAUNCH);
    EXPECT_EQ(Enabled(dialog, IDC_ACTIVATE_TITLE), mode != IDC_MODE_LAUNCH);
    for (const int control : kLaunchGroup) {
        EXPECT_EQ(Enabled(dialog, control), mode != IDC_MODE_ACTIVATE) << "control " << control;
    }
}

TEST_F(InsertDialogs, ActivateWindowStartsOnActivatingAndSwitchesItsControls) {
    CActivateWindowDlg dialog;
    ASSERT_TRUE(dialog.Create(nullptr));
    const HWND window = dialog.Handle();
    EXPECT_EQ(WindowText(window), kActivateWindow);
    ExpectMode(window, IDC_MODE_ACTIVATE);
    EXPECT_EQ(ItemText(window, IDC_DELAY), "0");
    EXPECT_EQ(SpinRange(window, IDC_DELAY_SPIN), std::make_pair(0, 32767));
    // The order ends on the mode the dialog started in, so the launch group is also seen going off
    // again after it has been on, and the title coming back after IDC_MODE_LAUNCH disabled it.
    for (const int mode : {IDC_MODE_LAUNCH, IDC_MODE_LAUNCH_ACTIVATE, IDC_MODE_ACTIVATE}) {
        Click(window, mode);
        ExpectMode(window, mode);
    }
    dialog.End(IDCANCEL);
}

// Each mode's missing text is refused in the error box; Browse brings the program's folder;
// launching a typed program without a folder or delay hands back its folder and "0".
TEST_F(InsertDialogs, ActivateWindowRefusesWhatTheModeLacksThenHandsBackTheTexts) {
    // The test's own executable serves as the program to browse for, because it is a file that
    // certainly exists on the machine.
    char own[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, own, sizeof own);
    const std::string ownPath = own;
    // The +1 keeps the trailing backslash, which the dialog also puts in its folder field. For
    // "C:\Tools\ed.exe" the last backslash is at index 8, so the first 9 characters, "C:\Tools\",
    // remain.
    const std::string ownFolder = ownPath.substr(0, ownPath.rfind('\\') + 1);
    ModalScript script;
    script.Then(kActivateWindow, [](HWND dialog) { Press(dialog, IDOK); })
        .Then("Error", Refused("Please enter a window title to look for when the macro executes.",
                               kActivateWindow))
        .Then(kActivateWindow,
              [](HWND dialog) {
                  ExpectFocusOn(dialog, IDC_ACTIVATE_TITLE);
                  // This mode needs a title and a program. The step supplies the title and leaves
                  // the program empty, so the next refusal must be about the program.
                  Click(dialog, IDC_MODE_LAUNCH_ACTIVATE);
                  ::SetDlgItemTextA(dialog, IDC_ACTIVATE_TITLE, "Untitled - Editor ");
                  Press(dialog, IDOK);
              })
        .Then("Error", Refused("Please enter a program to launch.", kActivateWindow))
        .Then(kActivateWindow,
              [](HWND dialog) {
                  ExpectFocusOn(dialog, IDC_PROGRAM);
                  EXPECT_EQ(ItemText(dialog, IDC_ACTIVATE_TITLE), "Untitled - Editor ");
                  Press(dialog, IDC_BROWSE);
              })
        .Then("Browse", ChooseFile(ownPath))
        .Then(kActivateWindow, [&](HWND dialog) {
            // The step captures by reference. That works because ownPath and ownFolder live in the
            // test body, which does not go on until Run has returned.
            EXPECT_EQ(ItemText(dialog, IDC_PROGRAM), ownPath);
            EXPECT_EQ(ItemText(dialog, IDC_FOLDER), ownFolder);
            // Launching alone does not use the title, yet the text stays in the disabled field and
            // is handed back too, as the check on windowTitle shows.
            Click(dialog, IDC_MODE_LAUNCH);
            ::SetDlgItemTextA(dialog, IDC_PROGRAM, "C:\\Tools\\ed.exe\t");
            ::SetDlgItemTextA(dialog, IDC_PARAMETERS, " -n file.txt ");
            ::SetDlgItemTextA(dialog, IDC_FOLDER, "");
            ::SetDlgItemTextA(dialog, IDC_DELAY, "");
            Press(dialog, IDOK);
        });
    CActivateWindowDlg dialog;
    // Starts at 0, which is neither IDOK nor IDCANCEL, so the check on the result can pass only if
    // DoModal really returned IDOK.
    INT_PTR result = 0;
    // DoModal blocks until the dialog ends, so the script's steps do their work during this call
    // and the fields are read after it.
    script.Run([&] { result = dialog.DoModal(nullptr); });
    EXPECT_TRUE(script.Finished()) << "stopped after step " << script.StepsDone();
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dialog.mode, IDC_MODE_LAUNCH);
    // The space typed after "Editor" is gone: texts lose their trailing white space on the way
    // out.
    EXPECT_EQ(dialog.windowTitle, "Untitled - Editor");
    EXPECT_EQ(dialog.program, "C:\\Tools\\ed.exe");
    // Just the end is trimmed. " -n file.txt " comes back without its last space but with its
    // first, and the tab after "ed.exe" above goes the same way.
    EXPECT_EQ(dialog.parameters, " -n file.txt");
    // The folder was left empty, so it is taken from the program: "C:\Tools\ed.exe" gives
    // "C:\Tools\". The empty delay likewise becomes "0".
    EXPECT_EQ(dialog.folder, "C:\\Tools\\");
    EXPECT_EQ(dialog.delay, "0");
}

// ---- Sound ---------------------------------------------------------------------------------

constexpr char kSound[] = "Sound";
// Compared exactly, including the two spaces between the sentences.
constexpr char kSoundNotFound[] = "The .wav file is not found on the disk.  Please choose again.";
// Controls that make sense for a .wav file alone, so their enabled state must follow the
// IDC_SOUND_WAV radio button.
constexpr int kSoundFileControls[] = {IDC_WAV_LABEL, IDC_WAV_FILE, IDC_WAV_WAIT, IDC_BROWSE};

TEST_F(InsertDialogs, SoundStartsOnBeepWithTheFileControlsOff) {
    CSoundDlg dialog;
    ASSERT_TRUE(dialog.Create(nullptr));
    const HWND window = dialog.Handle();
    // The first round looks at the dialog as it opened, the second after choosing the file, the
    // third after going back to the beep.
    for (const bool beep : {true, false, true}) {
        SCOPED_TRACE(beep);
        if (!beep) {
            // In the first round neither branch clicks: beep is wanted and IDC_SOUND_WAV is not
            // yet checked. A click there would hide a wrong starting state.
            Click(window, IDC_SOUND_WAV);
        } else if (Checked(window, IDC_SOUND_WAV)) {
            Click(window, IDC_SOUND_BEEP);
        }
        EXPECT_EQ(Checked(window, IDC_SOUND_BEEP), beep);
        EXPECT_EQ(Checked(window, IDC_SOUND_WAV), !beep);
        for (const int control : kSoundFileControls) {
            EXPECT_EQ(Enabled(window, control), !beep) << "control " << control;
        }
    }
    dialog.End(IDCANCEL);
}

// A beep is handed back without its file name being looked for, even a name found nowhere.
TEST_F(InsertDialogs, SoundBeepDoesNotLookForTheFile) {
    ModalScript script;
    script.Then(kSound, [](HWND dialog) {
        // The file choice is made first so that the name goes into an enabled field, then the beep
        // is chosen again with the bad name still in place.
        Click(dialog, IDC_SOUND_WAV);
        ::SetDlgItemTextA(dialog, IDC_WAV_FILE, "found nowhere 4711");
        Click(dialog, IDC_SOUND_BEEP);
        Press(dialog, IDOK);
    });
    CSoundDlg dialog;
    // Set to the opposite of the expected result, so the check after the dialog proves that OK
    // stored the choice.
    dialog.beep = false;
    INT_PTR result = 0;
    script.Run([&] { result = dialog.DoModal(nullptr); });
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(result, IDOK);
    EXPECT_TRUE(dialog.beep);
    EXPECT_FALSE(dialog.wait);
}

// A name found nowhere is refused; a name without extension is found as a ".wav" file on the
// search path and handed back with its full path, a chosen file as it was chosen.
TEST_F(InsertDialogs, SoundLocatesTheFileOrRefuses) {
    const ScratchFolder folder("tessaly-sounds");
    const std::string chime = folder.Add("tessaly-chime.wav");
    const std::string chosen = folder.Add("chosen.wav");
    char path[32767] = {};
    ::GetEnvironmentVariableA("PATH", path, sizeof path);
    const std::string oldPath = path;
    ::SetEnvironmentVariableA("PATH", (folder.Path() + ";" + oldPath).c_str());

    struct Case {
        std::function<void(ModalScript&)> answer;
        std::string fileName;
        bool wait;
    };
    const Case cases[] = {
        {[&](ModalScript& script) {
             script
                 .Then(kSound,
                       [](HWND dialog) {
                           Click(dialog, IDC_SOUND_WAV);
                           ::SetDlgItemTextA(dialog, IDC_WAV_FILE, "tessaly-no-such-sound");
                           Press(dialog, IDOK);
                       })
                 .Then("Tessaly", Refused(kSoundNotFound, kSound))
                 .Then(kSound, [](HWND dialog) {
                     ExpectFocusOn(dialog, IDC_WAV_FILE);
                     EXPECT_EQ(ItemText(dialog, IDC_WAV_FILE), "tessaly-no-such-sound");
                     ::SetDlgItemTextA(dialog, IDC_WAV_FILE, "tessaly-chime");
                     Click(dialog, IDC_WAV_WAIT);
                     Press(dialog, IDOK);
                 });
         },
         chime, true},
        {[&](ModalScript& script) {
             script
                 .Then(kSound,
                       [](HWND dialog) {
                           Click(dialog, IDC_SOUND_WAV);
                           Press(dialog, IDC_BROWSE);
                       })
                 .Then("Browse", ChooseFile(chosen))
                 .Then(kSound, [&](HWND dialog) {
                     EXPECT_EQ(ItemText(dialog, IDC_WAV_FILE), chosen);
                     Press(dialog, IDOK);
                 });
         },
         chosen, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fileName);
        ModalScript script;
        c.answer(script);
        CSoundDlg dialog;
        INT_PTR result = 0;
        script.Run([&] { result = dialog.DoModal(nullptr); });
        EXPECT_TRUE(script.Finished()) << "stopped after step " << script.StepsDone();
        EXPECT_EQ(result, IDOK);
        EXPECT_FALSE(dialog.beep);
        EXPECT_EQ(fs::path(dialog.fileName), fs::path(c.fileName));
        EXPECT_EQ(dialog.wait, c.wait);
    }
    ::SetEnvironmentVariableA("PATH", oldPath.c_str());
}

// The system's own sounds are played by their bare names.
TEST_F(InsertDialogs, SoundFindsTheSystemsSoundsByName) {
    char windows[MAX_PATH] = {};
    ::GetWindowsDirectoryA(windows, sizeof windows);
    const fs::path media = fs::path(windows) / "Media";
    // Remembers whether the folder was missing, so the cleanup takes away a folder this test made
    // and leaves an existing one alone.
    const bool madeMedia = !fs::exists(media);
    // With an error code these calls do not throw when the account may not write to the Windows
    // folder. That case is left to the check below.
    std::error_code error;
    fs::create_directories(media, error);
    const fs::path sound = media / "tessaly-test-tada.wav";
    std::ofstream(sound) << "RIFF";
    // Opening the stream fails silently without write access, so whether the file is there decides
    // if the test can run at all.
    if (!fs::exists(sound)) {
        GTEST_SKIP() << "the Windows folder cannot be written here";
    }
    ModalScript script;
    script.Then(kSound, [](HWND dialog) {
        Click(dialog, IDC_SOUND_WAV);
        ::SetDlgItemTextA(dialog, IDC_WAV_FILE, "tessaly-test-tada");
        Press(dialog, IDOK);
    });
    CSoundDlg dialog;
    INT_PTR result = 0;
    script.Run([&] { result = dialog.DoModal(nullptr); });
    // The cleanup comes before the checks, so a failing check leaves no test file in the Windows
    // folder.
    fs::remove(sound, error);
    if (madeMedia) {
        // Removes a folder only when it is empty. If something else was put there meanwhile, the
        // call fails and the error is dropped.
        fs::remove(media, error);
    }
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(fs::path(dialog.fileName), sound);
}

// ---- Include -------------------------------------------------------------------------------

TEST_F(InsertDialogs, IncludeNeedsAFileName) {
    const ScratchFolder folder("tessaly-include");
    const std::string data = folder.Add("login.txt");
    ModalScript script;
    script
        .Then("Include",
              [](HWND dialog) {
                  ::SetDlgItemTextA(dialog, IDC_FILE_NAME, "  \t");
                  // Blanks and a tab count as no name, so this OK must be refused although the
                  // field is not empty.
                  Press(dialog, IDOK);
              })
        .Then("Error", Refused("Please enter a filename.", "Include"))
        .Then("Include",
              [](HWND dialog) {
                  ExpectFocusOn(dialog, IDC_FILE_NAME);
                  Press(dialog, IDC_BROWSE);
              })
        .Then("Browse", ChooseFile(data))
        .Then("Include", [&](HWND dialog) {
            EXPECT_EQ(ItemText(dialog, IDC_FILE_NAME), data);
            // The file is not looked for: it is read when the macro plays.
            ::SetDlgItemTextA(dialog, IDC_FILE_NAME, " later\\macros.txt  ");
            Press(dialog, IDOK);
        });
    CIncludeDlg dialog;
    INT_PTR result = 0;
    script.Run([&] { result = dialog.DoModal(nullptr); });
    EXPECT_TRUE(script.Finished()) << "stopped after step " << script.StepsDone();
    EXPECT_EQ(result, IDOK);
    // The two trailing blanks are dropped and the leading one is kept, as in the Activate Window
    // texts.
    EXPECT_EQ(dialog.fileName, " later\\macros.txt");
}

// ---- Time Delay ----------------------------------------------------------------------------

constexpr char kTimeDelay[] = "Time Delay";

TEST_F(InsertDialogs, TimeDelayStartsInSecondsWithTheGivenNumber) {
    CTimeDelayDlg dialog;
    // Set before Create, since the dialog fills its field from this member when it opens.
    dialog.value = "1";
    ASSERT_TRUE(dialog.Create(nullptr));
    const HWND window = dialog.Handle();
    EXPECT_TRUE(Checked(window, IDC_IN_SECONDS));
    EXPECT_FALSE(Checked(window, IDC_IN_MILLISECONDS));
    EXPECT_EQ(ItemText(window, IDC_DELAY_VALUE), "1");
    const HWND field = ::GetDlgItem(window, IDC_DELAY_VALUE);
    // Seven digits leave room for "2147484", the longest number the next test uses.
    EXPECT_EQ(::SendMessageA(field, EM_GETLIMITTEXT, 0, 0), 7);
    const LONG_PTR style = ::GetWindowLongPtrA(field, GWL_STYLE);
    // ES_NUMBER makes the field take digits alone from the keyboard. Zero is still possible, so OK
    // has to check the number itself.
    EXPECT_TRUE(style & ES_NUMBER);
    EXPECT_TRUE(style & ES_RIGHT);
    // The arrows start at 1, because 0 is refused. Their upper end does not bound the field: the
    // next test types 2147484 and has it accepted as milliseconds.
    EXPECT_EQ(SpinRange(window, IDC_DELAY_SPIN), std::make_pair(1, 32767));
    dialog.End(IDCANCEL);
}

// Nothing, and a number of seconds too long for a delay, are refused; seconds then count a
// thousand milliseconds each, milliseconds one.
TEST_F(InsertDialogs, TimeDelayRefusesInvalidDelaysThenHandsBackMilliseconds) {
    constexpr char kInvalid[] = "This is an invalid time delay.";
    const struct {
        const char* typed;
        int unit;
        int32_t milliseconds;
    } cases[] = {{"2", IDC_IN_SECONDS, 2000}, {"2147484", IDC_IN_MILLISECONDS, 2147484}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        ModalScript script;
        script
            .Then(kTimeDelay,
                  [](HWND dialog) {
                      ::SetDlgItemTextA(dialog, IDC_DELAY_VALUE, "0");
                      Press(dialog, IDOK);
                  })
            .Then("Error", Refused(kInvalid, kTimeDelay))
            .Then(kTimeDelay,
                  [](HWND dialog) {
                      ExpectFocusOn(dialog, IDC_DELAY_VALUE);
                      ::SetDlgItemTextA(dialog, IDC_DELAY_VALUE, "2147484");
                      Press(dialog, IDOK);
                  })
            .Then("Error", Refused(kInvalid, kTimeDelay))
            .Then(kTimeDelay, [&](HWND dialog) {
                EXPECT_EQ(ItemText(dialog, IDC_DELAY_VALUE), "2147484");
                Click(dialog, c.unit);
                ::SetDlgItemTextA(dialog, IDC_DELAY_VALUE, c.typed);
                Press(dialog, IDOK);
            });
        CTimeDelayDlg dialog;
        dialog.value = "1";
        INT_PTR result = 0;
        script.Run([&] { result = dialog.DoModal(nullptr); });
        EXPECT_TRUE(script.Finished()) << "stopped after step " << script.StepsDone();
        EXPECT_EQ(result, IDOK);
        EXPECT_EQ(dialog.value, c.typed);
        EXPECT_EQ(dialog.milliseconds, c.milliseconds);
    }
}

// ---- Date/Time -----------------------------------------------------------------------------

constexpr char kDateTime[] = "Date/Time";

// Every format in table order with what it types now, in columns wide enough to read them.
TEST_F(InsertDialogs, DateTimeListsEveryFormatWithTodaysExample) {
    // The clock is read before and after the dialog fills its list. If a second or minute turns
    // over in between, an example may match either reading, and both are accepted below.
    const std::tm before = LocalNow();
    CDateTimeDlg dialog;
    ASSERT_TRUE(dialog.Create(nullptr));
    const std::tm after = LocalNow();
    const HWND list = dialog.Item(IDC_DATETIME_LIST);
    EXPECT_EQ(HeaderText(list, 0), "Format");
    EXPECT_EQ(HeaderText(list, 1), "Example");
    EXPECT_TRUE(ListView_GetExtendedListViewStyle(list) & LVS_EX_FULLROWSELECT);
    EXPECT_TRUE(::GetWindowLongPtrA(list, GWL_STYLE) & LVS_SHOWSELALWAYS);
    // An ASSERT, because the loop below reads rows by index: with 55 rows they run from 0 to 54.
    ASSERT_EQ(ListView_GetItemCount(list), 55);
    int row = 0;
    for (const DateTimeFormat& format : DateTimeFormats()) {
        SCOPED_TRACE(format.name);
        const std::string label = CellText(list, row, 0);
        const std::string example = CellText(list, row, 1);
        EXPECT_EQ(label, format.name);
        EXPECT_TRUE(example == FormatDateTime(format.name, before) ||
                    example == FormatDateTime(format.name, after))
            << example;
        EXPECT_GE(ListView_GetColumnWidth(list, 0), TextWidth(list, label));
        EXPECT_GE(ListView_GetColumnWidth(list, 1), TextWidth(list, example));
        ++row;
    }
    // Searching from -1 starts at the first row, and -1 as the answer means that no row is
    // selected. This is why OK is refused until the user picks one.
    EXPECT_EQ(ListView_GetNextItem(list, -1, LVNI_SELECTED), -1);
    dialog.End(IDCANCEL);
}

void SelectRow(HWND list, int row) {
    // State and mask are the same two flags, so both are switched on and other states of the row
    // stay untouched.
    ListView_SetItemState(list, row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

// What the list tells the dialog when a row is double-clicked.
void DoubleClickRow(HWND dialog, int row) {
    NMITEMACTIVATE click{};
    // The header names the list as the sender, the way the control itself would, so the dialog can
    // tell whose notification it is.
    click.hdr = {::GetDlgItem(dialog, IDC_DATETIME_LIST), IDC_DATETIME_LIST,
                 static_cast<UINT>(NM_DBLCLK)};
    // The row under the mouse, which need not be the selected one.
    click.iItem = row;
    ::SendMessageA(dialog, WM_NOTIFY, IDC_DATETIME_LIST, reinterpret_cast<LPARAM>(&click));
}

// OK needs a chosen row; a double click on a row chooses that row and closes.
TEST_F(InsertDialogs, DateTimeHandsBackTheChosenFormat) {
    constexpr int kIsoRow = 16;
    // Guards the row number against a change in the table: if a format is added above it, the test
    // stops here instead of checking the wrong one.
    ASSERT_EQ(DateTimeFormats()[kIsoRow].name, "YYYY-MM-DD");
    // The second case uses 54, the last of the 55 rows, so both ends of the mapping from row to
    // format get some cover.
    const struct {
        bool doubleClick;
        int row;
    } cases[] = {{false, kIsoRow}, {true, 54}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        ModalScript script;
        script.Then(kDateTime, [](HWND dialog) { Press(dialog, IDOK); })
            .Then("Error", Refused("Please select a format.", kDateTime))
            .Then(kDateTime, [&](HWND dialog) {
                const HWND list = ::GetDlgItem(dialog, IDC_DATETIME_LIST);
                if (c.doubleClick) {
                    // Another row is selected before the double click. With row 16 selected and
                    // row 54 clicked, the result must be the format of row 54, which shows that
                    // the click decides and not the selection.
                    SelectRow(list, kIsoRow);
                    DoubleClickRow(dialog, c.row);
                } else {
                    SelectRow(list, c.row);
                    Press(dialog, IDOK);
                }
            });
        CDateTimeDlg dialog;
        INT_PTR result = 0;
        script.Run([&] { result = dialog.DoModal(nullptr); });
        EXPECT_TRUE(script.Finished()) << "stopped after step " << script.StepsDone();
        EXPECT_EQ(result, IDOK);
        EXPECT_EQ(dialog.format, DateTimeFormats()[static_cast<size_t>(c.row)].name);
    }
}

// ---- Pause ---------------------------------------------------------------------------------

TEST_F(InsertDialogs, PauseTakesAPositionOnTheScreenAndAMessage) {
    constexpr char kRange[] = "Please enter an integer between 0 and 999.";
    ModalScript script;
    script
        .Then("Pause",
              [](HWND dialog) {
                  EXPECT_EQ(ItemText(dialog, IDC_PAUSE_X), "0");
                  EXPECT_EQ(ItemText(dialog, IDC_PAUSE_Y), "0");
                  EXPECT_EQ(ItemText(dialog, IDC_PAUSE_MESSAGE), "");
                  ::SetDlgItemTextA(dialog, IDC_PAUSE_X, "1000");
                  // 1000 is the first number above the range, so it must be refused; 999 is
                  // accepted in the next step.
                  Press(dialog, IDOK);
              })
        .Then("Tessaly", Refused(kRange, "Pause"))
        .Then("Pause",
              [](HWND dialog) {
                  ExpectFocusOn(dialog, IDC_PAUSE_X);
                  ::SetDlgItemTextA(dialog, IDC_PAUSE_X, "999");
                  ::SetDlgItemTextA(dialog, IDC_PAUSE_Y, "");
                  // The box says the same for both fields, so the focus tells them apart: it moves
                  // to IDC_PAUSE_Y in the next step, which shows that 999 passed and that the
                  // empty field was refused.
                  Press(dialog, IDOK);
              })
        .Then("Tessaly", Refused(kRange, "Pause"))
        .Then("Pause", [](HWND dialog) {
            ExpectFocusOn(dialog, IDC_PAUSE_Y);
            ::SetDlgItemTextA(dialog, IDC_PAUSE_Y, "25");
            ::SetDlgItemTextA(dialog, IDC_PAUSE_MESSAGE, "Put the next sheet in the printer");
            Press(dialog, IDOK);
        });
    CPauseDlg dialog;
    INT_PTR result = 0;
    script.Run([&] { result = dialog.DoModal(nullptr); });
    EXPECT_TRUE(script.Finished()) << "stopped after step " << script.StepsDone();
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dialog.x, 999);
    EXPECT_EQ(dialog.y, 25);
    EXPECT_EQ(dialog.message, "Put the next sheet in the printer");
}

// ---- Mouse Clicks --------------------------------------------------------------------------

constexpr char kMouseClicks[] = "Mouse Clicks";

// LB_GETTEXT is not told how large the buffer is, so a line must stay below 64 characters. The
// longest expected here, "Double Click", has 12.
std::string ListLine(HWND list, int line) {
    char text[64] = {};
    ::SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(line), reinterpret_cast<LPARAM>(text));
    return text;
}

// The three clicks in order of their numbers, the first chosen; OK or a double click on a line
// hands back its number.
TEST_F(InsertDialogs, MouseClicksHandsBackTheClickChosen) {
    const struct {
        int line;
        bool doubleClick;
        int click;
    } cases[] = {{0, false, 1}, {2, false, 3}, {1, true, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        ModalScript script;
        script.Then(kMouseClicks, [&](HWND dialog) {
            const HWND list = ::GetDlgItem(dialog, IDC_CLICK_LIST);
            ASSERT_EQ(::SendMessageA(list, LB_GETCOUNT, 0, 0), 3);
            EXPECT_EQ(ListLine(list, 0), "Double Click");
            EXPECT_EQ(ListLine(list, 1), "Left Click");
            EXPECT_EQ(ListLine(list, 2), "Right Click");
            EXPECT_EQ(::SendMessageA(list, LB_GETCURSEL, 0, 0), 0);
            if (c.line != 0) {
                ::SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(c.line), 0);
            }
            // Setting the selection by message sends no notification, so the double click is
            // reported to the dialog by hand, with the list as its sender.
            if (c.doubleClick) {
                ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_CLICK_LIST, LBN_DBLCLK),
                               reinterpret_cast<LPARAM>(list));
            } else {
                Press(dialog, IDOK);
            }
        });
        CMouseClickDlg dialog;
        // No line has the number 0, so a right answer must have been stored by the dialog.
        dialog.click = 0;
        INT_PTR result = 0;
        script.Run([&] { result = dialog.DoModal(nullptr); });
        EXPECT_TRUE(script.Finished());
        EXPECT_EQ(result, IDOK);
        EXPECT_EQ(dialog.click, c.click);
    }
}

} // namespace
} // namespace tessaly
