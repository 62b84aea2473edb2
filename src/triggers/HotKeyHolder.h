// The main window's global hot keys, held under their identifiers. A key the system refuses,
// because another program holds it for the moment, is asked for again for a while and then given
// up by name, so that the user hears of a key that will not start anything.
#pragma once

#include "../language/KeyVocabulary.h"
#include "HotKeys.h"

#include <string>
#include <string_view>
#include <vector>

namespace tessaly {

// What the window system does with the main window's hot keys.
class HotKeyPlatform {
  public:
    virtual ~HotKeyPlatform() = default;
    // False when the system refuses the key.
    virtual bool Register(int id, PlatformHotKey key) = 0;
    virtual void Unregister(int id) = 0;
};

class HotKeyHolder {
  public:
    // A refused key is asked for again on every retry tick, this far apart, this many times: a
    // program that holds a key for a moment (to see whether it is free) lets it go within
    // milliseconds, four asks a second arm it again before a user could press it, and one still
    // holding it after three seconds keeps it, so the user is told.
    static constexpr unsigned kRetryMilliseconds = 250;
    static constexpr int kRetries = 12;

    // Both must outlive the holder.
    HotKeyHolder(HotKeyPlatform& platform, const KeyVocabulary& vocabulary);
    ~HotKeyHolder();
    HotKeyHolder(const HotKeyHolder&) = delete;
    HotKeyHolder& operator=(const HotKeyHolder&) = delete;

    // The key `text` names under `id`, in place of what `id` held. A text that names no key
    // holds nothing. A key held or asked for under another id is left to that id: the system
    // takes a key once, and the dispatch chooses among the macros that share it; so ids that
    // share a key must be released together.
    void Hold(int id, std::string_view text);
    // Lets the key of `id` go, or stops asking for it.
    void Release(int id);

    // Asks again for every refused key; the texts of the keys given up at this tick, each once.
    std::vector<std::string> Tick();
    // Whether a refused key is still asked for: the retry ticks are needed.
    bool Waiting() const;
    // Whether the program holds exactly `key` now.
    bool Holds(PlatformHotKey key) const;

  private:
    struct Claim {
        int id;
        std::string text;
        PlatformHotKey key;
        bool held;
        int retriesLeft;
    };

    bool Claimed(PlatformHotKey key) const;

    HotKeyPlatform& platform_;
    const KeyVocabulary& vocabulary_;
    // In the order they were asked for, so that keys given up together are named in that order.
    std::vector<Claim> claims_;
};

} // namespace tessaly
