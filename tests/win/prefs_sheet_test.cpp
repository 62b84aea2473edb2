// The "Preferences" sheet over its real pages: OK checks the values once and keeps the sheet open
// on the page to correct; accepted values come back as the settings after.
#include "modal_script_support.h"
#include "prefs/PreferencesSheetWin32.h"
#include "resources/resource.h"
#include "system/KeyNamesWin32.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace tessaly {
namespace {

using test::MessageBoxText;
using test::ModalScript;
using test::Press;

class FakePreferencesHost final : public PreferencesHost {
  public:
    const Settings& CurrentSettings() const override { return settings; }
    HotKeyScope HotKeys() const override { return {macros, false, vocabulary}; }
    std::string ProfilePath() const override { return profile; }

    Win32KeyNames names;
    KeyVocabulary vocabulary{names};
    MacroCollection macros;
    Settings settings;
    std::string profile =
        (std::filesystem::temp_directory_path() / "tessaly-prefs-sheet.ini").string();
};

TEST(PreferencesSheet, ARefusedOkKeepsTheSheetOnThePageAndAnAcceptedOneGivesTheSettings) {
    FakePreferencesHost host;
    host.settings.emailServer = "mail.example.com";
    host.settings.macroStopHotKey = "Pause";
    const StandardMessageClassifier classifier;
    const LanguageServices services{host.vocabulary, classifier};
    CPreferencesSheet sheet(host, services);
    std::optional<Settings> after;
    ModalScript script;
    script
        .Then("Preferences",
              [](HWND window) {
                  PropSheet_SetCurSel(window, nullptr, 2);
                  const HWND page = PropSheet_GetCurrentPageHwnd(window);
                  ::SetDlgItemTextA(page, IDC_NEW_PASSWORD, "one");
                  ::SetDlgItemTextA(page, IDC_RETYPE_PASSWORD, "two");
                  PropSheet_SetCurSel(window, nullptr, 0);
                  Press(window, IDOK);
              })
        .Then("Tessaly",
              [](HWND box) {
                  EXPECT_EQ(MessageBoxText(box), "The passwords do not match.");
                  Press(box, IDOK);
              })
        .Then("Preferences", [](HWND window) {
            EXPECT_EQ(PropSheet_HwndToIndex(window, PropSheet_GetCurrentPageHwnd(window)), 2);
            const HWND page = PropSheet_GetCurrentPageHwnd(window);
            ::SetDlgItemTextA(page, IDC_RETYPE_PASSWORD, "one");
            Press(window, IDOK);
        });
    script.Run([&] { after = sheet.Show(nullptr); });
    EXPECT_TRUE(script.Finished());
    ASSERT_TRUE(after.has_value());
    EXPECT_EQ(after->securePassword, "one");
    EXPECT_EQ(after->macroStopHotKey, "Pause");
}

} // namespace
} // namespace tessaly
