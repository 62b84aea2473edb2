// What a finished recording keeps.
#pragma once

#include "../language/EventRecord.h"
#include "../language/KeyVocabulary.h"

namespace tessaly {

// The stop key ends a recording, but the hook sees it pressed before the program does: its key
// events (and the presses of its modifiers) at the end of the recording are dropped, so the macro
// does not stop itself when it plays. Events of other kinds between them stay.
void DropStopKey(EventList& events, const HotKey& stopKey);

} // namespace tessaly
