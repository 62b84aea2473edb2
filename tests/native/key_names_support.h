// Keyboard layouts for tests: the US layout with one key named as another layout names it.
#pragma once

#include "language/KeyVocabulary.h"

#include <string>
#include <utility>

namespace tessaly::test {

class OneKeyRenamed : public KeyNames {
  public:
    OneKeyRenamed(unsigned scanCode, std::string name)
        : scanCode_(scanCode), name_(std::move(name)) {}

    unsigned VirtualKeyToScanCode(unsigned vk) const override {
        return UsKeyNames().VirtualKeyToScanCode(vk);
    }
    unsigned ScanCodeToVirtualKey(unsigned sc) const override {
        return UsKeyNames().ScanCodeToVirtualKey(sc);
    }
    std::string ScanCodeName(unsigned sc) const override {
        return sc == scanCode_ ? name_ : UsKeyNames().ScanCodeName(sc);
    }

  private:
    unsigned scanCode_;
    std::string name_;
};

} // namespace tessaly::test
