// The window trigger: a macro starts when a window whose title holds its text comes to the front.
#pragma once

#include "../store/MacroCollection.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tessaly {

// The first enabled window-trigger macro whose text is part of `title` (case-sensitive).
std::optional<size_t> WindowTriggerRow(const MacroCollection& macros, std::string_view title);

// Watches the window in front from tick to tick: a window starts its macro once when it comes to
// the front, and again only after another window was in front.
class WindowTriggerWatch {
  public:
    // The row to start at this tick, with `window` (any identifier of the window in front) whose
    // title `titleOf` reads; asked only when another window came to the front.
    std::optional<size_t> Tick(const MacroCollection& macros, uintptr_t window,
                               const std::function<std::string()>& titleOf);

  private:
    uintptr_t last_ = 0;
};

} // namespace tessaly
