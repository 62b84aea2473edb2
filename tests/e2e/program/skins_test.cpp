// The program as a user sees it: drawn with the skin of its folder's "skins.ini" from the start,
// another skin chosen in "Change Skin" repainting the window at once and kept for the next start.
#include "../../support/bounded_waits.h"
#include "../../support/playback_target.h"
#include "../../support/program_processes.h"
#include "../../support/program_windows.h"
#include "../../support/registry_values.h"
#include "resources/resource.h"
#include "skins/SkinImageWin32.h"

namespace tessaly::e2e {
namespace {

// The colour on the screen at the right end of the main window's status line, where no text is:
// the skin's texture.
COLORREF StatusLineColour(HWND window) {
    RECT status{};
    ::GetWindowRect(::GetDlgItem(window, IDC_STATUS), &status);
    const HDC screen = ::GetDC(nullptr);
    const COLORREF colour = ::GetPixel(screen, status.right - 6, (status.top + status.bottom) / 2);
    ::ReleaseDC(nullptr, screen);
    return colour;
}

// The main window as the screen shows it, saved as a PNG picture beside the one the run command
// takes, so the skinned look can be seen after a test run.
void SaveScreenshot(HWND window, const std::string& path) {
    RECT bounds{};
    ::GetWindowRect(window, &bounds);
    const int width = bounds.right - bounds.left;
    const int height = bounds.bottom - bounds.top;
    const HDC screen = ::GetDC(nullptr);
    const HDC memory = ::CreateCompatibleDC(screen);
    const HBITMAP bitmap = ::CreateCompatibleBitmap(screen, width, height);
    const HGDIOBJ previous = ::SelectObject(memory, bitmap);
    ::BitBlt(memory, 0, 0, width, height, screen, bounds.left, bounds.top, SRCCOPY);
    ::SelectObject(memory, previous);
    ::DeleteDC(memory);
    ::ReleaseDC(nullptr, screen);
    {
        const GdiplusSession gdiplus;
        Gdiplus::Bitmap picture(bitmap, nullptr);
        // GDI+'s own PNG encoder.
        const CLSID png = {
            0x557cf406, 0x1a04, 0x11d3, {0x9a, 0x73, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
        const std::wstring name(path.begin(), path.end());
        EXPECT_EQ(picture.Save(name.c_str(), &png, nullptr), Gdiplus::Ok) << path;
    }
    ::DeleteObject(bitmap);
}

// The shipped "red" is warm, "slate" cool.
bool Warm(COLORREF colour) {
    return GetRValue(colour) > GetBValue(colour) + 10;
}

bool Cool(COLORREF colour) {
    return GetBValue(colour) > GetRValue(colour) + 10;
}

class Skins : public Playback {};

TEST_F(Skins, TheProgramStartsInItsSkinAndAChosenSkinRepaintsItAndStays) {
    WriteValue(kSettingsKey, "Playback Speed", NumberValue(5));
    WriteValue(kSettingsKey, "SkinName", TextValue(""));
    const std::string file = WriteMacros("skins.tsy", std::vector<MacroRow>{});
    const StartedProgram& program = Start(Quoted(file));
    ASSERT_TRUE(program.Settled());
    const HWND window = program.WaitForMainWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(BringToFront(window));
    EXPECT_TRUE(WaitUntil([&] { return Warm(StatusLineColour(window)); }))
        << std::hex << StatusLineColour(window);

    ::PostMessageA(window, WM_COMMAND, MAKEWPARAM(ID_OPTIONS_SKIN, 0), 0);
    const HWND dialog = WaitForDialog(program.Id(), "Change Skin");
    ASSERT_NE(dialog, nullptr);
    const HWND list = ::GetDlgItem(dialog, IDC_SKIN_LIST);
    ASSERT_GE(::SendMessageA(list, LB_SELECTSTRING, static_cast<WPARAM>(-1),
                             reinterpret_cast<LPARAM>("slate")),
              0);
    ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_SKIN_LIST, LBN_SELCHANGE),
                   reinterpret_cast<LPARAM>(list));
    Press(dialog, IDOK);
    ASSERT_TRUE(WaitUntil([&] { return !::IsWindow(dialog); }));
    EXPECT_TRUE(WaitUntil([&] { return Cool(StatusLineColour(window)); }))
        << std::hex << StatusLineColour(window);
    SaveScreenshot(window, TESSALY_SCREENSHOT_FOLDER "\\tessaly-main-window-slate.png");
    const std::optional<RegistryValue> stored = ReadValue(kSettingsKey, "SkinName");
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->Text(), "slate");
    EXPECT_TRUE(ExitsOnExitCommand(program, window));

    const StartedProgram& again = Start(Quoted(file));
    ASSERT_TRUE(again.Settled());
    const HWND second = again.WaitForMainWindow();
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(BringToFront(second));
    EXPECT_TRUE(WaitUntil([&] { return Cool(StatusLineColour(second)); }))
        << std::hex << StatusLineColour(second);
    EXPECT_TRUE(ExitsOnExitCommand(again, second));
}

} // namespace
} // namespace tessaly::e2e
