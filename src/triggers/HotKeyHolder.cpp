#include "HotKeyHolder.h"

#include <algorithm>
#include <optional>

namespace tessaly {

HotKeyHolder::HotKeyHolder(HotKeyPlatform& platform, const KeyVocabulary& vocabulary)
    : platform_(platform), vocabulary_(vocabulary) {}

HotKeyHolder::~HotKeyHolder() {
    while (!claims_.empty()) {
        Release(claims_.back().id);
    }
}

bool HotKeyHolder::Claimed(PlatformHotKey key) const {
    return std::ranges::any_of(claims_, [&](const Claim& claim) { return claim.key == key; });
}

void HotKeyHolder::Hold(int id, std::string_view text) {
    Release(id);
    const std::optional<PlatformHotKey> key = PlatformHotKeyOf(text, vocabulary_);
    if (!key || Claimed(*key)) {
        return;
    }
    claims_.push_back({id, std::string(text), *key, platform_.Register(id, *key), kRetries});
}

void HotKeyHolder::Release(int id) {
    const auto claim =
        std::ranges::find_if(claims_, [id](const Claim& each) { return each.id == id; });
    if (claim == claims_.end()) {
        return;
    }
    if (claim->held) {
        platform_.Unregister(id);
    }
    claims_.erase(claim);
}

std::vector<std::string> HotKeyHolder::Tick() {
    std::vector<std::string> givenUp;
    for (Claim& claim : claims_) {
        if (claim.held) {
            continue;
        }
        claim.held = platform_.Register(claim.id, claim.key);
        if (!claim.held && --claim.retriesLeft == 0) {
            givenUp.push_back(claim.text);
        }
    }
    std::erase_if(claims_,
                  [](const Claim& claim) { return !claim.held && claim.retriesLeft == 0; });
    return givenUp;
}

bool HotKeyHolder::Waiting() const {
    return std::ranges::any_of(claims_, [](const Claim& claim) { return !claim.held; });
}

bool HotKeyHolder::Holds(PlatformHotKey key) const {
    return std::ranges::any_of(claims_,
                               [&](const Claim& claim) { return claim.held && claim.key == key; });
}

} // namespace tessaly
