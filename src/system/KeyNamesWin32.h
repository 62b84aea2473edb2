// The key names and scan-code mapping of the running Windows keyboard layout.
#pragma once

#include "../language/KeyVocabulary.h"

namespace tessaly {

class Win32KeyNames final : public KeyNames {
  public:
    unsigned VirtualKeyToScanCode(unsigned virtualKey) const override;
    unsigned ScanCodeToVirtualKey(unsigned scanCode) const override;
    std::string ScanCodeName(unsigned scanCode) const override;
    char16_t CharacterOfByte(unsigned char byte) const override;
};

} // namespace tessaly
