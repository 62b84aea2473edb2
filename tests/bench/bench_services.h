// What the core's benchmarks compile and render with: the US-English key names, as tessaly-cli
// uses them off Windows.
#pragma once

#include "language/MacroText.h"

namespace tessaly::bench {

inline const LanguageServices& Services() {
    static const KeyVocabulary keys(UsKeyNames());
    static const StandardMessageClassifier classifier;
    static const LanguageServices services{keys, classifier};
    return services;
}

} // namespace tessaly::bench
