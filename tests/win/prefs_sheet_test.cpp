// The "Preferences" sheet over its real pages: OK and Apply check the values once and keep the
// sheet open on the page to correct; accepted values go to the host at once.
#include "../support/dialog_controls.h"
#include "../support/modal_script.h"
#include "prefs/PreferencesSheetWin32.h"
#include "resources/resource.h"
#include "system/KeyNamesWin32.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace tessaly {
namespace {

using test::MessageBoxText;
using test::ModalScript;
using test::Press;

// Stands in for the program behind the sheet. ApplyPreferences both replaces what CurrentSettings
// returns and logs a copy in applied, so the test can tell which values took effect and how many
// times they were handed over.
class FakePreferencesHost final : public PreferencesHost {
  public:
    const Settings& CurrentSettings() const override { return settings; }
    HotKeyScope HotKeys() const override { return {macros, false, vocabulary}; }
    std::string ProfilePath() const override { return profile; }
    void ApplyPreferences(Settings after, HWND /*shownOver*/) override {
        // The copy has to come before the move; the other way round, settings would receive a
        // moved-from value.
        settings = after;
        applied.push_back(std::move(after));
    }

    Win32KeyNames names;
    // Must stay below names, because members are initialised in order of declaration and the
    // vocabulary is built from names.
    KeyVocabulary vocabulary{names};
    MacroCollection macros;
    Settings settings;
    std::vector<Settings> applied;
    std::string profile =
        (std::filesystem::temp_directory_path() / "tessaly-prefs-sheet.ini").string();
};

// Apply takes the new password into use; the OK after it must not ask for the old one again.
TEST(PreferencesSheet, ARefusedOkKeepsTheSheetOnThePageAndApplyAndOkHandOverTheSettings) {
    FakePreferencesHost host;
    host.settings.emailServer = "mail.example.com";
    host.settings.macroStopHotKey = "Pause";
    const StandardMessageClassifier classifier;
    const LanguageServices services{host.vocabulary, classifier};
    CPreferencesSheet sheet(host, services);
    bool closedWithOk = false;
    ModalScript script;
    script
        .Then("Preferences",
              [](HWND window) {
                  PropSheet_SetCurSel(window, nullptr, 2);
                  const HWND page = PropSheet_GetCurrentPageHwnd(window);
                  ::SetDlgItemTextA(page, IDC_NEW_PASSWORD, "one");
                  ::SetDlgItemTextA(page, IDC_RETYPE_PASSWORD, "two");
                  // Leaves the password page before OK, so the refusal itself has to bring page 2
                  // back for the index check in the last step to pass.
                  PropSheet_SetCurSel(window, nullptr, 0);
                  Press(window, IDOK);
              })
        .Then("Tessaly",
              [](HWND box) {
                  EXPECT_EQ(MessageBoxText(box), "The passwords do not match.");
                  Press(box, IDOK);
              })
        .Then("Preferences", [&host](HWND window) {
            EXPECT_EQ(PropSheet_HwndToIndex(window, PropSheet_GetCurrentPageHwnd(window)), 2);
            EXPECT_TRUE(host.applied.empty());
            // Only the second field is corrected. Apply can then succeed only if the "one" typed
            // earlier survived the refusal.
            const HWND page = PropSheet_GetCurrentPageHwnd(window);
            ::SetDlgItemTextA(page, IDC_RETYPE_PASSWORD, "one");
            const HWND apply = ::GetDlgItem(window, kApplyButtonId);
            ASSERT_NE(apply, nullptr);
            // Checked separately because the command below goes straight to the sheet, which a
            // disabled button would not prevent.
            EXPECT_TRUE(::IsWindowEnabled(apply));
            ::SendMessageW(window, WM_COMMAND, MAKEWPARAM(kApplyButtonId, BN_CLICKED),
                           reinterpret_cast<LPARAM>(apply));
            ASSERT_EQ(host.applied.size(), 1u);
            EXPECT_EQ(host.applied[0].securePassword, "one");
            Press(window, IDOK);
        });
    script.Run([&] { closedWithOk = sheet.Show(nullptr); });
    EXPECT_TRUE(script.Finished());
    EXPECT_TRUE(closedWithOk);
    // One handover comes from Apply and one from the final OK; the refused OK added none.
    ASSERT_EQ(host.applied.size(), 2u);
    EXPECT_EQ(host.applied[1].securePassword, "one");
    EXPECT_EQ(host.applied[1].macroStopHotKey, "Pause");
}

} // namespace
} // namespace tessaly
