/*
 * Runs the wizard's pages in a property sheet and converts between their values and a macro row.
 * AddMacro resets the pages, adds all of them and lets the user's choices pick the route;
 * EditMacro loads a row and adds only the pages its trigger and content need. On Finish both go
 * through TriggerOfChoice and WriteContent, while after a cancel no row is added or changed. The
 * mode and the type text steer the route and the kind of content written, so the mode is set
 * before the sheet opens, and for an edit the type text as well.
 */
#include "MacroWizardWin32.h"

#include "../resources/resource.h"
#include "../ui/SkinPropertySheetWin32.h"

namespace tessaly {

namespace {

constexpr wchar_t kCaption[] = L"Macro Wizard";

// The disabled state is a bit added to the base image, so a disabled secure macro gets
// kImageSecure | kImageDisabled and both facts can be read back from the row.
int RowImageFor(bool wasEnabled, int secure) {
    const int image = secure != 0 ? kImageSecure : kImageEnabled;
    return wasEnabled ? image : image | kImageDisabled;
}

} // namespace

CMacroWizard::CMacroWizard(WizardHost& host, const MacroCollection& macros,
                           const Settings& settings, const KeyVocabulary& vocabulary)
    : host_(host), macros_(macros), settings_(settings), vocabulary_(vocabulary),
      macroPage_(*this, host, settings) {}

// A result other than 0 is the dialog id of the page to jump to; 0 goes on to the next page in the
// sheet.
LRESULT CMacroWizard::GoToContentPage() {
    if (mode_ == kWizardEditing) {
        // An edited keystroke macro that activates something passes the activate page, which
        // follows in the sheet; the other types have a single content page there.
        return HasActivation() ? 0 : ContentPageOf(typeText_);
    }
    // The type text is asked first: a program list is recognised by it, whatever choice the create
    // page holds.
    if (ContentKindOfTypeText(typeText_) == ContentKind::Programs) {
        return IDD_CMDLIST_PAGE;
    }
    switch (createPage_.choice) {
    case IDC_TYPE_RECORD:
        return IDD_MACRO_PAGE;
    case IDC_TYPE_MENU:
        return IDD_CREATE_MENU_PAGE;
    default:
        return IDD_ACTIVATE_PAGE;
    }
}

LRESULT CMacroWizard::GoBackToTriggerValuePage() {
    return TriggerValuePageOf(triggerPage_.choice);
}

bool CMacroWizard::HasActivation() const {
    // Either one is enough. A delay, parameters or a folder alone do not count as an activation.
    return !activatePage_.program.empty() || !activatePage_.windowTitle.empty();
}

std::string CMacroWizard::TriggerOfChoice() const {
    switch (TriggerKindOfChoice(triggerPage_.choice)) {
    case kTriggerAlpha:
        return alphaPage_.keySequence;
    case kTriggerWindow:
        return windowPage_.windowTitle;
    // Any other kind is treated as a hot key, as in LoadForEdit and EditMacro, so the value comes
    // from the page it was loaded into.
    default:
        return hotKeyPage_.hotKeyText;
    }
}

// Every run for a new macro starts clean. The hot key page's program title is reset too: a macro
// with another trigger never shows that page, and would otherwise inherit the title an earlier
// run left there.
void CMacroWizard::ResetForNewMacro() {
    hotKeyPage_.hotKeyText.clear();
    hotKeyPage_.programTitle.clear();
    alphaPage_.keySequence.clear();
    windowPage_.windowTitle.clear();
    macroPage_.events.clear();
    macroPage_.macroText.clear();
    descPage_.description.clear();
    descPage_.secure = 0;
    activatePage_.delay = 0;
    activatePage_.windowTitle.clear();
    activatePage_.program.clear();
    activatePage_.parameters.clear();
    activatePage_.folder.clear();
    menuPage_.entries.clear();
    menuPage_.title.clear();
    programsPage_.entries.clear();

    createPage_.defaultMacroType = settings_.defaultMacroType;
    macroPage_.playback = DefaultPlaybackOptions(settings_);
    // Comes after the entries are cleared, so the page is filled from the empty menu.
    menuPage_.Refill();
}

CMacroEvents CMacroWizard::EventsFromPages() const {
    CMacroEvents content;
    content.events = macroPage_.events;
    // The cast assigns only the playback part of the content; the events copied just before stay
    // as they are.
    static_cast<PlaybackOptions&>(content) = macroPage_.playback;
    content.activateDelay = activatePage_.delay;
    content.activateProgram = activatePage_.program;
    content.activateParameters = activatePage_.parameters;
    content.activateFolder = activatePage_.folder;
    content.activateTitle = activatePage_.windowTitle;
    content.programTitle = hotKeyPage_.programTitle;
    return content;
}

void CMacroWizard::WriteContent(MacroRow& row) {
    CMacroRecord& record = row.record;
    // An edited record still holds its old content. Dropping all three first leaves exactly one
    // kind set afterwards, which AddContentPagesForEdit relies on to choose the pages.
    record.events.reset();
    record.programs.reset();
    record.menu.reset();
    switch (ContentKindOfTypeText(typeText_)) {
    case ContentKind::Programs:
        record.programs = std::make_unique<CProgramList>(CProgramList{programsPage_.entries});
        row.typeText = std::string(kTypeProgram);
        break;
    case ContentKind::Menu:
        record.menu = std::make_unique<CMacroMenu>(CMacroMenu{menuPage_.title, menuPage_.entries});
        // Emptied only after the record has its entries, because the page lives on after this run.
        menuPage_.entries.clear();
        row.typeText = std::string(kTypeMenu);
        break;
    case ContentKind::Events:
        record.events = std::make_unique<CMacroEvents>(EventsFromPages());
        record.text = macroPage_.macroText;
        // The type text is derived from the record, so the events must already be in place.
        row.typeText = TypeTextOf(record);
        break;
    }
    record.secure = descPage_.secure;
    row.description = descPage_.description;
}

std::optional<MacroRow> CMacroWizard::AddMacro(HWND owner, const std::string& today) {
    mode_ = kWizardCreating;
    ResetForNewMacro();
    CSkinPropertySheet sheet(kCaption, true);
    // The route is known only once the user has chosen, so every page is added. The sheet gets
    // references to members of the wizard, which outlive it.
    for (CPropertyPage* page : std::initializer_list<CPropertyPage*>{
             &createPage_, &triggerPage_, &menuPage_, &alphaPage_, &windowPage_, &hotKeyPage_,
             &activatePage_, &programsPage_, &macroPage_, &descPage_}) {
        sheet.AddPage(*page);
    }
    std::optional<MacroRow> added;
    if (sheet.DoModal(owner) == IDOK) {
        MacroRow row;
        // Only a new macro gets its trigger kind here; EditMacro leaves the row's kind alone.
        row.record.triggerKind = TriggerKindOfChoice(triggerPage_.choice);
        row.record.trigger = TriggerOfChoice();
        WriteContent(row);
        row.date = today;
        row.image = RowImageFor(true, descPage_.secure);
        added = std::move(row);
    }
    // The page outlives the run, so the events would otherwise stay in it until the next one. On
    // Finish the row already has its own copy.
    macroPage_.events.clear();
    return added;
}

void CMacroWizard::LoadForEdit(const MacroRow& row) {
    const CMacroRecord& record = row.record;
    // The secure flag is taken from the row's image, where RowImageFor put it.
    descPage_.secure = (row.image & kImageSecure) != 0 ? 1 : 0;
    triggerPage_.choice = record.triggerKind;
    switch (record.triggerKind) {
    case kTriggerAlpha:
        alphaPage_.keySequence = record.trigger;
        break;
    case kTriggerWindow:
        windowPage_.windowTitle = record.trigger;
        break;
    default:
        hotKeyPage_.hotKeyText = record.trigger;
        hotKeyPage_.startingHotKeyText = record.trigger;
        break;
    }
    // Emptied for every kind of macro. AddContentPagesForEdit fills the title and the macro text
    // again for a keystroke macro, so it has to run after this.
    hotKeyPage_.programTitle.clear();
    typeText_ = row.typeText;
    macroPage_.macroText.clear();
    descPage_.description = row.description;
}

void CMacroWizard::AddContentPagesForEdit(CPropertySheet& sheet, const CMacroRecord& record) {
    // The first content found decides: programs, then a menu, and otherwise a keystroke macro.
    if (record.programs) {
        programsPage_.entries = record.programs->entries;
        macroPage_.events.clear();
        sheet.AddPage(programsPage_);
        return;
    }
    if (record.menu) {
        menuPage_.entries = record.menu->entries;
        menuPage_.title = record.menu->title;
        sheet.AddPage(menuPage_);
        menuPage_.Refill();
        return;
    }
    // A record without any content is edited as an empty keystroke macro, so the pages get default
    // values instead of those of an earlier run.
    const CMacroEvents empty;
    const CMacroEvents& content = record.events ? *record.events : empty;
    macroPage_.events = content.events;
    hotKeyPage_.programTitle = content.programTitle;
    // Copies only the playback part of the content.
    macroPage_.playback = content;
    activatePage_.delay = content.activateDelay;
    activatePage_.program = content.activateProgram;
    activatePage_.parameters = content.activateParameters;
    activatePage_.folder = content.activateFolder;
    activatePage_.windowTitle = content.activateTitle;
    macroPage_.macroText = record.text;
    // The activate page comes directly after the trigger page, since GoToContentPage returns 0 to
    // reach it.
    sheet.AddPage(activatePage_);
    sheet.AddPage(macroPage_);
}

bool CMacroWizard::EditMacro(HWND owner, MacroRow& row, const std::string& today) {
    mode_ = kWizardEditing;
    LoadForEdit(row);
    CSkinPropertySheet sheet(kCaption, true);
    switch (row.record.triggerKind) {
    case kTriggerAlpha:
        sheet.AddPage(alphaPage_);
        break;
    case kTriggerWindow:
        sheet.AddPage(windowPage_);
        break;
    default:
        sheet.AddPage(hotKeyPage_);
        break;
    }
    AddContentPagesForEdit(sheet, row.record);
    sheet.AddPage(descPage_);
    const bool finished = sheet.DoModal(owner) == IDOK;
    if (finished) {
        row.record.trigger = TriggerOfChoice();
        // Read before the image is replaced below, so a disabled macro stays disabled even when
        // its secure flag changes.
        const bool wasEnabled = IsEnabledImage(row.image);
        WriteContent(row);
        row.date = today;
        row.image = RowImageFor(wasEnabled, descPage_.secure);
    }
    macroPage_.events.clear();
    return finished;
}

} // namespace tessaly
