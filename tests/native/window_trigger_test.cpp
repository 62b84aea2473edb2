// Which macro a window coming to the front starts, and how often.
#include "../support/macro_rows.h"
#include "triggers/WindowTrigger.h"

#include <gtest/gtest.h>

namespace tessaly {
namespace {

// Checks how the title of the window in front is matched to a window-triggered macro, and that
// staying in front does not start the macro again. WindowTriggerRow is a plain lookup over the
// collection, while WindowTriggerWatch keeps state between ticks. Expected results are row
// indexes, so they depend on the append order of the shared collection.
MacroRow WindowRow(std::string text, std::string description, int image = kImageEnabled) {
    MacroRow row = test::KeystrokeRow(std::move(text), std::move(description));
    row.record.triggerKind = kTriggerWindow;
    row.image = image;
    return row;
}

// Row 0 has the same text as row 2 but no window trigger, so a Notepad title must give 2, not 0.
MacroCollection Macros() {
    MacroCollection macros;
    macros.Append(test::KeystrokeRow("Notepad", "a hot key, not a window trigger"));
    macros.Append(WindowRow("Calculator", "disabled", kImageDisabled));
    macros.Append(WindowRow("Notepad", "first"));
    macros.Append(WindowRow("Untitled", "second"));
    macros.Append(WindowRow("Calculator", "secure", kImageSecure));
    return macros;
}

TEST(WindowTrigger, TheEarliestEnabledRowWhoseTextIsInTheTitle) {
    const MacroCollection macros = Macros();
    const struct {
        const char* title;
        std::optional<size_t> row;
    } cases[] = {
        {"Untitled - Notepad", 2u}, // both texts occur: the earlier row
        {"Untitled - Paint", 3u},
        {"Calculator", 4u},                   // the disabled one is passed over
        {"untitled - notepad", std::nullopt}, // case-sensitive
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(WindowTriggerRow(macros, c.title), c.row);
    }
}

TEST(WindowTrigger, AWindowStartsItsMacroOnceUntilAnotherComesToTheFront) {
    const MacroCollection macros = Macros();
    WindowTriggerWatch watch;
    int titleReads = 0;
    const auto tick = [&](uintptr_t window, std::string title) {
        // The title is passed as a callable, so the counter shows whether a tick asked for it.
        return watch.Tick(macros, window, [&] {
            ++titleReads;
            return title;
        });
    };
    EXPECT_EQ(tick(7, "Untitled - Notepad"), 2u);
    EXPECT_EQ(tick(7, "Untitled - Notepad"), std::nullopt);
    EXPECT_EQ(titleReads, 1) << "the title of a window still in front is not read again";
    // Window 8 matches no row but still replaces 7 as the window in front, so 7 starts row 2 again
    // on its return.
    EXPECT_EQ(tick(8, "Mail"), std::nullopt);
    EXPECT_EQ(tick(7, "Untitled - Notepad"), 2u);
}

} // namespace
} // namespace tessaly
