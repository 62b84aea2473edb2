/*
 * Copies and compares macro records by the content they own, and converts between that content and
 * its type text. A copy gets its own content objects, and equality looks at their values, not
 * their addresses. A type text picks the content kind, which decides the one pointer that stays
 * set; in the other direction, the pointer that is set decides the text.
 */
#include "MacroRecord.h"

namespace tessaly {

namespace {

template <class T> std::unique_ptr<T> DeepCopy(const std::unique_ptr<T>& content) {
    return content ? std::make_unique<T>(*content) : nullptr;
}

// Both absent, or both present and equal.
template <class T> bool SameContent(const std::unique_ptr<T>& a, const std::unique_ptr<T>& b) {
    if (!a || !b) {
        return !a && !b;
    }
    return *a == *b;
}

} // namespace

// Members are listed by hand, so a new field must be added here and in operator==, or copies
// silently lose it.
CMacroRecord::CMacroRecord(const CMacroRecord& other)
    : events(DeepCopy(other.events)), programs(DeepCopy(other.programs)),
      menu(DeepCopy(other.menu)), trigger(other.trigger), secure(other.secure),
      scheduleId(other.scheduleId), triggerKind(other.triggerKind), text(other.text) {}

CMacroRecord& CMacroRecord::operator=(const CMacroRecord& other) {
    if (this != &other) {
        // The copy is complete before this record changes, so a failed allocation leaves it
        // intact; the move then uses the defaulted move assignment.
        CMacroRecord copy(other);
        *this = std::move(copy);
    }
    return *this;
}

void CMacroRecord::MakeContentFor(std::string_view typeText) {
    switch (ContentKindOfTypeText(typeText)) {
    case ContentKind::Programs:
        events.reset();
        menu.reset();
        // Content already of this kind keeps its entries; only a missing one is created, empty.
        if (!programs) {
            programs = std::make_unique<CProgramList>();
        }
        return;
    case ContentKind::Menu:
        events.reset();
        programs.reset();
        if (!menu) {
            menu = std::make_unique<CMacroMenu>();
        }
        return;
    case ContentKind::Events:
        programs.reset();
        menu.reset();
        if (!events) {
            events = std::make_unique<CMacroEvents>();
        }
        return;
    }
}

bool operator==(const CMacroRecord& a, const CMacroRecord& b) {
    return SameContent(a.events, b.events) && SameContent(a.programs, b.programs) &&
           SameContent(a.menu, b.menu) && a.trigger == b.trigger && a.secure == b.secure &&
           a.scheduleId == b.scheduleId && a.triggerKind == b.triggerKind && a.text == b.text;
}

ContentKind ContentKindOfTypeText(std::string_view typeText) {
    if (typeText == kTypeProgram) {
        return ContentKind::Programs;
    }
    if (typeText == kTypeMenu) {
        return ContentKind::Menu;
    }
    return ContentKind::Events;
}

std::string TypeTextOf(const CMacroRecord& record) {
    if (record.programs) {
        return std::string(kTypeProgram);
    }
    if (record.menu) {
        return std::string(kTypeMenu);
    }
    // A title of "Editor" gives "Editor Macro", which ContentKindOfTypeText maps back to Events; a
    // record without content gives plain "Macro".
    if (record.events && !record.events->programTitle.empty()) {
        return record.events->programTitle + " " + std::string(kTypeMacro);
    }
    return std::string(kTypeMacro);
}

std::string_view TriggerTypeText(int triggerKind) {
    switch (triggerKind) {
    case kTriggerHotKey:
        return "Hot Key";
    case kTriggerAlpha:
        return "Alpha-Macro";
    case kTriggerWindow:
        return "Wait for a window";
    default:
        return {};
    }
}

} // namespace tessaly
