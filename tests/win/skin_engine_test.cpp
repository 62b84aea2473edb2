// The skin drawn over the program's real dialogs: the texture behind labels and group boxes,
// the push buttons' face and colours, repainting on a new skin, and the windows it must leave
// alone (message boxes) or let go (destroyed ones).
#include "../support/bounded_waits.h"
#include "../support/dialog_controls.h"
#include "../support/modal_script.h"
#include "../support/skin_pictures.h"
#include "resources/resource.h"
#include "skins/ChangeSkinDlgWin32.h"
#include "skins/SkinEngineWin32.h"
#include "ui/SkinDialogWin32.h"
#include "ui/SkinPropertySheetWin32.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tessaly {
namespace {

namespace fs = std::filesystem;
using test::Near;
using test::WindowPixels;

// Each skin's colours, all different, so a pixel tells which part of which skin it shows.
struct TestSkin {
    const char* name;
    COLORREF texture;
    COLORREF strip;
    COLORREF right;
    COLORREF text;
    COLORREF pressed;
    COLORREF disabled;
    COLORREF dash;
    COLORREF preview;
};
constexpr TestSkin kGreen{"green",          RGB(40, 160, 60), RGB(20, 60, 200),
                          RGB(200, 40, 40), RGB(255, 255, 0), RGB(0, 255, 255),
                          RGB(255, 0, 255), RGB(255, 128, 0), RGB(10, 200, 220)};
constexpr TestSkin kViolet{"violet",           RGB(150, 60, 190),  RGB(90, 90, 20),
                           RGB(30, 120, 120),  RGB(250, 250, 250), RGB(0, 255, 0),
                           RGB(128, 128, 255), RGB(255, 200, 0),   RGB(240, 100, 160)};
// The left picture: the texture with the strip's colour in the column a button's middle is made
// of (the second from the right).
constexpr int kLeftWidth = 16;
constexpr int kLeftHeight = 24;
constexpr int kRightWidth = 4;

std::string Decimal(COLORREF colour) {
    return std::to_string(static_cast<unsigned long>(colour));
}

// A program folder with "skins.ini": "green" and "violet" drawn from pictures in the folder,
// "amber" whose picture lies outside it (and so must not be read).
class SkinFolder {
  public:
    SkinFolder() {
        base_ = fs::temp_directory_path() /
                ("tessaly-skins-" + std::to_string(::GetCurrentProcessId()));
        folder_ = base_ / "program";
        fs::create_directories(folder_ / "skins");
    }
    ~SkinFolder() {
        std::error_code ignored;
        fs::remove_all(base_, ignored);
    }
    SkinFolder(const SkinFolder&) = delete;
    SkinFolder& operator=(const SkinFolder&) = delete;

    void WriteSkins() {
        std::ofstream ini(folder_ / "skins.ini");
        ini << "[Skins]\nSkin0=green\nSkin1=violet\nSkin2=amber\n";
        for (const TestSkin& skin : {kGreen, kViolet}) {
            WriteSkin(ini, skin);
        }
        test::WriteSolidBitmap(base_ / "outside.bmp", kLeftWidth, kLeftHeight, kGreen.texture);
        ini << "[amber]\nbtnleft=..\\outside.bmp\nTextColor=" << Decimal(RGB(255, 160, 0)) << "\n";
    }

    // The folder as the program names it: with its trailing separator.
    std::string Path() const { return folder_.string() + "\\"; }

  private:
    void WriteSkin(std::ofstream& ini, const TestSkin& skin) {
        const std::string stem = std::string("skins\\") + skin.name;
        test::WriteBitmapFile(
            folder_ / (stem + "-left.bmp"), kLeftWidth, kLeftHeight,
            [&skin](int x, int) { return x == kLeftWidth - 2 ? skin.strip : skin.texture; });
        test::WriteSolidBitmap(folder_ / (stem + "-right.bmp"), kRightWidth, kLeftHeight,
                               skin.right);
        test::WriteSolidBitmap(folder_ / (stem + "-preview.bmp"), 20, 20, skin.preview);
        ini << "[" << skin.name << "]\nbtnleft=" << stem << "-left.bmp\nbtnright=" << stem
            << "-right.bmp\nPreview=" << stem << "-preview.bmp\nTextColor=" << Decimal(skin.text)
            << "\nSelTextColor=" << Decimal(skin.pressed)
            << "\nDisabledTextColor=" << Decimal(skin.disabled)
            << "\nDashColor=" << Decimal(skin.dash) << "\n";
    }

