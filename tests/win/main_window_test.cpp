// The main window created in-process from its real template, driven by its commands and
// notifications, with its settings under a key of the test's own.
#include "../support/bounded_waits.h"
#include "../support/dialog_controls.h"
#include "../support/list_view_texts.h"
#include "../support/macro_rows.h"
#include "../support/modal_script.h"
#include "../support/user_input.h"
#include "hooks/HookApi.h"
#include "mainwnd/MainDlgWin32.h"
#include "mainwnd/ShellIntegrationWin32.h"
#include "mainwnd/TaskSchedulerWin32.h"
#include "playback/ExportedExecutable.h"
#include "resources/resource.h"
#include "scheduler_test_support.h"
#include "shell_link_support.h"
#include "store/MacroFile.h"
#include "system/ComWin32.h"
#include "system/CommandLine.h"
#include "system/ProgramPathsWin32.h"
#include "system/SettingsRegistryWin32.h"
#include "system/WideTextWin32.h"
#include "triggers/HotKeys.h"
#include "ui/DialogWin32.h"
#include "ui/ShowOnceWin32.h"

#include <commctrl.h>
#include <gtest/gtest.h>
#include <shlobj.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tessaly {
namespace {

namespace fs = std::filesystem;
using test::CurrentPage;
using test::KeystrokeRow;
using test::PressSheet;
using test::ProgramRow;

// The path is relative to HKEY_CURRENT_USER. SetUp and TearDown delete the whole tree under it, so
// it must not name a key that holds anything else.
constexpr char kTestSettingsKey[] = "Software\\Ondrevo\\TessalyMainWindowTest";
// The Task Scheduler folder of the tests' tasks, never the program's own.
constexpr wchar_t kTestTaskFolder[] = L"\\Tessaly Main Window Test";

// What a message box said, answered with `button` from inside its modal loop.
struct BoxAnswer {
    // Stays false when the expected box did not show, which tells a box with an empty text from no
    // box at all.
    bool seen = false;
    std::string text;
};

// Runs `action` with a one-step script that waits for a box titled `caption`. The box's text is
// read before the button is pressed, because pressing it closes the box. The step writes into the
// local `answer` by reference, which works because the script is declared after it and does not
// outlive this call. A box that did not show leaves the default answer: not seen, empty text.
template <typename Action> BoxAnswer Answering(const char* caption, int button, Action action) {
    BoxAnswer answer;
    test::ModalScript script;
    script.Then(caption, [&](HWND box) {
        answer = {true, test::MessageBoxText(box)};
        test::Press(box, button);
    });
    script.Run(action);
    return answer;
}

class MainWindow : public ::testing::Test {
  protected:
    // The process id in the folder name keeps test processes that run side by side apart. Tests
    // within one process share the name, one after the other, so each relies on TearDown having
    // emptied it. The settings key is deleted here as well as in TearDown, because a run that was
    // aborted leaves its settings behind.
    void SetUp() override {
        // Ends in a backslash, so that a file name can be appended directly: `folder_ + "qkn.dll"`
        // is already a full path.
        folder_ = (fs::temp_directory_path() /
                   ("tessaly-main-window-" + std::to_string(::GetCurrentProcessId())))
                      .string() +
                  "\\";
        fs::create_directories(folder_);
        ::WritePrivateProfileStringA("Settings", "IntroMsg", "0", ApplicationProfilePath().c_str());
        ::RegDeleteTreeA(HKEY_CURRENT_USER, kTestSettingsKey);
    }
    void TearDown() override {
        // The window goes before its surroundings. It was given the settings key and the folder,
        // so whatever it still writes or holds open there has to be finished before both are
        // removed.
        window_.reset();
        ::RegDeleteTreeA(HKEY_CURRENT_USER, kTestSettingsKey);
        // With an error code, a file that cannot be deleted does not throw out of TearDown and
        // fail a test that has passed.
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    // `name` is relative to the test's folder. The path returned is what Open and OpenMacroFile
    // take and what the scheduler and shortcut tests expect to find in command lines.
    std::string WriteMacros(const std::string& name, std::vector<MacroRow> rows) {
        return test::WriteMacroFile(folder_ + name, std::move(rows));
    }

    CMainDlg& Open(const std::string& file) {
        MainWindowStart start;
        // Hidden: showing and hiding a window costs seconds under Wine without a window manager.
        start.request = ParseStartRequest({"tessaly.exe", "/m", file});
        // Only the address is handed over. The fixture's `instance_` therefore has to live as long
        // as the window does.
        start.instance = &instance_;
        start.programFolder = folder_;
        start.helpFolder = folder_ + "help\\";
        start.settingsKeyPath = kTestSettingsKey;
        // Read at this moment: a test that wants another task folder, or none, has to change
        // `taskFolder_` before it calls Open.
        start.taskFolder = taskFolder_;
        window_ = std::make_unique<CMainDlg>(std::move(start));
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
        // function that returns a reference.
        EXPECT_TRUE(window_->Create(nullptr));
        return *window_;
    }

    HWND List() const { return window_->Item(IDC_MACRO_LIST); }
    int RowCount() const { return ListView_GetItemCount(List()); }

    std::string Cell(int row, int column) const { return test::CellText(List(), row, column); }

    // Unlike the text message used by Cell, this one takes the row from the item itself and fills
    // only what `mask` asks for. The index returned is what tells enabled, disabled, secure and
    // secure disabled rows apart.
    int Image(int row) const {
        LVITEMA item{};
        item.mask = LVIF_IMAGE;
        item.iItem = row;
        ::SendMessageA(List(), LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item));
        return item.iImage;
    }

    std::string Text(int id) const {
        char text[512] = {};
        ::GetDlgItemTextA(window_->Handle(), id, text, sizeof text);
        return text;
    }

    std::string Title() const {
        char text[512] = {};
        ::GetWindowTextA(window_->Handle(), text, sizeof text);
        return text;
    }

    // Needed where a title holds characters that the ANSI code page lacks, since reading it with
    // Title would replace them. The size given to the call counts characters here, not bytes.
    std::wstring WideTitle() const {
        wchar_t text[512] = {};
        ::GetWindowTextW(window_->Handle(), text, 512);
        return text;
    }

