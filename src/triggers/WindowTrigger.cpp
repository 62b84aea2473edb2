/*
 * Picks the macro for the window in front: the watch notices a change of window, then the title
 * search returns the first matching row.
 */
#include "WindowTrigger.h"

namespace tessaly {

std::optional<size_t> WindowTriggerRow(const MacroCollection& macros, std::string_view title) {
    for (size_t index = 0; index < macros.Size(); ++index) {
        const MacroRow& row = macros.Row(index);
        if (IsEnabledImage(row.image) && row.record.triggerKind == kTriggerWindow &&
            title.find(row.record.trigger) != std::string_view::npos) {
            return index;
        }
    }
    return std::nullopt;
}

std::optional<size_t> WindowTriggerWatch::Tick(const MacroCollection& macros, uintptr_t window,
                                               const std::function<std::string()>& titleOf) {
    if (window == last_) {
        return std::nullopt;
    }
    // Remembered whether or not a macro matches, so a title that changes while its window stays in
    // front is not read again.
    last_ = window;
    return WindowTriggerRow(macros, titleOf());
}

} // namespace tessaly
