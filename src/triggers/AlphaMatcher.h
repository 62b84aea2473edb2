// The Alpha-Macro matcher: what the user typed, rendered, against each sequence, rendered.
#pragma once

#include "../language/EventRecord.h"
#include "../language/MacroText.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace tessaly {

class AlphaMacroMatcher {
  public:
    static constexpr size_t kRingSize = 32;

    struct Sequence {
        size_t row;          // row index in the macro list
        std::string trigger; // the typed sequence as the user wrote it

        friend bool operator==(const Sequence&, const Sequence&) = default;
    };

    explicit AlphaMacroMatcher(const LanguageServices& services);

    // The enabled Alpha-Macro rows in list order. Each sequence is compiled and rendered once
    // here, not at every key report.
    void SetSequences(const std::vector<Sequence>& sequences);

    // Records a key report (a press, or a release) and returns the first matching sequence.
    std::optional<Sequence> KeyReport(unsigned virtualKey, bool release);

    // Forgets every key typed so far.
    void ClearRing();

    // What the ring renders to now (oldest key first).
    std::string RenderedRing() const;

  private:
    struct Prepared {
        Sequence sequence;
        std::string rendered;
    };
    LanguageServices services_;
    std::vector<Prepared> prepared_;
    std::array<EventMsg, kRingSize> ring_{};
    size_t oldest_ = 0;
};

} // namespace tessaly