    // Sent and not posted, so the handler has finished when this returns and its effects can be
    // checked on the next line. For the same reason a command that opens a dialog does not return
    // until the dialog closes, and has to run inside a ModalScript or Answering. BN_CLICKED is 0,
    // as is the code of a menu choice, so one form serves both buttons and menu items.
    void Command(int id) const {
        ::SendMessageW(window_->Handle(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
    }

    // Changing the state makes the list view notify its parent with LVN_ITEMCHANGED, as a user's
    // selection would, but it produces no NM_CLICK. A test that needs the click as well sends that
    // notification itself.
    void Select(int row) const {
        ::SetFocus(List());
        ListView_SetItemState(List(), row, LVIS_SELECTED | LVIS_FOCUSED,
                              LVIS_SELECTED | LVIS_FOCUSED);
    }

    // Builds the notification that a list view sends its parent when a column header is clicked.
    // The control does not sort by itself: the window does it in answer to this message. `iItem`
    // is -1 because a header click belongs to no row.
    void ClickHeader(int column) const {
        NMLISTVIEW click{};
        click.hdr.hwndFrom = List();
        click.hdr.idFrom = IDC_MACRO_LIST;
        click.hdr.code = LVN_COLUMNCLICK;
        click.iItem = -1;
        click.iSubItem = column;
        ::SendMessageW(window_->Handle(), WM_NOTIFY, IDC_MACRO_LIST,
                       reinterpret_cast<LPARAM>(&click));
    }

    std::string folder_;
    // Copied into the start data by Open. Cleared by the test that wants no Task Scheduler.
    std::wstring taskFolder_ = kTestTaskFolder;
    RunningInstance instance_;
    // Declared after `instance_`, which it holds a pointer to, so that it is destroyed first even
    // without an explicit reset.
    std::unique_ptr<CMainDlg> window_;
};

// The picture and the record's secure flag are set together, so that a row cannot be secure in one
// and plain in the other. Rows are taken and returned by value, which lets the helpers nest around
// KeystrokeRow or ProgramRow.
MacroRow WithImage(MacroRow row, int image) {
    row.image = image;
    row.record.secure = (image & kImageSecure) != 0;
    return row;
}

// Replaces the date that the row helpers give; the loading test reads April 03, 2002 from a row
// made without this. The date is kept as text and is not parsed here.
MacroRow Dated(MacroRow row, std::string date) {
    row.date = std::move(date);
    return row;
}

TEST_F(MainWindow, LoadingFillsTheRowsTheirImagesTheStatusAndTheTitle) {
    // One row each of an enabled, a disabled and a secure macro. All three count in the status
    // line. The secure row loses only its trigger from view, and its description stays readable.
    const std::string file = WriteMacros(
        "Work Macros.tsy", {KeystrokeRow("Ctrl + F5", "Type the address"),
                            WithImage(ProgramRow("Ctrl + F6", "Start the editor"), kImageDisabled),
                            WithImage(KeystrokeRow("Ctrl + F7", "Log in"), kImageSecure)});
    Open(file);
    ASSERT_EQ(RowCount(), 3);
    EXPECT_EQ(Cell(0, 0), "Ctrl + F5");
    EXPECT_EQ(Cell(0, 1), "Hot Key");
    EXPECT_EQ(Cell(0, 2), "Type the address");
    EXPECT_EQ(Cell(0, 3), "Macro");
    EXPECT_EQ(Cell(0, 4), "April 03, 2002");
    EXPECT_EQ(Cell(1, 3), "Program");
    // A secure macro hides its trigger while secure macros are hidden.
    EXPECT_EQ(Cell(2, 0), "");
    EXPECT_EQ(Cell(2, 2), "Log in");
    EXPECT_EQ(Image(0), kImageEnabled);
    EXPECT_EQ(Image(1), kImageDisabled);
    EXPECT_EQ(Image(2), kImageSecure);
    EXPECT_EQ(Text(IDC_STATUS), "You have 3 macros");
    EXPECT_EQ(Title(), "Work Macros - Tessaly");
    // Every text fits its column.
    const int width = ListView_GetStringWidth(List(), "Type the address");
    // Greater and not equal: a list view keeps some space around a cell's text, so a column
    // exactly as wide as the string would still cut it off.
    EXPECT_GT(ListView_GetColumnWidth(List(), 2), width);
}

// January 10 is earlier than April 02 of the same year, but "April" comes before "January" as
// text. The file has January first, so an order by calendar date would leave the rows as they
// were, and only a comparison of texts swaps them.
TEST_F(MainWindow, SortingByDateComparesTheTextsAndTheFileKeepsTheNewOrder) {
    const std::string file =
        WriteMacros("dates.tsy", {Dated(KeystrokeRow("Ctrl + F5", "January"), "January 10, 2020"),
                                  Dated(KeystrokeRow("Ctrl + F6", "April"), "April 02, 2020")});
    Open(file);
    ClickHeader(4);
    EXPECT_EQ(Cell(0, 2), "April");
    EXPECT_EQ(Cell(1, 2), "January");
    Command(ID_FILE_SAVE);
    // Read back from disk into a separate collection, so that the check concerns what was saved
    // and not what the list shows.
    MacroCollection saved;
    ASSERT_EQ(LoadMacroFile(file, saved).status, LoadStatus::Loaded);
    ASSERT_EQ(saved.Size(), 2u);
    EXPECT_EQ(saved.Row(0).description, "April");
}

// The file has F11 in row 0 and F10 in row 1. Sorting by trigger swaps them, so F10 should be
// registered under id 0 and F11 under id 1.
TEST_F(MainWindow, AfterASortTheHotKeysFollowTheirRows) {
    const std::string file = WriteMacros("keys.tsy", {KeystrokeRow("Ctrl + Shift + F11", "b"),
                                                      KeystrokeRow("Ctrl + Shift + F10", "a")});
    Open(file);
    ClickHeader(0);
    ASSERT_EQ(Cell(0, 0), "Ctrl + Shift + F10");
    Command(IDC_ACTIVATE_HIDE);
    // The key is registered under its new row index: another registration of it fails.
    const auto taken = [](UINT key) {
        // Windows refuses a combination that is already registered, so a failure here means that
        // someone holds the key. A success has just registered it for the test, and it is released
        // at once; otherwise the next probe of the same key would find the test's own
        // registration.
        const bool free = ::RegisterHotKey(nullptr, 0x7000, MOD_CONTROL | MOD_SHIFT, key) != FALSE;
        if (free) {
            ::UnregisterHotKey(nullptr, 0x7000);
        }
        return !free;
    };
    EXPECT_TRUE(taken(VK_F10));
    EXPECT_TRUE(taken(VK_F11));
    ::UnregisterHotKey(window_->Handle(), 1);
    // Id 1 was just released. After the sort it belongs to F11, so F10 must still be held and F11
    // be free. Had the ids kept the order of the file, id 1 would have been F10 and both checks
    // would turn round.
    EXPECT_TRUE(taken(VK_F10)) << "row 1 held the first row's key";
    EXPECT_FALSE(taken(VK_F11));
}

// Whether `window` holds a hot key, asked from another thread as another program asks: by the
// window's message, never by registering the key, which could take it from the window.
DWORD_PTR AskHolds(HWND window, UINT modifiers, UINT key) {
    const UINT ask = ::RegisterWindowMessageA(kHoldsHotKeyMessageName);
    std::future<DWORD_PTR> answer = std::async(std::launch::async, [=] {
        DWORD_PTR result = 2; // neither answer: none came
        ::SendMessageTimeoutW(window, ask, modifiers, key, SMTO_NORMAL, 20000, &result);
        return result;
    });
    test::WaitUntil(
        [&] { return answer.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
    return answer.get();
}

TEST_F(MainWindow, TellsWhetherItHoldsExactlyTheHotKeyAskedFor) {
    CMainDlg& window = Open(WriteMacros("asked.tsy", {KeystrokeRow("Ctrl + Shift + F9", "armed")}));
    EXPECT_EQ(AskHolds(window.Handle(), MOD_CONTROL | MOD_SHIFT, VK_F9), 0u)
        << "held before hot-key mode";
    EXPECT_EQ(AskHolds(window.Handle(), 0, VK_PAUSE), 1u) << "the stop key is held all the time";
    window.ActivateHotKeysAndHide();
    const struct {
        const char* what;
        UINT modifiers;
        UINT key;
        DWORD_PTR answer;
    } cases[] = {
        {"the macro's key", MOD_CONTROL | MOD_SHIFT, VK_F9, 1},
        {"the stop key", 0, VK_PAUSE, 1},
        {"a modifier less", MOD_CONTROL, VK_F9, 0},
        {"a modifier more", MOD_CONTROL | MOD_SHIFT | MOD_ALT, VK_F9, 0},
        {"another key", MOD_CONTROL | MOD_SHIFT, VK_F8, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(AskHolds(window.Handle(), c.modifiers, c.key), c.answer);
    }
}

// A key that another window holds when the main window arms is armed once it is let go within the
// retry period; one still held then is named in the tray, and not asked for again.
TEST_F(MainWindow, AHotKeyHeldElsewhereIsArmedOnceLetGoOrNamedInTheTray) {
    CMainDlg& window =
        Open(WriteMacros("contested.tsy", {KeystrokeRow("Ctrl + Shift + F9", "let go"),
                                           KeystrokeRow("Ctrl + Shift + F8", "kept")}));
    const UniqueWindow other(::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr,
                                               nullptr, ::GetModuleHandleA(nullptr), nullptr));
    ASSERT_TRUE(::RegisterHotKey(other.get(), 1, MOD_CONTROL | MOD_SHIFT, VK_F9));
    ASSERT_TRUE(::RegisterHotKey(other.get(), 2, MOD_CONTROL | MOD_SHIFT, VK_F8));
    window.ActivateHotKeysAndHide();
    EXPECT_EQ(AskHolds(window.Handle(), MOD_CONTROL | MOD_SHIFT, VK_F9), 0u);

    ::UnregisterHotKey(other.get(), 1);
    EXPECT_TRUE(test::WaitUntil(
        [&] { return AskHolds(window.Handle(), MOD_CONTROL | MOD_SHIFT, VK_F9) == 1; }));
    EXPECT_EQ(window.TrayMessage(), "") << "a key armed late was named";

    ASSERT_TRUE(test::WaitUntil([&] { return !window.TrayMessage().empty(); }));
    EXPECT_EQ(window.TrayMessage(),
              "Could not arm the hot key Ctrl + Shift + F8: another program holds it.");
    ::UnregisterHotKey(other.get(), 2);
    test::PumpFor(std::chrono::seconds(1));
    EXPECT_EQ(AskHolds(window.Handle(), MOD_CONTROL | MOD_SHIFT, VK_F8), 0u)
        << "a key given up was asked for again";
}

TEST_F(MainWindow, DeleteAsksAndTheLastDeletionLeavesNoMacros) {
    Open(WriteMacros("one.tsy", {KeystrokeRow("Ctrl + F5", "Only")}));
    Select(0);
    // Answering No must keep the selection as well as the row: the second Delete below runs
    // without selecting again.
    const BoxAnswer no = Answering("Question", IDNO, [&] { Command(IDC_DELETE); });
    EXPECT_EQ(no.text, "Are you sure you want to delete this macro?");
    EXPECT_EQ(RowCount(), 1);
    Answering("Question", IDYES, [&] { Command(IDC_DELETE); });
    EXPECT_EQ(RowCount(), 0);
    EXPECT_EQ(Text(IDC_STATUS), "You have 0 macros");
}

// A command on a row, given none, tells the user which macro it wants and changes nothing; a
// double click on no row is Edit given none.
TEST_F(MainWindow, RowCommandsWithoutASelectionSaySoAndChangeNothing) {
    Open(WriteMacros("none.tsy", {KeystrokeRow("Ctrl + F5", "only")}));
    // Stands in for the double click's notification. It is declared before the table because one
    // of the lambdas captures it by reference.
    NMHDR doubleClick{List(), IDC_MACRO_LIST, NM_DBLCLK};
    // Pairs a command with the exact text it must give. Some of the texts end in a full stop and
    // some do not, and the comparison is exact.
    const struct {
        std::function<void()> command;
        const char* told;
    } cases[] = {
        {[&] { Command(IDC_DELETE); }, "Please select a macro to delete"},
        {[&] { Command(ID_MACRO_SHORTCUT); }, "Please select a macro to create a shortcut for."},
        {[&] { Command(IDC_RUN); }, "Please select a macro to run"},
        {[&] { Command(ID_MACRO_EXPORT); }, "Please select a macro to export to an EXE"},
        {[&] {
             ::SendMessageW(window_->Handle(), WM_NOTIFY, IDC_MACRO_LIST,
                            reinterpret_cast<LPARAM>(&doubleClick));
         },
         "Please select a macro to edit."},
        {[&] { Command(IDC_DISABLE); }, "Please select a macro to enable/disable."},
        {[&] { Command(ID_MACRO_COPY); }, "Please select a macro to copy."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.told);
        EXPECT_EQ(Answering("Error", IDOK, c.command).text, c.told);
        // ASSERT, because the checks that follow read row 0. They are repeated after each command,
        // so a change is blamed on the command named in the trace.
        ASSERT_EQ(RowCount(), 1);
        EXPECT_EQ(Image(0), kImageEnabled);
        EXPECT_EQ(Cell(0, 2), "only");
    }
}

// While armed, Enable/Disable all switches the tray's picture, from the tray's menu as from its
// hot key.
TEST_F(MainWindow, EnableDisableAllSwitchesTheTrayPicture) {
    CMainDlg& window = Open(WriteMacros("tray.tsy", {KeystrokeRow("Ctrl + F5", "only")}));
    window.ActivateHotKeysAndHide();
    EXPECT_EQ(window.TrayPicture(), IDI_TRAY_ARMED);
    // Sends what Windows sends for a registered hot key, without pressing one. This id is separate
    // from those of the macros, which are their row indexes.
    const auto fromHotKey = [&] {
        ::SendMessageW(window.Handle(), WM_HOTKEY, static_cast<WPARAM>(kEnableDisableHotKeyId), 0);
    };
    // The four switches run menu, hot key, hot key, menu: off, on, off, on. Each route thus
    // switches in both directions and has to take up the state left by the other.
    Command(ID_TRAY_ENABLEALL);
    EXPECT_EQ(window.TrayPicture(), IDI_TRAY_ALL_DISABLED);
    fromHotKey();
    EXPECT_EQ(window.TrayPicture(), IDI_TRAY_ARMED);
    fromHotKey();
    EXPECT_EQ(window.TrayPicture(), IDI_TRAY_ALL_DISABLED);
    Command(ID_TRAY_ENABLEALL);
    EXPECT_EQ(window.TrayPicture(), IDI_TRAY_ARMED);
}

// A disabled secure row must become a secure one and not a plain enabled one; setting the enabled
// picture on both rows would lose the mark. The window is not armed here, unlike in the tray
// picture test.
TEST_F(MainWindow, EnableAllOnAnAllDisabledListKeepsTheSecureImages) {
    Open(WriteMacros("disabled.tsy",
                     {WithImage(KeystrokeRow("Ctrl + F5", "plain"), kImageDisabled),
                      WithImage(KeystrokeRow("Ctrl + F6", "secure"), kImageSecureDisabled)}));
    Command(ID_TRAY_ENABLEALL);
    EXPECT_EQ(Image(0), kImageEnabled);
    EXPECT_EQ(Image(1), kImageSecure);
}

TEST_F(MainWindow, OpenTakesOnlyMacroFilesAndAnUnreadableOneLeavesUntitled) {
    const std::string first = WriteMacros("first.tsy", {KeystrokeRow("Ctrl + F5", "first")});
    // Holds valid macros, so the extension is the only thing that can make the window refuse it.
    // The refusal is silent: the title and the rows simply stay.
    const std::string other = WriteMacros("other.dat", {KeystrokeRow("Ctrl + F6", "other")});
    CMainDlg& window = Open(first);
    window.OpenMacroFile(other);
    EXPECT_EQ(Title(), "first - Tessaly");
    EXPECT_EQ(Cell(0, 2), "first");

    const std::string damaged = folder_ + "damaged.tsy";
    // The opposite case: the right extension with contents that cannot be read. The window has
    // given up the old file by then, so the title and the list must both be empty of it.
    std::ofstream(damaged) << "Not a macro file\r\n";
    const BoxAnswer told = Answering("Error", IDOK, [&] { window.OpenMacroFile(damaged); });
    EXPECT_NE(told.text.find("not compatible with this version"), std::string::npos) << told.text;
    EXPECT_EQ(Title(), "Untitled - Tessaly");
    EXPECT_EQ(RowCount(), 0);
}

// A file that cannot be opened says so, named at the start or later, and leaves "Untitled".
TEST_F(MainWindow, AMacroFileThatCannotBeOpenedSaysSo) {
    const std::string missing = folder_ + "missing.tsy";
    const std::string told = "Tessaly could not open the macro file. (" + missing + ")";
    // The box appears while the window is being created, so Open itself is the action to answer.
    EXPECT_EQ(Answering("Error", IDOK, [&] { Open(missing); }).text, told);
    EXPECT_EQ(Title(), "Untitled - Tessaly");
    // The next window is a first start again, not a later one that hands its file over.
    window_.reset();
    instance_ = RunningInstance();

    CMainDlg& window = Open(WriteMacros("first.tsy", {KeystrokeRow("Ctrl + F5", "first")}));
    EXPECT_EQ(Answering("Error", IDOK, [&] { window.OpenMacroFile(missing); }).text, told);
    EXPECT_EQ(Title(), "Untitled - Tessaly");
    EXPECT_EQ(RowCount(), 0);
}

TEST_F(MainWindow, AFailedSaveSaysWhyAndKeepsTheMacros) {
    const std::string file = WriteMacros("lost.tsy", {KeystrokeRow("Ctrl + F5", "kept")});
    Open(file);
    // The file's place is taken by a folder: nothing can be written there.
    fs::remove(file);
    fs::create_directory(file);
    const BoxAnswer told = Answering("Error", IDOK, [&] { Command(ID_FILE_SAVE); });
    EXPECT_TRUE(told.seen);
    EXPECT_NE(told.text.find("lost.tsy"), std::string::npos) << told.text;
    // The list is now the only copy of the macros, since the file itself was removed above. A
    // failed save that emptied it would lose them.
    EXPECT_EQ(RowCount(), 1);
    EXPECT_EQ(Cell(0, 2), "kept");
}

TEST_F(MainWindow, CreateDesktopShortcutWritesALinkThatPlaysTheMacro) {
    ASSERT_TRUE(SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    const std::string file = WriteMacros("links.tsy", {KeystrokeRow("Ctrl + F5", "Notes")});
    Open(file);
    Select(0);
    Command(ID_MACRO_SHORTCUT);
    // The link is named after the description and the trigger: "Notes" and "Ctrl + F5" give
    // "Notes(Ctrl + F5).lnk".
    const fs::path link = fs::path(DesktopFolder()) / "Notes(Ctrl + F5).lnk";
    const std::optional<LinkReadBack> read = ReadLink(link);
    // The link lies on the user's real desktop. It is read into memory and deleted before the
    // first check on it, so that a failing ASSERT cannot leave it there.
    std::error_code ignored;
    fs::remove(link, ignored);
    ::CoUninitialize();
    ASSERT_TRUE(read.has_value()) << link.string();
    EXPECT_EQ(read->target, ProgramPath());
    EXPECT_EQ(read->arguments, RunCommandTail("Ctrl + F5", file));
    EXPECT_EQ(read->description, "Notes");
}

// The source is both secure and disabled, and the copy must inherit neither: its trigger is
// readable although secure macros are hidden, and its picture is the enabled one.
TEST_F(MainWindow, CopyOfASecureMacroIsAnEnabledPlainMacroUnderTheChosenKey) {
    Open(WriteMacros("copy.tsy",
                     {WithImage(KeystrokeRow("Ctrl + F5", "Secret"), kImageSecureDisabled)}));
    Select(0);
    test::ModalScript script;
    // Accepts the key the dialog proposes. Only Ctrl + F5 is in use, so the proposal is Ctrl + A;
    // the test that adds a macro while Ctrl + A is taken gets Ctrl + B.
    script.Then("New Hot Key", [](HWND dialog) { test::Press(dialog, IDOK); });
    script.Run([&] { Command(ID_MACRO_COPY); });
    ASSERT_TRUE(script.Finished());
    ASSERT_EQ(RowCount(), 2);
    EXPECT_EQ(Cell(1, 0), "Ctrl + A");
    EXPECT_EQ(Cell(1, 2), "Secret");
    EXPECT_EQ(Image(1), kImageEnabled);
    EXPECT_EQ(Text(IDC_STATUS), "You have 2 macros");
}

TEST_F(MainWindow, ImportOffersANewKeyForATakenOneAndCancelSkipsOnlyThatMacro) {
    Open(WriteMacros("current.tsy", {ProgramRow("Ctrl + F5", "Editor")}));
    // The first macro collides with the Editor's key and the second does not. Cancelling the new
    // key for the first must not end the import, or the second would be missing too.
    const std::string imported = WriteMacros(
        "imported.tsy", {KeystrokeRow("Ctrl + F5", "Taken"), KeystrokeRow("Ctrl + F6", "Free")});
    std::string told;
    test::ModalScript script;
    // The steps follow the order of the dialogs: the file is chosen, a box explains the collision,
    // and then a new key is asked for. The script answers them from inside the one import command,
    // which returns only after the last.
    script
        .Then("Import",
              [&](HWND dialog) {
                  // The file name box of either dialog style.
                  ::SetDlgItemTextA(dialog, 1148, imported.c_str());
                  ::SetDlgItemTextA(dialog, 1152, imported.c_str());
                  test::Press(dialog, IDOK);
              })
        .Then("Tessaly",
              [&](HWND box) {
                  told = test::MessageBoxText(box);
                  test::Press(box, IDOK);
              })
        .Then("New Hot Key", [](HWND dialog) { test::Press(dialog, IDCANCEL); });
    script.Run([&] { Command(ID_FILE_IMPORT); });
    ASSERT_TRUE(script.Finished());
    EXPECT_EQ(told, "The hot key 'Ctrl + F5' is not available.  You need to choose another hot "
                    "key. (Taken)");
    ASSERT_EQ(RowCount(), 2);
    EXPECT_EQ(Cell(0, 2), "Editor");
    EXPECT_EQ(Cell(1, 2), "Free");
    // Importing adds to the open file and does not replace it, so the title keeps its name.
    EXPECT_EQ(Title(), "current - Tessaly");
}

TEST_F(MainWindow, SecureViewShowsSecureTriggersOnlyForTheRightPassword) {
    // The password has to be in the settings key before Open, because the window takes its
    // settings from there. It is written through the same protector type the settings code works
    // with, not as plain text.
    RegistrySettingsBackend backend(kTestSettingsKey);
    ASSERT_TRUE(backend.OpenOrCreateKey());
    Settings settings;
    settings.securePassword = "sesame";
    WriteAllSettings(backend, DpapiSecretProtector(), folder_, settings);
    Open(WriteMacros("secure.tsy", {WithImage(KeystrokeRow("Ctrl + F7", "Log in"), kImageSecure)}));
    ASSERT_EQ(Cell(0, 0), "");

    std::string refused;
    // All three dialogs belong to a single command: a wrong password is refused in a box and then
    // asked for again, without the user choosing the menu item a second time.
    test::ModalScript script;
    script
        .Then("Password",
              [](HWND dialog) {
                  ::SetDlgItemTextA(dialog, IDC_PASSWORD, "wrong");
                  test::Press(dialog, IDOK);
              })
        .Then("Tessaly",
              [&](HWND box) {
                  refused = test::MessageBoxText(box);
                  test::Press(box, IDOK);
              })
        .Then("Password", [](HWND dialog) {
            ::SetDlgItemTextA(dialog, IDC_PASSWORD, "sesame");
            test::Press(dialog, IDOK);
        });
    script.Run([&] { Command(ID_OPTIONS_SECURE); });
    ASSERT_TRUE(script.Finished());
    EXPECT_EQ(refused, "Invalid password");
    EXPECT_EQ(Cell(0, 0), "Ctrl + F7");
    EXPECT_NE(::GetMenuState(::GetMenu(window_->Handle()), ID_OPTIONS_SECURE, MF_BYCOMMAND) &
                  MF_CHECKED,
              0u);
    // Off again without a question.
    Command(ID_OPTIONS_SECURE);
    EXPECT_EQ(Cell(0, 0), "");
}

// Without the sibling scheduler and without the Task Scheduler, the sibling's web site is offered.
TEST_F(MainWindow, ScheduleWithoutAnySchedulerOffersTheSiblingsWebSite) {
    // An empty folder name leaves the window without the Task Scheduler. The test also needs the
    // sibling scheduler not to be registered on the machine.
    taskFolder_.clear();
    Open(WriteMacros("schedule.tsy", {KeystrokeRow("Ctrl + F5", "Nightly")}));
    Select(0);
    // Answered with No, since Yes would go on to the web site.
    const BoxAnswer offer = Answering("Tessaly", IDNO, [&] { Command(IDC_SCHEDULE); });
    EXPECT_EQ(offer.text, "In order to schedule a macro, you will need Pellowin from Ondrevo.  "
                          "Pellowin is a FREE program from Ondrevo.  You can download it from our "
                          "web site.  Would you like to go to the Ondrevo web site now?");
}

// A file dropped from the shell: a macro file opens, in any case of its extension; others do
// nothing.
void DropFile(HWND window, const std::string& path) {
    // A drop holds a header, then a list of zero-terminated paths, closed by one more zero; hence
    // the 2. GHND returns zeroed memory, so both zeros are in place without being written, and
    // `fWide` stays FALSE, which marks the paths as ANSI. With the 20-byte header, a path of 30
    // characters takes 20 + 30 + 2 = 52 bytes.
    const size_t size = sizeof(DROPFILES) + path.size() + 2;
    const HGLOBAL memory = ::GlobalAlloc(GHND, size);
    auto* drop = static_cast<DROPFILES*>(::GlobalLock(memory));
    // The offset of the first path from the start of the block, not a pointer.
    drop->pFiles = sizeof(DROPFILES);
    std::memcpy(reinterpret_cast<char*>(drop) + sizeof(DROPFILES), path.c_str(), path.size());
    ::GlobalUnlock(memory);
    // The window releases the drop, as it would the shell's.
    ::SendMessageW(window, WM_DROPFILES, reinterpret_cast<WPARAM>(memory), 0);
}

TEST_F(MainWindow, ADroppedMacroFileOpensAndOtherFilesAreIgnored) {
    Open(WriteMacros("start.tsy", {KeystrokeRow("Ctrl + F5", "start")}));
    // Again a valid macro file under another extension, so that the extension alone decides.
    DropFile(window_->Handle(), WriteMacros("ignored.dat", {KeystrokeRow("Ctrl + F6", "ignored")}));
    EXPECT_EQ(Title(), "start - Tessaly");
    // The extension is matched in capitals too, and the title drops it but keeps the case of the
    // rest of the name.
    DropFile(window_->Handle(), WriteMacros("DROPPED.TSY", {KeystrokeRow("Ctrl + F7", "dropped")}));
    EXPECT_EQ(Title(), "DROPPED - Tessaly");
    ASSERT_EQ(RowCount(), 1);
    EXPECT_EQ(Cell(0, 2), "dropped");
}

// The shell names dropped files in UTF-16: a name the ANSI code page lacks opens, and the title
// shows it.
void DropWideFile(HWND window, const std::wstring& path) {
    // Here both closing zeros are wide characters, so the 2 is inside the multiplication. A path
    // of 8 characters takes 20 + (8 + 2) * 2 = 40 bytes.
    const size_t size = sizeof(DROPFILES) + (path.size() + 2) * sizeof(wchar_t);
    const HGLOBAL memory = ::GlobalAlloc(GHND, size);
    auto* drop = static_cast<DROPFILES*>(::GlobalLock(memory));
    drop->pFiles = sizeof(DROPFILES);
    // Without this flag the bytes would be read as ANSI text, and the path would end at the first
    // zero byte.
    drop->fWide = TRUE;
    std::memcpy(reinterpret_cast<char*>(drop) + sizeof(DROPFILES), path.c_str(),
                path.size() * sizeof(wchar_t));
    ::GlobalUnlock(memory);
    ::SendMessageW(window, WM_DROPFILES, reinterpret_cast<WPARAM>(memory), 0);
}

TEST_F(MainWindow, ADroppedFileWhoseNameTheCodePageLacksOpens) {
    Open(WriteMacros("start.tsy", {KeystrokeRow("Ctrl + F5", "start")}));
    WriteMacros(test::Utf8(u8"日本.tsy"), {KeystrokeRow("Ctrl + F7", "dropped")});
    DropWideFile(window_->Handle(), std::wstring(folder_.begin(), folder_.end()) + L"日本.tsy");
    EXPECT_EQ(WideTitle(), L"日本 - Tessaly");
    ASSERT_EQ(RowCount(), 1);
    EXPECT_EQ(Cell(0, 2), "dropped");
}

// What a popup menu offered when it showed, by command; read from inside its modal loop, then
// closed.
struct MenuItemSeen {
    std::string text;
    bool grey = false;
};
// Filled in by the timer callback while the menu is open, and read by the test after it has
// closed.
struct MenuSeen {
    bool shown = false;
    // Keyed by command id. Indexing the map adds an empty entry for a command it lacks, so tests
    // that ask whether a command is offered use `count` or `contains`.
    std::map<UINT, MenuItemSeen> items;
    char choose = 0; // the mnemonic typed into the menu; 0 closes it without a choice
};
// A timer callback gets no argument of the caller's own, so the record to fill is passed through
// this variable. It points at a local of MenuShownBy and is null whenever no menu is awaited.
MenuSeen* pendingMenu = nullptr;

// Called on the test's own thread by the menu's modal loop, which dispatches timer messages while
// the test is blocked inside it. A tick that comes before the menu is up finds no popup window and
// returns, and the next tick tries again.
void CALLBACK ReadShownMenu(HWND, UINT, UINT_PTR, DWORD) {
    // "#32768" is the window class Windows uses for popup menus. The window's menu handle is then
    // asked for by message, so that the menu is read as it is shown, with its greyed items.
    const HWND popup = ::FindWindowA("#32768", nullptr);
    if (pendingMenu == nullptr || popup == nullptr) {
        return;
    }
    const auto menu = reinterpret_cast<HMENU>(::SendMessageW(popup, MN_GETHMENU, 0, 0));
    if (menu == nullptr) {
        return;
    }
    pendingMenu->shown = true;
    for (int position = 0; position < ::GetMenuItemCount(menu); ++position) {
        char text[64] = {};
        ::GetMenuStringA(menu, position, text, sizeof text, MF_BYPOSITION);
        const bool grey = (::GetMenuState(menu, position, MF_BYPOSITION) & MF_GRAYED) != 0;
        pendingMenu->items[::GetMenuItemID(menu, position)] = {text, grey};
    }
    // The key is typed only once. It is cleared after posting, so if the menu is still open at the
    // next tick, that tick closes it with EndMenu and the test does not hang.
    if (pendingMenu->choose != 0) {
        ::PostMessageW(popup, WM_CHAR, static_cast<WPARAM>(pendingMenu->choose), 0);
        pendingMenu->choose = 0;
        return;
    }
    ::EndMenu();
}

// `action` blocks until the menu closes, so the timer has to be running before it starts. If it
// shows no menu, it simply returns and `shown` stays false. A `choose` of 'n' picks the item whose
// mnemonic is N; without it the menu is closed with nothing chosen.
template <typename Action> MenuSeen MenuShownBy(Action action, char choose = 0) {
    MenuSeen seen;
    seen.choose = choose;
    pendingMenu = &seen;
    // A timer without a window gets its id from Windows, so the returned value is the one that
    // stops it. It fires about every 50 ms until then.
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 50, ReadShownMenu);
    action();
    ::KillTimer(nullptr, timer);
    // Cleared before the local record goes out of scope, so that a late tick has nowhere to write.
    pendingMenu = nullptr;
    return seen;
}

// Sends the message the shell would send for the icon: the icon's id first, then the mouse
// message.
MenuSeen RightClickTrayIcon(HWND window) {
    return MenuShownBy(
        [&] { ::SendMessageW(window, MSG_TRAY_NOTIFY, kTrayIconId, WM_RBUTTONDOWN); });
}

// The same command carries both wordings. With both macros disabled it reads "Enable all", and
// after hiding, which has enabled them, "Disable all". Restore is grey as long as the window is
// not hidden.
TEST_F(MainWindow, TheTrayMenuFollowsTheModeAndTheMacrosStates) {
    Open(WriteMacros("tray.tsy", {WithImage(KeystrokeRow("Ctrl + F5", "one"), kImageDisabled),
                                  WithImage(KeystrokeRow("Ctrl + F6", "two"), kImageDisabled)}));
    MenuSeen disarmed = RightClickTrayIcon(window_->Handle());
    ASSERT_TRUE(disarmed.shown);
    EXPECT_TRUE(disarmed.items[ID_TRAY_RESTORE].grey);
    EXPECT_EQ(disarmed.items[ID_TRAY_ENABLEALL].text, "&Enable all macros");

    // Hiding with every macro disabled enables them all first.
    Command(IDC_ACTIVATE_HIDE);
    MenuSeen armed = RightClickTrayIcon(window_->Handle());
    ASSERT_TRUE(armed.shown);
    EXPECT_FALSE(armed.items[ID_TRAY_RESTORE].grey);
    EXPECT_EQ(armed.items[ID_TRAY_ENABLEALL].text, "&Disable all macros");
    EXPECT_EQ(Image(0), kImageEnabled);
}

TEST_F(MainWindow, TheRowMenuGreysTheRowCommandsWithTheirButtonsAndHasNoExport) {
    Open(WriteMacros("rows.tsy", {KeystrokeRow("Ctrl + F5", "one")}));
    // The click names row 0 but does not select it, so the first menu shows that the greying
    // depends on the selection and not on the row under the mouse. Copy is not greyed even then;
    // given without a selection, it asks for one.
    const auto rightClick = [&] {
        return MenuShownBy([&] {
            NMITEMACTIVATE click{};
            click.hdr.hwndFrom = List();
            click.hdr.idFrom = IDC_MACRO_LIST;
            click.hdr.code = NM_RCLICK;
            click.iItem = 0;
            ::SendMessageW(window_->Handle(), WM_NOTIFY, IDC_MACRO_LIST,
                           reinterpret_cast<LPARAM>(&click));
        });
    };
    MenuSeen unselected = rightClick();
    ASSERT_TRUE(unselected.shown);
    EXPECT_EQ(unselected.items.count(ID_MACRO_EXPORT), 0u);
    EXPECT_TRUE(unselected.items[ID_MACRO_DELETE].grey);
    EXPECT_TRUE(unselected.items[IDC_DISABLE].grey);
    EXPECT_FALSE(unselected.items[ID_MACRO_COPY].grey);
    EXPECT_EQ(unselected.items[ID_MACRO_SHORTCUT].text, "&Create Desktop Shortcut");

    Select(0);
    MenuSeen selected = rightClick();
    ASSERT_TRUE(selected.shown);
    EXPECT_FALSE(selected.items[ID_MACRO_DELETE].grey);
    EXPECT_FALSE(selected.items[IDC_DISABLE].grey);
}

// Whether a button shows the bitmap resource `id`, compared by its bits.
bool ShowsPicture(HWND button, int id) {
    const auto shown =
        reinterpret_cast<HBITMAP>(::SendMessageW(button, BM_GETIMAGE, IMAGE_BITMAP, 0));
    // Freed here on return. The bitmap from the button stays the button's and is only read.
    const UniqueBitmap expected(
        static_cast<HBITMAP>(::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id),
                                          IMAGE_BITMAP, 0, 0, LR_LOADMAP3DCOLORS)));
    BITMAP a{};
    BITMAP b{};
    // Equal dimensions and row lengths are needed before the bits are fetched: both buffers get
    // their size from the first bitmap alone. No picture on the button, or a resource that does
    // not load, counts as not shown.
    if (shown == nullptr || !expected || ::GetObjectW(shown, sizeof a, &a) == 0 ||
        ::GetObjectW(expected.get(), sizeof b, &b) == 0 || a.bmWidth != b.bmWidth ||
        a.bmHeight != b.bmHeight || a.bmWidthBytes != b.bmWidthBytes) {
        return false;
    }
    // The row length in bytes already includes padding. A picture 32 pixels wide and high at 32
    // bits per pixel has rows of 128 bytes, and so 128 * 32 = 4096 bytes.
    const size_t size = static_cast<size_t>(a.bmWidthBytes) * static_cast<size_t>(a.bmHeight);
    std::vector<char> bitsA(size);
    std::vector<char> bitsB(size);
    ::GetBitmapBits(shown, static_cast<LONG>(size), bitsA.data());
    ::GetBitmapBits(expected.get(), static_cast<LONG>(size), bitsB.data());
    return bitsA == bitsB;
}

TEST_F(MainWindow, TheRowButtonsFollowTheSelectionAndDisableShowsWhatItWillDo) {
    Open(WriteMacros("buttons.tsy", {KeystrokeRow("Ctrl + F5", "one")}));
    const HWND disable = window_->Item(IDC_DISABLE);
    EXPECT_FALSE(::IsWindowEnabled(disable));
    EXPECT_TRUE(ShowsPicture(window_->Item(IDC_DELETE), IDB_DELETE_INACTIVE));

    Select(0);
    NMHDR click{List(), IDC_MACRO_LIST, NM_CLICK};
    ::SendMessageW(window_->Handle(), WM_NOTIFY, IDC_MACRO_LIST, reinterpret_cast<LPARAM>(&click));
    EXPECT_TRUE(::IsWindowEnabled(disable));
    EXPECT_TRUE(ShowsPicture(window_->Item(IDC_DELETE), IDB_DELETE));
    EXPECT_TRUE(ShowsPicture(disable, IDB_DISABLE));
    // The button shows the opposite of the row's state: an enabled row gives it the Disable
    // picture and a disabled one the Enable picture. Two presses bring back both the row and the
    // picture.
    Command(IDC_DISABLE);
    EXPECT_EQ(Image(0), kImageDisabled);
    EXPECT_TRUE(ShowsPicture(disable, IDB_ENABLE));
    Command(IDC_DISABLE);
    EXPECT_EQ(Image(0), kImageEnabled);
    EXPECT_TRUE(ShowsPicture(disable, IDB_DISABLE));
}

// The row buttons follow the selection whatever has the focus: a click on Disable, which takes the
// focus, greys nothing while a row is selected, and selecting another row by any means makes
// them act on it.
TEST_F(MainWindow, TheRowButtonsFollowTheSelectionWhateverHasTheFocus) {
    Open(WriteMacros("focus.tsy",
                     {KeystrokeRow("Ctrl + F5", "one"), KeystrokeRow("Ctrl + F6", "two")}));
    const HWND disable = window_->Item(IDC_DISABLE);
    Select(0);
    ::SetFocus(disable);
    Command(IDC_DISABLE);
    EXPECT_EQ(Image(0), kImageDisabled);
    for (const int button : {IDC_EDIT, IDC_DELETE, IDC_DISABLE, IDC_RUN, IDC_SCHEDULE}) {
        EXPECT_TRUE(::IsWindowEnabled(window_->Item(button))) << button;
    }
    EXPECT_TRUE(ShowsPicture(disable, IDB_ENABLE));

    // Moves the selection from row 0, which is now disabled, to row 1, which is enabled. The
    // Disable button must change its picture back, which shows that it has read the new row. No
    // click is sent, only the list's own state changes.
    ListView_SetItemState(List(), 0, 0, LVIS_SELECTED | LVIS_FOCUSED);
    ListView_SetItemState(List(), 1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    EXPECT_TRUE(::IsWindowEnabled(disable));
    EXPECT_TRUE(ShowsPicture(window_->Item(IDC_DELETE), IDB_DELETE));
    EXPECT_TRUE(ShowsPicture(disable, IDB_DISABLE));

    // Index -1 applies the change to all rows, so nothing is selected afterwards whichever row was
    // before.
    ListView_SetItemState(List(), -1, 0, LVIS_SELECTED);
    EXPECT_FALSE(::IsWindowEnabled(disable));
    EXPECT_TRUE(ShowsPicture(window_->Item(IDC_DELETE), IDB_DELETE_INACTIVE));
}

// No updater ships with this version: Live Update says so, and sends nobody to reinstall.
TEST_F(MainWindow, LiveUpdateSaysUpdatesAreNotAvailable) {
    Open(WriteMacros("update.tsy", {KeystrokeRow("Ctrl + F5", "one")}));
    const BoxAnswer told = Answering("Tessaly", IDOK, [&] { Command(ID_HELP_LIVEUPDATE); });
    EXPECT_EQ(told.text, "Updates are not available in this version of Tessaly.");
}

TEST_F(MainWindow, ResizingKeepsTheStatusLineAtTheBottomAndTheListBetween) {
    Open(WriteMacros("layout.tsy", {KeystrokeRow("Ctrl + F5", "one")}));
    // GetWindowRect gives screen coordinates. Mapping the rectangle as two points turns them into
    // the window's client coordinates, which can be compared with the client area and do not
    // depend on where the window stands.
    const auto placeOf = [&](int id) {
        RECT place{};
        ::GetWindowRect(window_->Item(id), &place);
        ::MapWindowPoints(nullptr, window_->Handle(), reinterpret_cast<POINT*>(&place), 2);
        return place;
    };
    const RECT statusBefore = placeOf(IDC_STATUS);
    const RECT add = placeOf(IDC_ADD);
    // Two sizes in turn, so that the layout is checked once while growing to 900 x 700 and again
    // while shrinking from it.
    for (const SIZE size : {SIZE{900, 700}, SIZE{520, 380}}) {
        SCOPED_TRACE(std::to_string(size.cx) + "x" + std::to_string(size.cy));
        ::SetWindowPos(window_->Handle(), nullptr, 0, 0, size.cx, size.cy,
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        RECT client{};
        ::GetClientRect(window_->Handle(), &client);
        const RECT status = placeOf(IDC_STATUS);
        EXPECT_EQ(status.bottom, client.bottom);
        EXPECT_EQ(status.right, client.right);
        // The status line stretches to the right and moves with the bottom edge, while its left
        // edge and height stay as they were at the start.
        EXPECT_EQ(status.left, statusBefore.left);
        EXPECT_EQ(status.bottom - status.top, statusBefore.bottom - statusBefore.top);
        const RECT list = placeOf(IDC_MACRO_LIST);
        EXPECT_EQ(list.left, 0);
        EXPECT_EQ(list.right, client.right);
        EXPECT_EQ(list.top, add.bottom);
        // One pixel is left between the list and the status line: with the status line's top at
        // 580, the list ends at 579.
        EXPECT_EQ(list.bottom, status.top - 1);
        EXPECT_EQ(placeOf(IDC_ADD).top, add.top);
    }
}

TEST_F(MainWindow, ScheduleCreatesAnEntryAndDeleteRemovesIt) {
    ASSERT_TRUE(SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    test::FakeScheduler scheduler;
    // The scheduler's reply, a 32-bit integer 7, stands for the number of the entry it made. The
    // checks below look for this 7 again, which shows that the window kept the number.
    scheduler.answer = test::Answer(VT_I4, 7);
    {
        test::RegisteredScheduler registered(scheduler);
        ASSERT_TRUE(registered.Registered());
        const std::string file = WriteMacros("nightly.tsy", {KeystrokeRow("Ctrl + F5", "Nightly")});
        Open(file);
        Select(0);
        Command(IDC_SCHEDULE);
        // Deleting the macro is what makes the window go back to the scheduler; the test itself
        // gives no command for the entry.
        Answering("Question", IDYES, [&] { Command(IDC_DELETE); });
        EXPECT_EQ(RowCount(), 0);
        // Destroyed while the scheduler is still registered and COM is still initialized. Counting
        // the calls only afterwards also covers those made while the window closes.
        window_.reset();
        ASSERT_EQ(scheduler.calls.size(), 3u);
        // Calls are recorded by their dispatch id, with arguments written as kind and value. Call
        // 2 makes the entry, and its answer, 7, is the number that calls 5 and 1 are given.
        EXPECT_EQ(scheduler.calls[0].id, 2);
        EXPECT_EQ(scheduler.calls[0].arguments,
                  (std::vector<std::string>{"text:" + ProgramPath(),
                                            "text:" + RunCommandTail("Ctrl + F5", file),
                                            "flag:false", "text:Nightly"}));
        // The entry the scheduler made is the one removed with the macro.
        EXPECT_EQ(scheduler.calls[1].id, 5);
        EXPECT_EQ(scheduler.calls[1].arguments, (std::vector<std::string>{"number:7"}));
        EXPECT_EQ(scheduler.calls[2].id, 1);
        EXPECT_EQ(scheduler.calls[2].arguments, (std::vector<std::string>{"number:7"}));
    }
    ::CoUninitialize();
}

// The test's tasks folder as the Task Scheduler shows it: task name and description. Wine's Task
// Scheduler cannot list a folder, so the names of the first few ids are asked for. With `remove`
// the tasks and the folder are removed after.
std::map<std::string, std::string> ProgramTasks(bool remove = false) {
    std::map<std::string, std::string> found;
    ComPointer<ITaskService> service;
    ComPointer<ITaskFolder> folder;
    // Connect given empty variants means this computer and the current user.
    OwnedVariant local;
    const OwnedBstr path(kTestTaskFolder);
    if (FAILED(::CoCreateInstance(CLSID_TaskScheduler, nullptr, CLSCTX_INPROC_SERVER,
                                  IID_ITaskService, service.PutVoid())) ||
        FAILED(service->Connect(local.Value(), local.Value(), local.Value(), local.Value())) ||
        FAILED(service->GetFolder(path.Get(), folder.Put()))) {
        return found;
    }
    // Ids 1 to 5 leave room for the few tasks that the test makes one after the other.
    for (long id = 1; id <= 5; ++id) {
        ComPointer<IRegisteredTask> task;
        ComPointer<ITaskDefinition> definition;
        ComPointer<IRegistrationInfo> info;
        OwnedBstr description;
        const OwnedBstr name(WideFromUtf8(TaskName(id)));
        // A task is listed only when its description can be read too, since the tests compare
        // both.
        if (SUCCEEDED(folder->GetTask(name.Get(), task.Put())) &&
            SUCCEEDED(task->get_Definition(definition.Put())) &&
            SUCCEEDED(definition->get_RegistrationInfo(info.Put())) &&
            SUCCEEDED(info->get_Description(description.Put()))) {
            found[TaskName(id)] = Utf8FromWide(description.Text());
        }
        // Tried for each id, whether or not the task was found; a missing one just makes the call
        // fail, and the result is not needed.
        if (remove) {
            folder->DeleteTask(name.Get(), 0);
        }
    }
    ComPointer<ITaskFolder> root;
    const OwnedBstr rootPath(L"\\");
    // The root folder is asked to delete its child by bare name, so the leading backslash is cut
    // off. This comes after the loop because a folder that still holds tasks cannot be deleted.
    const OwnedBstr folderName(std::wstring(kTestTaskFolder).substr(1));
    if (remove && SUCCEEDED(service->GetFolder(rootPath.Get(), root.Put()))) {
        root->DeleteFolder(folderName.Get(), 0);
    }
    return found;
}

// Without the sibling scheduler the macro becomes a task of the Task Scheduler: Schedule asks
// when it runs and makes the task, the chooser's Delete removes it, and so does deleting the
// macro.
TEST_F(MainWindow, WithoutTheSiblingSchedulerTheMacroBecomesATask) {
    ASSERT_TRUE(SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    // Removes what an aborted run may have left. If there was something, this run still stops
    // here, but the next one starts clean.
    ASSERT_TRUE(ProgramTasks(true).empty());
    const std::string file = WriteMacros("tasks.tsy", {KeystrokeRow("Ctrl + F5", "Nightly")});
    // Makes a script step that enters a time and confirms; an hour of 6 is typed as "6:15". The
    // inner lambda takes the hour by value because it runs after this one has returned.
    const auto scheduleAt = [](int hour) {
        return [hour](HWND dialog) {
            ::SetDlgItemTextA(dialog, IDC_TRIGGER_TIME, (std::to_string(hour) + ":15").c_str());
            test::Press(dialog, IDOK);
        };
    };
    Open(file);
    Select(0);
    test::ModalScript first;
    first.Then("When to Run the Macro", scheduleAt(6));
    first.Run([&] { Command(IDC_SCHEDULE); });
    EXPECT_TRUE(first.Finished());
    Command(ID_FILE_SAVE);
    MacroCollection saved;
    ASSERT_EQ(LoadMacroFile(file, saved).status, LoadStatus::Loaded);
    // The id is taken from the saved file, which also shows that the macro remembers its task
    // across a save.
    const long id = saved.Row(0).record.scheduleId;
    EXPECT_NE(id, 0);
    EXPECT_EQ(ProgramTasks(), (std::map<std::string, std::string>{{TaskName(id), "Nightly"}}));

    test::ModalScript removal;
    // The same command now opens a chooser first, because the macro already has a task. Once the
    // task is deleted, the command below goes straight to the time dialog again.
    removal.Then("Schedule a Macro", [](HWND dialog) { test::Press(dialog, IDC_SCHEDULE_DELETE); });
    removal.Run([&] { Command(IDC_SCHEDULE); });
    EXPECT_TRUE(removal.Finished());
    EXPECT_TRUE(ProgramTasks().empty());

    test::ModalScript again;
    again.Then("When to Run the Macro", scheduleAt(7));
    again.Run([&] { Command(IDC_SCHEDULE); });
    EXPECT_EQ(ProgramTasks().size(), 1u);
    Answering("Question", IDYES, [&] { Command(IDC_DELETE); });
    // Checks that deleting the macro took its task along, and removes the test's folder.
    EXPECT_TRUE(ProgramTasks(true).empty());
    // Reset here and not left to TearDown, which would run after COM has been shut down.
    window_.reset();
    ::CoUninitialize();
}

// Key reports posted to the window, taken off its queue as they arrive.
class KeyReports {
  public:
    explicit KeyReports(HWND window) : window_(window) {}

    // Waits for the report of `key`'s release; the reports before it are kept.
    bool WaitForRelease(WPARAM key) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            MSG message;
            while (::PeekMessageW(&message, window_, MSG_KEY_REPORT, MSG_KEY_REPORT, PM_REMOVE)) {
                keys_.push_back(message.wParam);
                // Bit 31 of a keystroke's second parameter is set when the key goes up, so the
                // report of the key going down does not end the wait.
                if (message.wParam == key && (message.lParam & 0x80000000) != 0) {
                    return true;
                }
            }
            ::Sleep(10);
        }
        return false;
    }
    // Knows only the reports already taken by WaitForRelease. To show that a key was not reported,
    // first wait for one pressed later: its report would have come behind the missing one.
    bool Saw(WPARAM key) const { return std::ranges::find(keys_, key) != keys_.end(); }

  private:
    HWND window_;
    std::vector<WPARAM> keys_;
};

// The trigger text of such a row is the letters to type and not a key combination.
MacroRow AlphaRow(const std::string& sequence, const std::string& description) {
    MacroRow row = KeystrokeRow(sequence, description);
    row.record.triggerKind = kTriggerAlpha;
    return row;
}

TEST_F(MainWindow, KeysAreReportedOnlyWhileAnAlphaMacroIsArmed) {
    // The hook library is looked for in the program folder, which is the test's folder here, so it
    // has to be copied there before the window needs it.
    fs::copy_file(TESSALY_QKN_PATH, folder_ + "qkn.dll");
    const std::string alpha = WriteMacros("alpha.tsy", {AlphaRow("xyz", "typed")});
    Open(alpha);
    KeyReports reports(window_->Handle());
    test::PressKey('R'); // not armed yet
    Command(IDC_ACTIVATE_HIDE);
    test::PressKey('S');
    ASSERT_TRUE(reports.WaitForRelease('S'));
    // R was pressed before S. Once the release of S has arrived, a report for R would have arrived
    // too, so its absence does not rest on a guessed delay.
    EXPECT_FALSE(reports.Saw('R'));

    // Without an Alpha-Macro, hot-key mode leaves the keys alone.
    Command(ID_FILE_NEW);
    test::PressKey('T');
    window_->OpenMacroFile(alpha);
    Command(IDC_ACTIVATE_HIDE);
    test::PressKey('U');
    ASSERT_TRUE(reports.WaitForRelease('U'));
    EXPECT_FALSE(reports.Saw('T'));
}

// Row 0 is a menu macro whose item "&Notes" names Ctrl + F9, the trigger of row 1. Hot key id 0
// opens the menu, the typed 'n' picks the item, and the second macro has to run. Neither key is
// pressed.
TEST_F(MainWindow, AMenuMacrosChoiceRunsAsItsOwnHotKeyWould) {
    const fs::path marker = fs::path(folder_) / "launched.txt";
    CMacroMenu menu{"Daily", {{"&Notes", "Ctrl + F9", "notes"}}};
    Open(WriteMacros("menu.tsy",
                     {test::MenuRow("Ctrl + F8", "daily", menu),
                      ProgramRow("Ctrl + F9", "notes",
                                 {{"cmd.exe", "/c echo done> \"" + marker.string() + "\"", 2}})}));
    const MenuSeen seen =
        MenuShownBy([&] { ::SendMessageW(window_->Handle(), WM_HOTKEY, 0, 0); }, 'n');
    ASSERT_TRUE(seen.shown);
    EXPECT_TRUE(seen.items.contains(ID_MENU_TITLE));
    // The program runs as a process of its own, so its file may appear some time after the menu
    // has closed.
    EXPECT_TRUE(test::WaitUntil([&] { return fs::exists(marker); }))
        << "the chosen Program macro did not run";
}

TEST_F(MainWindow, ExportWritesAnExecutableThatCarriesTheSelectedMacro) {
    Open(WriteMacros("export.tsy",
                     {KeystrokeRow("Ctrl + F5", "first"), KeystrokeRow("Ctrl + F6", "second")}));
    const std::string target = folder_ + "second.exe";
    // The second row, so that an export which took the first macro regardless of the selection
    // would be noticed.
    Select(1);
    test::ModalScript script;
    script.Then("What would you like to name this EXE file?", [&](HWND dialog) {
        // The file name box of either dialog style.
        ::SetDlgItemTextA(dialog, 1148, target.c_str());
        ::SetDlgItemTextA(dialog, 1152, target.c_str());
        test::Press(dialog, IDOK);
    });
    script.Run([&] { Command(ID_MACRO_EXPORT); });
    ASSERT_TRUE(script.Finished());

    std::ifstream in(target, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // The trailer is cut from the end of the file. Without this check a shorter file would make
    // the subtraction wrap round and the cut throw.
    ASSERT_GE(bytes.size(), kTrailerSize);
    const ExportLayoutResult read =
        ExportLayoutOf(bytes.size(), std::string_view(bytes).substr(bytes.size() - kTrailerSize));
    ASSERT_EQ(read.fault, ExportFault::None);
    // The program's own file first: here, the test program.
    EXPECT_EQ(read.layout.program.Size(), fs::file_size(ProgramPath()));
    // Only views into `bytes` are passed around, so that string has to stay alive and unchanged
    // until the last check.
    const std::string_view macro =
        std::string_view(bytes).substr(read.layout.macro.begin, read.layout.macro.Size());
    EXPECT_EQ(ExportedTriggerText(macro), "Ctrl + F6");
}

// A Program macro under another trigger, whose program leaves `marker` behind when it runs.
MacroRow MarkingRow(const std::string& trigger, int triggerKind, const fs::path& marker) {
    MacroRow row =
        ProgramRow(trigger, "marks", {{"cmd.exe", "/c echo done> \"" + marker.string() + "\"", 2}});
    row.record.triggerKind = triggerKind;
    return row;
}

TEST_F(MainWindow, ATypedSequenceStartsItsMacro) {
    fs::copy_file(TESSALY_QJN_PATH, folder_ + "qjn.dll");
    fs::copy_file(TESSALY_QKN_PATH, folder_ + "qkn.dll");
    const fs::path marker = fs::path(folder_) / "typed.txt";
    Open(WriteMacros("typed.tsy", {MarkingRow("xyz", kTriggerAlpha, marker)}));
    Command(IDC_ACTIVATE_HIDE);
    // Where the user types: the sequence is erased from it, and only the sequence.
    const UniqueWindow front(::CreateWindowExA(0, "STATIC", "Typing here",
                                               WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 300, 100,
                                               nullptr, nullptr, nullptr, nullptr));
    // Starts with "ab" and the caret behind it. After x, y and z are typed, the text has to be
    // "ab" again: erasing too little would leave letters of the sequence, and erasing too much
    // would take the user's own.
    const HWND edit = ::CreateWindowExA(0, "EDIT", "ab", WS_CHILD | WS_VISIBLE, 0, 0, 280, 30,
                                        front.get(), nullptr, nullptr, nullptr);
    ASSERT_TRUE(test::BringToFront(front.get()));
    ::SetFocus(edit);
    ::SendMessageA(edit, EM_SETSEL, 2, 2);
    // Letters have virtual key codes equal to their capitals, so 'X' without Shift types a small
    // x, as the sequence "xyz" needs.
    for (const WORD key : {'X', 'Y', 'Z'}) {
        test::PressKey(key);
    }
    EXPECT_TRUE(test::WaitUntil([&] { return fs::exists(marker); }))
        << "typing xyz started nothing";
    // Waited for separately, because the program's file and the erased text may come in either
    // order.
    EXPECT_TRUE(test::WaitUntil([&] { return ControlText(edit) == "ab"; }))
        << "left in the field: " << ControlText(edit);
}

TEST_F(MainWindow, AWindowComingToTheFrontStartsItsMacro) {
    const fs::path marker = fs::path(folder_) / "window.txt";
    Open(WriteMacros("window.tsy", {MarkingRow("Trigger Me", kTriggerWindow, marker)}));
    Command(IDC_ACTIVATE_HIDE);
    // Created after arming, so that its coming to the front is what is noticed. The trigger
    // "Trigger Me" is only part of this title, so a part must be enough to match.
    const UniqueWindow front(::CreateWindowExA(0, "STATIC", "please Trigger Me now",
                                               WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 100,
                                               nullptr, nullptr, nullptr, nullptr));
    // Under a freshly started Wine the front was seen taken away again after it was given (no
    // window in front at all): the window is brought back whenever it is not in front.
    EXPECT_TRUE(test::WaitUntil([&] {
        if (::GetForegroundWindow() != front.get()) {
            ::SetForegroundWindow(front.get());
        }
        return fs::exists(marker);
    })) << "the window in front started nothing";
}

// Takes a new keystroke macro through the type, trigger and hot key pages to the recording page.
test::ModalScript& ToRecordingPage(test::ModalScript& script) {
    return script
        .Then("Create Macro",
              [](HWND sheet) {
                  ::SendDlgItemMessageW(CurrentPage(sheet), IDC_TYPE_RECORD, BM_CLICK, 0, 0);
                  PressSheet(sheet, PSBTN_NEXT);
              })
        .Then("Choose a Trigger", [](HWND sheet) { PressSheet(sheet, PSBTN_NEXT); })
        .Then("Select a hot key", [](HWND sheet) { PressSheet(sheet, PSBTN_NEXT); });
}

// Changes only the description of an edited keystroke macro and finishes.
void EditDescription(test::ModalScript& script, const char* description) {
    script.Then("Select a hot key", [](HWND sheet) { PressSheet(sheet, PSBTN_NEXT); })
        .Then("Record a macro", [](HWND sheet) { PressSheet(sheet, PSBTN_NEXT); })
        .Then("Enter a description", [description](HWND sheet) {
            ::SetDlgItemTextA(CurrentPage(sheet), IDC_DESCRIPTION, description);
            PressSheet(sheet, PSBTN_FINISH);
        });
}

// The low byte of a recorded key event is the virtual key and the bits above it may hold the scan
// code: 0x1051 masked with 0xFF is 0x51, which is 'Q'. The message is checked too, because in a
// mouse event the same field is a coordinate.
bool HasKey(const EventList& events, unsigned key) {
    return std::any_of(events.begin(), events.end(), [key](const MacroEvent& event) {
        return (static_cast<unsigned>(event.msg.paramL) & 0xFF) == key &&
               (event.msg.message == kKeyDown || event.msg.message == kKeyUp);
    });
}

// Add through the wizard with the real hook library: the keys typed while the windows are hidden
// are recorded, the stop key ends the recording without being part of it, and the new macro is
// saved with the file at once.
TEST_F(MainWindow, AddRecordsUntilTheStopKeyAndSavesTheNewMacro) {
    fs::copy_file(TESSALY_QJN_PATH, folder_ + "qjn.dll");
    fs::copy_file(TESSALY_QKN_PATH, folder_ + "qkn.dll");
    // Takes Ctrl + A, so that the wizard has to propose the next key, Ctrl + B, for the new macro.
    const std::string file = WriteMacros("add.tsy", {KeystrokeRow("Ctrl + A", "taken")});
    Open(file);
    bool hiddenWhileRecording = false;
    test::ModalScript script;
    ToRecordingPage(script)
        .Then("Record a macro",
              [&](HWND sheet) {
                  ::SendDlgItemMessageW(CurrentPage(sheet), IDC_RECORD, BM_CLICK, 0, 0);
                  // The click was sent and not posted, so the recording has started by now and the
                  // sheet must already be out of view.
                  hiddenWhileRecording = !::IsWindowVisible(sheet);
                  test::PressKey('Q');
                  test::PressKey(VK_PAUSE);
              })
        .Then("Record a macro", [](HWND sheet) { PressSheet(sheet, PSBTN_NEXT); })
        .Then("Enter a description", [](HWND sheet) {
            ::SetDlgItemTextA(CurrentPage(sheet), IDC_DESCRIPTION, "Types Q");
            PressSheet(sheet, PSBTN_FINISH);
        });
    script.Run([&] { Command(IDC_ADD); });

    EXPECT_TRUE(hiddenWhileRecording);
    ASSERT_EQ(RowCount(), 2);
    EXPECT_EQ(Cell(1, 0), "Ctrl + B");
    EXPECT_EQ(Cell(1, 2), "Types Q");
    EXPECT_EQ(Text(IDC_STATUS), "You have 2 macros");
    // No save command was given: the wizard's finish alone must have written the file.
    MacroCollection saved;
    ASSERT_EQ(LoadMacroFile(file, saved).status, LoadStatus::Loaded);
    ASSERT_EQ(saved.Size(), 2u);
    // The events are held by pointer, which has to be checked before the next line follows it.
    ASSERT_TRUE(saved.Row(1).record.events);
    const EventList& recorded = saved.Row(1).record.events->events;
    EXPECT_TRUE(HasKey(recorded, 'Q'));
    EXPECT_FALSE(HasKey(recorded, VK_PAUSE));
}

// Only the description is changed. The file is read back without a save command, and the trigger
// must have survived the edit.
TEST_F(MainWindow, EditSavesTheChangedMacro) {
    const std::string file = WriteMacros(
        "edit.tsy", {KeystrokeRow("Ctrl + Q", "Old", {MacroEvent(EventMsg{kKeyDown, 'Q'})})});
    Open(file);
    Select(0);
    test::ModalScript script;
    EditDescription(script, "New");
    script.Run([&] { Command(IDC_EDIT); });

    EXPECT_EQ(Cell(0, 2), "New");
    MacroCollection saved;
    ASSERT_EQ(LoadMacroFile(file, saved).status, LoadStatus::Loaded);
    ASSERT_EQ(saved.Size(), 1u);
    EXPECT_EQ(saved.Row(0).description, "New");
    EXPECT_EQ(saved.Row(0).record.trigger, "Ctrl + Q");
}

TEST_F(MainWindow, EditingAScheduledMacroUpdatesItsSchedulerEntry) {
    ASSERT_TRUE(SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    test::FakeScheduler scheduler;
    scheduler.answer = test::Answer(VT_I4, 7);
    {
        test::RegisteredScheduler registered(scheduler);
        ASSERT_TRUE(registered.Registered());
        MacroRow row = KeystrokeRow("Ctrl + F5", "Nightly", {MacroEvent(EventMsg{kKeyDown, 'Q'})});
        // The macro comes from the file already tied to entry 7, so the window has to update that
        // entry and must not make another.
        row.record.scheduleId = 7;
        const std::string file = WriteMacros("scheduled.tsy", {std::move(row)});
        Open(file);
        Select(0);
        test::ModalScript script;
        EditDescription(script, "Every night");
        script.Run([&] { Command(IDC_EDIT); });
        window_.reset();
        // Exactly two calls: no second entry is made with call 2, and closing the window adds
        // none. Call 3 carries the entry's number, 7, together with the new description.
        ASSERT_EQ(scheduler.calls.size(), 2u);
        EXPECT_EQ(scheduler.calls[0].id, 5);
        EXPECT_EQ(scheduler.calls[1].id, 3);
        EXPECT_EQ(scheduler.calls[1].arguments,
                  (std::vector<std::string>{
                      "text:" + ProgramPath(), "text:" + RunCommandTail("Ctrl + F5", file),
                      "flag:false", "number:7", "text:Every night", "flag:false"}));
    }
    ::CoUninitialize();
}

// The recording page's refusals: no kind of event chosen, and no hook library to record with.
// Either way the wizard stays in view with nothing recorded.
TEST_F(MainWindow, RecordingThatCannotStartSaysWhyAndKeepsTheWizardShown) {
    Open(WriteMacros("nohook.tsy", {}));
    // Collects both refusals in the order they came, so that the first is known to belong to the
    // missing choice and the second to the missing hook library.
    std::vector<std::string> said;
    const auto noteAndClose = [&](HWND box) {
        said.push_back(test::MessageBoxText(box));
        test::Press(box, IDOK);
    };
    test::ModalScript script;
    ToRecordingPage(script)
        .Then("Record a macro",
              [&](HWND sheet) {
                  const HWND page = CurrentPage(sheet);
                  ::CheckDlgButton(page, IDC_RECORD_KEYBOARD, BST_UNCHECKED);
                  ::CheckDlgButton(page, IDC_RECORD_MOUSE, BST_UNCHECKED);
                  test::Press(page, IDC_RECORD);
              })
        .Then("Error", noteAndClose)
        .Then("Record a macro",
              [](HWND sheet) {
                  // With a kind of event chosen, the recording gets as far as the hook. It fails
                  // there because this test has not copied the hook libraries into the program
                  // folder.
                  const HWND page = CurrentPage(sheet);
                  ::CheckDlgButton(page, IDC_RECORD_KEYBOARD, BST_CHECKED);
                  test::Press(page, IDC_RECORD);
              })
        .Then("Error", noteAndClose)
        .Then("Record a macro", [](HWND sheet) {
            // The Clear button is offered only when there is something to clear, so greyed it
            // means that nothing was recorded.
            EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(CurrentPage(sheet), IDC_RECORD_CLEAR)));
            PressSheet(sheet, PSBTN_CANCEL);
        });
    script.Run([&] { Command(IDC_ADD); });
    EXPECT_EQ(said, (std::vector<std::string>{
                        "Please check the types of events to record, keyboard and/or mouse.",
                        "Unable to set the hook."}));
    EXPECT_EQ(RowCount(), 0);
}

// Ctrl+Alt+Del during a recording: the hook library tells the window; the recording ends with
// the message and keeps what was recorded before.
TEST_F(MainWindow, AnInterruptedRecordingKeepsWhatWasRecorded) {
    fs::copy_file(TESSALY_QJN_PATH, folder_ + "qjn.dll");
    fs::copy_file(TESSALY_QKN_PATH, folder_ + "qkn.dll");
    Open(WriteMacros("interrupted.tsy", {}));
    std::string said;
    bool clearOffered = false;
    test::ModalScript script;
    ToRecordingPage(script)
        .Then("Record a macro",
              [&](HWND sheet) {
                  ::SendDlgItemMessageW(CurrentPage(sheet), IDC_RECORD, BM_CLICK, 0, 0);
                  test::PressKey('Q');
                  ::PostMessageW(window_->Handle(), WM_CANCELJOURNAL, 0, 0);
              })
        .Then("Vandrisko",
              [&](HWND box) {
                  said = test::MessageBoxText(box);
                  test::Press(box, IDOK);
              })
        .Then("Record a macro",
              [&](HWND sheet) {
                  // The same button as evidence of the opposite: Q was recorded before the
                  // interruption and is still there. The macro can then be finished as usual.
                  clearOffered =
                      ::IsWindowEnabled(::GetDlgItem(CurrentPage(sheet), IDC_RECORD_CLEAR)) != 0;
                  PressSheet(sheet, PSBTN_NEXT);
              })
        .Then("Enter a description", [](HWND sheet) { PressSheet(sheet, PSBTN_FINISH); });
    script.Run([&] { Command(IDC_ADD); });
    EXPECT_EQ(said, "Your macro recording was interrupted by either a <Ctrl>+<Esc>, "
                    "<Ctrl>+<Alt>+<Del>, or <Alt>+<Esc>.  Due to a limitation of Windows "
                    "Vandrisko is not able to record these keystrokes.  You recording will be "
                    "stopped.");
    EXPECT_TRUE(clearOffered);
    ASSERT_EQ(RowCount(), 1);
}

// Options > Change Skin: the command buttons keep their pictures on the skinned face, and the
// skin chosen is stored at once.
TEST_F(MainWindow, ChangeSkinStoresTheSkinChosen) {
    std::ofstream(folder_ + "skins.ini")
        << "[Skins]\nSkin0=plain\nSkin1=bright\n[bright]\nTextColor=255\n";
    Open(WriteMacros("Skins.tsy", {KeystrokeRow("Ctrl + F5", "Type the address")}));
    // The skins file was written before Open, so the window finds it in its program folder when it
    // starts.
    const HWND add = window_->Item(IDC_ADD);
    // The button types share a group of bits as one number, so they are masked out and compared as
    // a whole. An owner-drawn button paints itself, yet the next check wants its picture still
    // stored in it.
    EXPECT_EQ(::GetWindowLongW(add, GWL_STYLE) & BS_TYPEMASK, BS_OWNERDRAW);
    EXPECT_NE(::SendMessageW(add, BM_GETIMAGE, IMAGE_BITMAP, 0), 0);
    EXPECT_EQ(::GetMenuState(::GetMenu(window_->Handle()), ID_OPTIONS_SKIN, MF_BYCOMMAND) &
                  MF_GRAYED,
              0u);

    test::ModalScript script;
    script.Then("Change Skin", [](HWND dialog) {
        ::SendDlgItemMessageA(dialog, IDC_SKIN_LIST, LB_SELECTSTRING, static_cast<WPARAM>(-1),
                              reinterpret_cast<LPARAM>("bright"));
        test::Press(dialog, IDOK);
    });
    script.Run([&] { Command(ID_OPTIONS_SKIN); });
    EXPECT_TRUE(script.Finished());
    // Read through a second backend while the window is still open, so the skin must have been
    // stored by the dialog's OK and not when the window closes.
    RegistrySettingsBackend stored(kTestSettingsKey);
    ASSERT_TRUE(stored.OpenOrCreateKey());
    EXPECT_EQ(stored.ReadText("SkinName", TextEncoding::Ansi), "bright");
}

} // namespace
} // namespace tessaly