    fs::path base_;
    fs::path folder_;
};

// The engine as the main window holds it: the filter of every dialog while it lives.
class Skinned : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_UPDOWN_CLASS};
        ::InitCommonControlsEx(&controls);
    }
    void TearDown() override {
        dialogs_.clear();
        SetDialogFilter(nullptr);
        engine_.reset();
    }

    CSkinEngine& Engine(bool withSkins = true) {
        if (withSkins) {
            folder_.WriteSkins();
        }
        engine_ = std::make_unique<CSkinEngine>(folder_.Path());
        SetDialogFilter(engine_.get());
        return *engine_;
    }

    // "Repeat" opened modeless and shown: a group box, labels, radio buttons, edits and a
    // default push button.
    HWND OpenDialog() {
        auto& dialog = dialogs_.emplace_back(std::make_unique<CSkinDialog>(IDD_REPEAT));
        EXPECT_TRUE(dialog->Create(nullptr));
        ::SetWindowPos(dialog->Handle(), HWND_TOP, 20 + 30 * static_cast<int>(dialogs_.size()), 20,
                       0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
        test::PumpMessages();
        return dialog->Handle();
    }

    // A point of the dialog given in dialog units.
    static POINT DialogPoint(HWND dialog, int x, int y) {
        RECT units{x, y, x, y};
        ::MapDialogRect(dialog, &units);
        return {units.left, units.top};
    }

    static HWND Label(HWND dialog, const char* text) {
        return ::FindWindowExA(dialog, nullptr, "Static", text);
    }

    SkinFolder folder_;
    std::unique_ptr<CSkinEngine> engine_;
    std::vector<std::unique_ptr<CSkinDialog>> dialogs_;
};

