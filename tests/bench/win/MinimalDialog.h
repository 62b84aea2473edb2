// What the start-up benchmark and its minimal dialog program agree on.
#pragma once

namespace tessaly {

inline constexpr char kMinimalDialogTitle[] = "Minimal Dialog";

} // namespace tessaly
