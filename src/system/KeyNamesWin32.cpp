#include "KeyNamesWin32.h"

#include <windows.h>

#include <array>

namespace tessaly {

unsigned Win32KeyNames::VirtualKeyToScanCode(unsigned virtualKey) const {
    return ::MapVirtualKeyA(virtualKey, MAPVK_VK_TO_VSC);
}

unsigned Win32KeyNames::ScanCodeToVirtualKey(unsigned scanCode) const {
    return ::MapVirtualKeyA(scanCode, MAPVK_VSC_TO_VK);
}

std::string Win32KeyNames::ScanCodeName(unsigned scanCode) const {
    // Only the scan code in bits 16-23: without the extended bit a key that exists twice is named
    // after its keypad twin, which is the name the hot-key texts have always carried.
    std::array<char, 256> buffer{};
    const LONG keyParameter = static_cast<LONG>((scanCode & 0xFFu) << 16);
    const int length =
        ::GetKeyNameTextA(keyParameter, buffer.data(), static_cast<int>(buffer.size()));
    return length > 0 ? std::string(buffer.data(), static_cast<size_t>(length)) : std::string();
}

} // namespace tessaly