TEST_F(Skinned, TextureIsBehindLabelsAndGroupBoxesAndButtonsWearTheFace) {
    Engine();
    const HWND dialog = OpenDialog();
    ::EnableWindow(::GetDlgItem(dialog, IDC_REPEAT_HOURS), FALSE);
    const WindowPixels shot(dialog);

    const RECT label = shot.Area(Label(dialog, "time(s)"));
    EXPECT_GT(shot.Count(label, kGreen.texture), WindowPixels::Size(label) / 2);
    EXPECT_GT(shot.Count(label, kGreen.text, 0), 0) << "the label's text in the skin's colour";

    // Inside the group box, away from its controls.
    const POINT inside = DialogPoint(dialog, 170, 25);
    EXPECT_TRUE(Near(shot.At(inside.x, inside.y), kGreen.texture));
    // Edits keep the system's colours, a disabled one too.
    for (const auto& [id, colour] :
         {std::pair{IDC_REPEAT_COUNT, COLOR_WINDOW}, std::pair{IDC_REPEAT_HOURS, COLOR_BTNFACE}}) {
        const RECT edit = shot.Area(::GetDlgItem(dialog, id));
        EXPECT_TRUE(Near(shot.At((edit.left + edit.right) / 2, (edit.top + edit.bottom) / 2),
                         ::GetSysColor(colour)))
            << id;
    }

    // OK: the left picture, the strip stretched, the right picture; its caption in the text
    // colour. It is still the dialog's default button.
    const HWND ok = ::GetDlgItem(dialog, IDOK);
    EXPECT_EQ(::GetWindowLongW(ok, GWL_STYLE) & BS_TYPEMASK, BS_OWNERDRAW);
    EXPECT_EQ(LOWORD(::SendMessageW(dialog, DM_GETDEFID, 0, 0)), IDOK);
    const RECT button = shot.Area(ok);
    const int top = button.top + 1;
    EXPECT_TRUE(Near(shot.At(button.left + 2, top), kGreen.texture));
    EXPECT_TRUE(Near(shot.At(button.left + kLeftWidth + 4, top), kGreen.strip));
    EXPECT_TRUE(Near(shot.At((button.left + button.right) / 2, top), kGreen.strip));
    EXPECT_TRUE(Near(shot.At(button.right - 2, top), kGreen.right));
    EXPECT_GT(shot.Count(button, kGreen.text, 0), 0);

    // The default moves to Cancel as the dialog moves it, and both buttons stay skinned.
    ::SendMessageW(dialog, DM_SETDEFID, IDCANCEL, 0);
    EXPECT_EQ(LOWORD(::SendMessageW(dialog, DM_GETDEFID, 0, 0)), IDCANCEL);
    for (const int id : {IDOK, IDCANCEL}) {
        const HWND control = ::GetDlgItem(dialog, id);
        EXPECT_EQ(::GetWindowLongW(control, GWL_STYLE) & BS_TYPEMASK, BS_OWNERDRAW) << id;
        EXPECT_EQ((::SendMessageW(control, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) != 0,
                  id == IDCANCEL)
            << id;
    }
}

// Each state of a button shows its caption in its own colour, and no other state's.
TEST_F(Skinned, ButtonCaptionTakesTheColourOfItsState) {
    Engine();
    struct Case {
        const char* state;
        void (*enter)(HWND button);
        COLORREF shown;
    };
    const Case cases[] = {
        {"normal", [](HWND) {}, kGreen.text},
        {"pressed", [](HWND button) { ::SendMessageW(button, BM_SETSTATE, TRUE, 0); },
         kGreen.pressed},
        {"disabled", [](HWND button) { ::EnableWindow(button, FALSE); }, kGreen.disabled},
        {"focused", [](HWND button) { ::SetFocus(button); }, kGreen.dash},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.state);
        const HWND dialog = OpenDialog();
        const HWND cancel = ::GetDlgItem(dialog, IDCANCEL);
        test.enter(cancel);
        ::RedrawWindow(cancel, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        const WindowPixels shot(dialog);
        const RECT button = shot.Area(cancel);
        EXPECT_GT(shot.Count(button, test.shown, 0), 0);
        for (const COLORREF other : {kGreen.text, kGreen.pressed, kGreen.disabled}) {
            if (other != test.shown && !(test.shown == kGreen.dash && other == kGreen.text)) {
                EXPECT_EQ(shot.Count(button, other, 0), 0);
            }
        }
        ::DestroyWindow(dialog);
    }
}

TEST_F(Skinned, AnotherSkinRepaintsTheOpenWindowsAtOnce) {
    CSkinEngine& engine = Engine();
    const HWND first = OpenDialog();
    const HWND second = OpenDialog();
    const POINT inside = DialogPoint(first, 170, 25);
    ASSERT_TRUE(Near(WindowPixels(first).At(inside.x, inside.y), kGreen.texture));

    engine.ApplySkin("violet");
    for (const HWND dialog : {first, second}) {
        // Read back without handling a message: the new skin is on screen already.
        const WindowPixels shot(dialog);
        EXPECT_TRUE(Near(shot.At(inside.x, inside.y), kViolet.texture));
        const RECT button = shot.Area(::GetDlgItem(dialog, IDOK));
        EXPECT_TRUE(Near(shot.At(button.right - 2, button.top + 1), kViolet.right));
        EXPECT_GT(shot.Count(button, kViolet.text, 0), 0);
        const RECT label = shot.Area(Label(dialog, "time(s)"));
        EXPECT_GT(shot.Count(label, kViolet.text, 0), 0);
    }
}

// A minimised window has no size to build a background for; the skin chosen meanwhile is there
// when it comes back.
TEST_F(Skinned, AWindowMinimisedWhileTheSkinChangesComesBackInTheNewSkin) {
    CSkinEngine& engine = Engine();
    const HWND dialog = OpenDialog();
    const POINT inside = DialogPoint(dialog, 170, 25);
    ::ShowWindow(dialog, SW_MINIMIZE);
    engine.ApplySkin("violet");
    ::ShowWindow(dialog, SW_RESTORE);
    ::UpdateWindow(dialog);
    EXPECT_TRUE(Near(WindowPixels(dialog).At(inside.x, inside.y), kViolet.texture));
}

// No "skins.ini", or a skin whose picture would come from outside the program's folder: no
// texture, the system's face on the buttons, and the text colours of the skin or the defaults.
TEST_F(Skinned, WithoutPicturesTheSystemLookStaysWithTheSkinsColours) {
    struct Case {
        const char* what;
        bool writeSkins;
        const char* skin;
        COLORREF text;
    };
    for (const Case& test : {Case{"no skins.ini", false, "", RGB(0, 0, 255)},
                             Case{"picture outside the folder", true, "amber", RGB(255, 160, 0)}}) {
        SCOPED_TRACE(test.what);
        CSkinEngine& engine = Engine(test.writeSkins);
        engine.ApplySkin(test.skin);
        const HWND dialog = OpenDialog();
        const WindowPixels shot(dialog);
        const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
        const POINT inside = DialogPoint(dialog, 170, 25);
        EXPECT_TRUE(Near(shot.At(inside.x, inside.y), face, 0));
        const RECT label = shot.Area(Label(dialog, "time(s)"));
        EXPECT_GT(shot.Count(label, test.text, 0), 0);
        const RECT button = shot.Area(::GetDlgItem(dialog, IDCANCEL));
        EXPECT_GT(shot.Count(button, face, 0), WindowPixels::Size(button) / 2);
        EXPECT_GT(shot.Count(button, test.text, 0), 0) << "a face with its caption";
        EXPECT_EQ(shot.Count(button, kGreen.texture), 0);
        TearDown();
    }
}

TEST_F(Skinned, MessageBoxesKeepTheSystemsButtons) {
    Engine();
    CSkinDialog dialog(IDD_REPEAT);
    std::vector<std::string> captions;
    std::vector<LONG> types;
    test::ModalScript script;
    script
        .Then("Repeat",
              [](HWND repeat) { ::MessageBoxA(repeat, "Plain?", "Skin Check", MB_OKCANCEL); })
        .Then("Skin Check",
              [&](HWND box) {
                  for (HWND child = ::GetWindow(box, GW_CHILD); child != nullptr;
                       child = ::GetWindow(child, GW_HWNDNEXT)) {
                      char className[16] = {};
                      ::GetClassNameA(child, className, sizeof className);
                      if (std::string(className) == "Button") {
                          captions.push_back(test::ItemText(box, ::GetDlgCtrlID(child)));
                          types.push_back(::GetWindowLongW(child, GWL_STYLE) & BS_TYPEMASK);
                      }
                  }
                  test::Press(box, IDOK);
              })
        .Then("Repeat", [](HWND repeat) { test::Press(repeat, IDCANCEL); });
    script.Run([&] { dialog.DoModal(nullptr); });
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(captions, (std::vector<std::string>{"OK", "Cancel"}));
    for (const LONG type : types) {
        EXPECT_NE(type, BS_OWNERDRAW);
    }
}

TEST_F(Skinned, DestroyedWindowsLeaveTheSkin) {
    CSkinEngine& engine = Engine();
    const HWND first = OpenDialog();
    OpenDialog();
    EXPECT_EQ(engine.SkinnedWindowCount(), 2u);
    ::DestroyWindow(first);
    EXPECT_EQ(engine.SkinnedWindowCount(), 1u);
    dialogs_.clear();
    EXPECT_EQ(engine.SkinnedWindowCount(), 0u);
    // Nothing is left to repaint, and nothing breaks trying.
    engine.ApplySkin("violet");
    EXPECT_EQ(engine.SkinnedWindowCount(), 0u);
}

// Unchecking a skinned button repaints its window later, from the queue: messages waiting for
// the window stay where they are.
TEST_F(Skinned, UncheckingAButtonHandlesNoPendingMessage) {
    Engine();
    const HWND dialog = OpenDialog();
    ::UpdateWindow(dialog);
    constexpr UINT kWaiting = WM_APP + 7;
    ::PostMessageW(dialog, kWaiting, 0, 0);
    ::SendMessageW(::GetDlgItem(dialog, IDOK), BM_SETCHECK, BST_UNCHECKED, 0);
    MSG message{};
    EXPECT_TRUE(::PeekMessageW(&message, dialog, kWaiting, kWaiting, PM_NOREMOVE));
    EXPECT_TRUE(::GetUpdateRect(dialog, nullptr, FALSE)) << "the window is to be repainted";
}

// A sheet is drawn as a dialog is: its own buttons, made before the skin sees the sheet, wear
// the face once they first paint, and its pages show the texture.
TEST_F(Skinned, SheetsAndTheirPagesAreSkinnedToo) {
    Engine();
    CSkinPropertyPage page(IDD_DESC_PAGE);
    CSkinPropertySheet sheet(L"Skin Sheet", false);
    sheet.AddPage(page);
    LONG okType = 0;
    int defaultId = 0;
    int labelTexture = 0;
    int labelSize = 0;
    COLORREF besideButtons = 0;
    test::ModalScript script;
    script.Then("Skin Sheet", [&](HWND shown) {
        const HWND ok = ::GetDlgItem(shown, IDOK);
        okType = ::GetWindowLongW(ok, GWL_STYLE) & BS_TYPEMASK;
        defaultId = LOWORD(::SendMessageW(shown, DM_GETDEFID, 0, 0));
        const WindowPixels sheetShot(shown);
        const RECT button = sheetShot.Area(ok);
        besideButtons = sheetShot.At(8, (button.top + button.bottom) / 2);
        const WindowPixels pageShot(page.Handle());
        const RECT label = pageShot.Area(Label(page.Handle(), "Describe what this macro does:"));
        labelTexture = pageShot.Count(label, kGreen.texture);
        labelSize = WindowPixels::Size(label);
        test::Press(shown, IDCANCEL);
    });
    script.Run([&] { sheet.DoModal(nullptr); });
    EXPECT_EQ(okType, BS_OWNERDRAW);
    EXPECT_EQ(defaultId, IDOK);
    EXPECT_TRUE(Near(besideButtons, kGreen.texture));
    EXPECT_GT(labelTexture, labelSize / 2);
    EXPECT_EQ(engine_->SkinnedWindowCount(), 0u) << "the sheet and its page are gone";
}

class ChangeSkin : public Skinned {
  protected:
    static std::vector<std::string> Entries(HWND dialog) {
        std::vector<std::string> entries;
        const HWND list = ::GetDlgItem(dialog, IDC_SKIN_LIST);
        const auto count = ::SendMessageA(list, LB_GETCOUNT, 0, 0);
        for (LRESULT index = 0; index < count; ++index) {
            char text[64] = {};
            ::SendMessageA(list, LB_GETTEXT, index, reinterpret_cast<LPARAM>(text));
            entries.emplace_back(text);
        }
        return entries;
    }
    static std::string Selected(HWND dialog) {
        const HWND list = ::GetDlgItem(dialog, IDC_SKIN_LIST);
        char text[64] = {};
        ::SendMessageA(list, LB_GETTEXT, ::SendMessageA(list, LB_GETCURSEL, 0, 0),
                       reinterpret_cast<LPARAM>(text));
        return text;
    }
    static void Choose(HWND dialog, const char* name) {
        const HWND list = ::GetDlgItem(dialog, IDC_SKIN_LIST);
        ::SendMessageA(list, LB_SELECTSTRING, static_cast<WPARAM>(-1),
                       reinterpret_cast<LPARAM>(name));
        ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDC_SKIN_LIST, LBN_SELCHANGE),
                       reinterpret_cast<LPARAM>(list));
    }
    static COLORREF PreviewCentre(HWND dialog) {
        const WindowPixels shot(dialog);
        const RECT preview = shot.Area(::GetDlgItem(dialog, IDC_SKIN_PREVIEW));
        return shot.At((preview.left + preview.right) / 2, (preview.top + preview.bottom) / 2);
    }
};

