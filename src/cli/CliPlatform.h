// The two things tessaly-cli needs from the platform it runs on.
#pragma once

#include "language/KeyVocabulary.h"

namespace tessaly {

// The key-name service: the platform's own on Windows, the US-English table elsewhere.
const KeyNames& PlatformKeyNames();

// Macro text carries carriage returns as keys of their own, so standard input and output must
// pass bytes unchanged.
void UseBinaryStandardStreams();

} // namespace tessaly
