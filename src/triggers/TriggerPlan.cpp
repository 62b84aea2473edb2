/*
 * Sorts the enabled macros by trigger kind into hot keys and typed sequences, without registering
 * anything itself.
 */
#include "TriggerPlan.h"

#include "HotKeys.h"

namespace tessaly {

TriggerPlan PlanTriggers(const MacroCollection& macros, std::string_view activationHotKey) {
    TriggerPlan plan;
    for (size_t index = 0; index < macros.Size(); ++index) {
        const MacroRow& row = macros.Row(index);
        if (!IsEnabledImage(row.image)) {
            continue;
        }
        if (row.record.triggerKind == kTriggerHotKey) {
            // Row indexes start at 0 and the program's own identifiers are negative, so the two
            // cannot collide.
            plan.hotKeys.push_back({static_cast<int>(index), row.TriggerText()});
        } else if (row.record.triggerKind == kTriggerAlpha) {
            plan.sequences.push_back({index, row.TriggerText()});
        }
    }
    // Added even when no macro is enabled.
    plan.hotKeys.push_back({kActivationHotKeyId, std::string(activationHotKey)});
    return plan;
}

} // namespace tessaly