TEST_F(ChangeSkin, ListsTheSkinsSortedWithTheCurrentOneAndItsPreview) {
    const CSkinEngine& engine = Engine();
    struct Case {
        const char* current;
        const char* selected;
        COLORREF preview;
    };
    // "amber" has no preview: the dialog's texture shows through the picture.
    for (const Case& test : {Case{"violet", "violet", kViolet.preview},
                             Case{"no such skin", "amber", kGreen.texture}}) {
        SCOPED_TRACE(test.current);
        CChangeSkinDlg dialog(engine, test.current);
        std::vector<std::string> entries;
        std::string selected;
        COLORREF preview = 0;
        COLORREF previewAfterChoice = 0;
        test::ModalScript script;
        script.Then("Change Skin", [&](HWND shown) {
            entries = Entries(shown);
            selected = Selected(shown);
            preview = PreviewCentre(shown);
            Choose(shown, "green");
            previewAfterChoice = PreviewCentre(shown);
            test::Press(shown, IDCANCEL);
        });
        script.Run([&] { EXPECT_EQ(dialog.DoModal(nullptr), IDCANCEL); });
        EXPECT_EQ(entries, (std::vector<std::string>{"amber", "green", "violet"}));
        EXPECT_EQ(selected, test.selected);
        EXPECT_TRUE(Near(preview, test.preview));
        EXPECT_TRUE(Near(previewAfterChoice, kGreen.preview));
        EXPECT_EQ(dialog.Chosen(), "") << "Cancel chooses nothing";
    }
}

TEST_F(ChangeSkin, OkGivesTheSkinChosen) {
    const CSkinEngine& engine = Engine();
    CChangeSkinDlg dialog(engine, "green");
    test::ModalScript script;
    script.Then("Change Skin", [](HWND shown) {
        Choose(shown, "violet");
        test::Press(shown, IDOK);
    });
    script.Run([&] { EXPECT_EQ(dialog.DoModal(nullptr), IDOK); });
    EXPECT_EQ(dialog.Chosen(), "violet");
}

} // namespace
} // namespace tessaly
