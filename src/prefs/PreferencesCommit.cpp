/*
 * Carries settings to the Preferences pages and back. PagesFrom fills the page values from the
 * settings, and CommitPreferences checks the edited values and builds the settings that would
 * replace the old ones. The result holds either those settings, with notes for the user, or an
 * error and the page it belongs to. All checks that can refuse come before the first change to the
 * copied settings, so a refused commit still carries the old ones in `after`.
 */
#include "PreferencesCommit.h"

namespace tessaly {
namespace {

constexpr char kDefaultStopKey[] = "Pause";

// Takes the commit over by value and returns it with the error set. Notes gathered before the
// refusal stay in it.
PreferencesCommit Refuse(PreferencesCommit commit, std::string error, PreferencesPage page) {
    commit.error = std::move(error);
    commit.errorPage = page;
    return commit;
}

// A key the macros do not use, as its text; the message naming the macro that uses it otherwise.
struct KeyChoice {
    // Filled in even when the key is taken. An empty `taken` is what marks the key as accepted.
    std::string text;
    std::string taken;
};

// Only a key held by a macro is turned down. With "stop key" as `what`, F9 as the key and a holder
// described as Sign, the message begins: The stop key F9 is already used by the macro "Sign".
KeyChoice ChooseKey(const HotKey& key, std::string_view what, const HotKeyScope& scope) {
    const HotKeyVerdict verdict = CheckHotKey(key, true, scope);
    if (verdict.Free() || !verdict.holder) {
        return {verdict.text, {}};
    }
    const std::string& description = scope.macros.Row(*verdict.holder).description;
    return {verdict.text, "The " + std::string(what) + " " + verdict.text +
                              " is already used by the macro \"" + description +
                              "\".  Please choose another key."};
}

void CopyRecording(const RecordingPageValues& page, Settings& settings) {
    settings.recordKeyboard = page.recordKeyboard;
    settings.recordMouse = page.recordMouse;
    settings.showProgress = page.showProgress;
    // Speed 0 in the settings means the recorded speed, so the page's own `speed` counts only when
    // `recordedSpeed` is off. PagesFrom reverses this: a stored 0 turns `recordedSpeed` on, and a
    // stored 5 gives `speed` 5 with it off.
    settings.playbackSpeed = page.recordedSpeed ? 0 : page.speed;
    settings.repeatType = page.repeatType;
    settings.repeatCount = page.repeatCount;
    settings.repeatHours = page.repeatHours;
    settings.repeatMinutes = page.repeatMinutes;
    settings.repeatSeconds = page.repeatSeconds;
    settings.progressX = page.progressX;
    settings.progressY = page.progressY;
}

} // namespace

// Shared with the Colors page, which fills temporary settings through it for its sample. A colour
// field added here therefore reaches both the sample and the commit.
void CopyColors(const ColorsPageValues& page, Settings& settings) {
    settings.commentColor = page.commentColor;
    settings.specialKeyColor = page.specialKeyColor;
    settings.eventColor = page.eventColor;
    settings.textColor = page.textColor;
    settings.backColor = page.backColor;
    settings.commentBold = page.commentBold;
    settings.specialBold = page.specialBold;
    settings.eventBold = page.eventBold;
    settings.textBold = page.textBold;
}

PreferencesPages PagesFrom(const Settings& settings) {
    PreferencesPages pages;
    pages.defaultMacroType = settings.defaultMacroType;
    RecordingPageValues& recording = pages.recording;
    recording.recordKeyboard = settings.recordKeyboard;
    recording.recordMouse = settings.recordMouse;
    recording.showProgress = settings.showProgress;
    recording.recordedSpeed = settings.playbackSpeed == 0;
    recording.speed = settings.playbackSpeed;
    recording.repeatType = settings.repeatType;
    recording.repeatCount = settings.repeatCount;
    recording.repeatHours = settings.repeatHours;
    recording.repeatMinutes = settings.repeatMinutes;
    recording.repeatSeconds = settings.repeatSeconds;
    recording.progressX = settings.progressX;
    recording.progressY = settings.progressY;
    ProgramPageValues& program = pages.program;
    // Both new-password edits start with the password, so an untouched page keeps it.
    program.newPassword = settings.securePassword;
    program.retypedPassword = settings.securePassword;
    program.emailServer = settings.emailServer;
    program.emailUserId = settings.emailUserId;
    program.emailPwd = settings.emailPwd;
    // The values are matched by position, five colours and then four bold flags, so this order
    // must follow the declaration of ColorsPageValues. Two swapped entries of the same type would
    // still compile.
    pages.colors = {settings.commentColor, settings.specialKeyColor, settings.eventColor,
                    settings.textColor,    settings.backColor,       settings.commentBold,
                    settings.specialBold,  settings.eventBold,       settings.textBold};
    return pages;
}

PreferencesCommit CommitPreferences(const Settings& before, const PreferencesPages& pages,
                                    const HotKeyScope& scope) {
    PreferencesCommit commit;
    // Starting from a copy keeps every setting that the pages do not cover.
    commit.after = before;
    const ProgramPageValues& program = pages.program;
    // An old password with no new one is refused. With all three edits empty, this check and the
    // next one pass.
    if (program.newPassword.empty() && !program.oldPassword.empty()) {
        return Refuse(std::move(commit), "You must supply a password.", PreferencesPage::Program);
    }
    if (program.newPassword != program.retypedPassword) {
        return Refuse(std::move(commit), "The passwords do not match.", PreferencesPage::Program);
    }
    // The old password is compared only when the page reports a change and a password was stored
    // before. Setting a first password needs no old one.
    if (program.passwordChanged && program.oldPassword != before.securePassword &&
        !before.securePassword.empty()) {
        return Refuse(std::move(commit),
                      "The old password you typed is not the valid old password.",
                      PreferencesPage::Program);
    }
    // A missing server adds a note but does not stop the commit.
    if (program.emailServer.empty()) {
        commit.notes.push_back(
            {"NoEmailServer",
             "Please note that you did not provide an email server.  It is necessary to specify "
             "the email server if you create a macro to send an email."});
    }
    const RecordingPageValues& recording = pages.recording;
    // The three parts are tested together, so 0 hours, 0 minutes and 1 second is accepted. Other
    // repeat types may leave all three at 0.
    if (recording.repeatType == kRepeatForTime && recording.repeatHours == 0 &&
        recording.repeatMinutes == 0 && recording.repeatSeconds == 0) {
        return Refuse(std::move(commit),
                      "You have selected to repeat your macro for a certain length of time.  But "
                      "you did not specify how much time.",
                      PreferencesPage::Recording);
    }

    Settings& after = commit.after;
    // When the page supplies no hot keys, the three key settings keep their old texts from the
    // copy.
    if (program.hotKeys) {
        const KeyChoice stop = ChooseKey(program.hotKeys->stop, "stop key", scope);
        const KeyChoice enableDisable =
            ChooseKey(program.hotKeys->enableDisable, "enable/disable key", scope);
        // Both keys are checked before either is stored. If both are taken, the stop key's message
        // is the one returned.
        for (const KeyChoice* choice : {&stop, &enableDisable}) {
            if (!choice->taken.empty()) {
                return Refuse(std::move(commit), choice->taken, PreferencesPage::Program);
            }
        }
        after.activationHotKey = HotKeyText(program.hotKeys->activation, scope.vocabulary);
        // The stop key is never stored empty: an empty text becomes Pause. The enable/disable key
        // has no such default and may be empty.
        after.macroStopHotKey = stop.text.empty() ? kDefaultStopKey : stop.text;
        after.enableDisableHotKey = enableDisable.text;
    }
    if (recording.repeatType == kRepeatForever) {
        // The key this commit stores, which is the one that will stop the macro.
        commit.notes.push_back(
            {"StopForever", "You have selected to have your macros run forever.  When you are "
                            "ready to stop your macro hit the <" +
                                after.macroStopHotKey + "> key on your keyboard."});
    }
    // Nothing refuses from here on, so the remaining values are stored together.
    after.securePassword = program.newPassword;
    after.emailServer = program.emailServer;
    after.emailUserId = program.emailUserId;
    after.emailPwd = program.emailPwd;
    CopyRecording(recording, after);
    after.defaultMacroType = pages.defaultMacroType;
    CopyColors(pages.colors, after);
    return commit;
}

} // namespace tessaly
