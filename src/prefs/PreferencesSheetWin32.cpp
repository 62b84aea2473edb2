/*
 * Runs the settings dialog over one shared PreferencesPages: Show fills it from the host, the
 * pages read their controls into it, and OK or Apply sends it through CommitPreferences. Only
 * accepted settings reach the host. A refusal shows the error, brings its page forward and keeps
 * the sheet open.
 */
#include "PreferencesSheetWin32.h"

#include "../system/MessageBoxWin32.h"
#include "../system/ProductText.h"
#include "../ui/ShowOnceWin32.h"

namespace tessaly {

CPreferencesSheet::CPreferencesSheet(PreferencesHost& host, const LanguageServices& services)
    : CSkinPropertySheet(L"Preferences", false), host_(host), programPage_(values_, services.keys),
      colorPage_(values_, services) {
    // The order must follow PreferencesPage, whose value Commit casts to a page index: Program is
    // 2, so it has to be added third.
    AddPage(typePage_);
    AddPage(recordingPage_);
    AddPage(programPage_);
    AddPage(colorPage_);
}

bool CPreferencesSheet::Show(HWND owner) {
    const Settings& settings = host_.CurrentSettings();
    values_ = PagesFrom(settings);
    programPage_.hotKeyTexts = {settings.activationHotKey, settings.enableDisableHotKey,
                                settings.macroStopHotKey};
    return DoModal(owner) == IDOK;
}

// OK and Apply reach the sheet before its pages: the values are checked here, once, and a
// refusal keeps the sheet from telling the pages at all.
bool CPreferencesSheet::OnCommand(int id, int /*code*/) {
    if (id != IDOK && id != kApplyButtonId) {
        return false;
    }
    return !Commit();
}

bool CPreferencesSheet::Commit() {
    typePage_.Read();
    recordingPage_.Read();
    programPage_.Read();
    colorPage_.Read();
    // The settings are fetched again, not kept from Show, since an earlier Apply may have changed
    // them.
    const PreferencesCommit commit =
        CommitPreferences(host_.CurrentSettings(), values_, host_.HotKeys());
    const std::string caption(kProgramName);
    for (const PreferencesNote& note : commit.notes) {
        ShowOnceMessage(Handle(), note.text, caption, note.name, host_.ProfilePath());
    }
    if (!commit.Accepted()) {
        ProgramMessageBox(Handle(), commit.error, MB_OK | MB_ICONERROR);
        PropSheet_SetCurSel(Handle(), nullptr, static_cast<int>(commit.errorPage));
        return false;
    }
    host_.ApplyPreferences(commit.after, Handle());
    return true;
}

} // namespace tessaly
