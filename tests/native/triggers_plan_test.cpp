// What hot-key mode arms for a collection: enabled macros only, each trigger by its kind, hot keys
// under their current row indexes.
#include "../support/macro_rows.h"
#include "triggers/HotKeys.h"
#include "triggers/TriggerPlan.h"

#include <gtest/gtest.h>

namespace tessaly {
namespace {

MacroRow WithTrigger(MacroRow row, int kind, int image = kImageEnabled) {
    row.record.triggerKind = kind;
    row.image = image;
    return row;
}

TEST(TriggerPlan, ArmsTheEnabledMacrosByTheirTriggersKinds) {
    MacroCollection macros;
    macros.Append(WithTrigger(test::KeystrokeRow("Ctrl + F5", "keys"), kTriggerHotKey));
    macros.Append(
        WithTrigger(test::KeystrokeRow("Ctrl + F6", "off"), kTriggerHotKey, kImageDisabled));
    macros.Append(WithTrigger(test::ProgramRow("qq", "typed"), kTriggerAlpha));
    macros.Append(WithTrigger(test::KeystrokeRow("Notepad", "window"), kTriggerWindow));
    macros.Append(
        WithTrigger(test::MenuRow("Ctrl + F7", "secure menu"), kTriggerHotKey, kImageSecure));
    macros.Append(
        WithTrigger(test::KeystrokeRow("zz", "secure off"), kTriggerAlpha, kImageSecureDisabled));
    macros.Append(WithTrigger(test::KeystrokeRow("xy", "typed too"), kTriggerAlpha));

    const TriggerPlan plan = PlanTriggers(macros, "Ctrl + Alt + T");
    EXPECT_EQ(plan.hotKeys,
              (std::vector<ArmedHotKey>{
                  {0, "Ctrl + F5"}, {4, "Ctrl + F7"}, {kActivationHotKeyId, "Ctrl + Alt + T"}}));
    EXPECT_EQ(plan.sequences, (std::vector<AlphaMacroMatcher::Sequence>{{2, "qq"}, {6, "xy"}}));
    EXPECT_TRUE(plan.NeedsKeyReports());
}

TEST(TriggerPlan, WithoutTypedSequencesNoKeyIsReported) {
    MacroCollection macros;
    macros.Append(WithTrigger(test::KeystrokeRow("qq", "off"), kTriggerAlpha, kImageDisabled));
    const TriggerPlan plan = PlanTriggers(macros, "");
    EXPECT_FALSE(plan.NeedsKeyReports());
    // The activation hot key is armed even when none is set: registering an empty text fails
    // harmlessly, as a taken key does.
    EXPECT_EQ(plan.hotKeys, (std::vector<ArmedHotKey>{{kActivationHotKeyId, ""}}));
}

} // namespace
} // namespace tessaly
