// The commands playback performs itself, between the input events.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace tessaly::qjn {

// Waits the given milliseconds; false when playback was stopped meanwhile.
using Wait = std::function<bool(uint32_t milliseconds)>;

// Performs the command of kind `message` with its payload (`paramL`/`paramH` for Delay and
// MouseClick). False when playback was stopped during the command. Commands the program performs
// or that preparation already expanded do nothing here.
bool PerformCommand(uint32_t message, int32_t paramL, int32_t paramH, std::string_view payload,
                    const Wait& wait);

} // namespace tessaly::qjn
