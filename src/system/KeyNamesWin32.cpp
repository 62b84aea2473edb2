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

char16_t Win32KeyNames::CharacterOfByte(unsigned char byte) const {
    // A lead byte of a double-byte code page is no character by itself.
    const char text = static_cast<char>(byte);
    wchar_t character = 0;
    return ::MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, &text, 1, &character, 1) == 1
               ? static_cast<char16_t>(character)
               : 0;
}

} // namespace tessaly
