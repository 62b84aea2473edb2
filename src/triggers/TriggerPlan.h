// What hot-key mode arms for a collection of macros, decided as data: the window that arms it
// only carries the plan out.
#pragma once

#include "../store/MacroCollection.h"
#include "AlphaMatcher.h"

#include <string>
#include <string_view>
#include <vector>

namespace tessaly {

struct ArmedHotKey {
    int id; // the row index of a macro's hot key, or one of HotKeyId
    std::string text;

    friend bool operator==(const ArmedHotKey&, const ArmedHotKey&) = default;
};

struct TriggerPlan {
    // Every enabled hot-key macro's key under its row index, then the activation hot key.
    std::vector<ArmedHotKey> hotKeys;
    // The enabled Alpha-Macros' typed sequences, in list order.
    std::vector<AlphaMacroMatcher::Sequence> sequences;

    // Typed sequences need every key; without one, the keys are none of the program's business.
    bool NeedsKeyReports() const { return !sequences.empty(); }
};

// The plan for `macros` as they are now; the row indexes are renewed every time hot-key mode is
// entered, since rows change only while it is off.
TriggerPlan PlanTriggers(const MacroCollection& macros, std::string_view activationHotKey);

} // namespace tessaly
