#include "KeyVocabulary.h"

#include <array>

namespace tessaly {

namespace {

// Scan codes of set 1 on a US-English keyboard, and the names Windows gives them without the
// extended bit: the numeric keypad's names stand for the navigation keys too.
struct ScanCodeEntry {
    unsigned scanCode;
    unsigned virtualKey; // what the scan code maps to
    std::string_view name;
};

constexpr ScanCodeEntry kScanCodes[] = {
    {0x01, 27, "Esc"},    {0x02, '1', "1"},           {0x03, '2', "2"},      {0x04, '3', "3"},
    {0x05, '4', "4"},     {0x06, '5', "5"},           {0x07, '6', "6"},      {0x08, '7', "7"},
    {0x09, '8', "8"},     {0x0A, '9', "9"},           {0x0B, '0', "0"},      {0x0C, 189, "-"},
    {0x0D, 187, "="},     {0x0E, 8, "Backspace"},     {0x0F, 9, "Tab"},      {0x10, 'Q', "Q"},
    {0x11, 'W', "W"},     {0x12, 'E', "E"},           {0x13, 'R', "R"},      {0x14, 'T', "T"},
    {0x15, 'Y', "Y"},     {0x16, 'U', "U"},           {0x17, 'I', "I"},      {0x18, 'O', "O"},
    {0x19, 'P', "P"},     {0x1A, 219, "["},           {0x1B, 221, "]"},      {0x1C, 13, "Enter"},
    {0x1D, 17, "Ctrl"},   {0x1E, 'A', "A"},           {0x1F, 'S', "S"},      {0x20, 'D', "D"},
    {0x21, 'F', "F"},     {0x22, 'G', "G"},           {0x23, 'H', "H"},      {0x24, 'J', "J"},
    {0x25, 'K', "K"},     {0x26, 'L', "L"},           {0x27, 186, ";"},      {0x28, 222, "'"},
    {0x29, 192, "`"},     {0x2A, 16, "Shift"},        {0x2B, 220, "\\"},     {0x2C, 'Z', "Z"},
    {0x2D, 'X', "X"},     {0x2E, 'C', "C"},           {0x2F, 'V', "V"},      {0x30, 'B', "B"},
    {0x31, 'N', "N"},     {0x32, 'M', "M"},           {0x33, 188, ","},      {0x34, 190, "."},
    {0x35, 191, "/"},     {0x36, 16, "Right Shift"},  {0x37, 106, "Num *"},  {0x38, 18, "Alt"},
    {0x39, 32, "Space"},  {0x3A, 20, "Caps Lock"},    {0x3B, 112, "F1"},     {0x3C, 113, "F2"},
    {0x3D, 114, "F3"},    {0x3E, 115, "F4"},          {0x3F, 116, "F5"},     {0x40, 117, "F6"},
    {0x41, 118, "F7"},    {0x42, 119, "F8"},          {0x43, 120, "F9"},     {0x44, 121, "F10"},
    {0x45, 144, "Pause"}, {0x46, 145, "Scroll Lock"}, {0x47, 36, "Num 7"},   {0x48, 38, "Num 8"},
    {0x49, 33, "Num 9"},  {0x4A, 109, "Num -"},       {0x4B, 37, "Num 4"},   {0x4C, 12, "Num 5"},
    {0x4D, 39, "Num 6"},  {0x4E, 107, "Num +"},       {0x4F, 35, "Num 1"},   {0x50, 40, "Num 2"},
    {0x51, 34, "Num 3"},  {0x52, 45, "Num 0"},        {0x53, 46, "Num Del"}, {0x54, 44, "Sys Req"},
    {0x57, 122, "F11"},   {0x58, 123, "F12"},         {0x64, 124, "F13"},    {0x65, 125, "F14"},
    {0x66, 126, "F15"},   {0x67, 127, "F16"},         {0x68, 128, "F17"},    {0x69, 129, "F18"},
    {0x6A, 130, "F19"},   {0x6B, 131, "F20"},         {0x6C, 132, "F21"},    {0x6D, 133, "F22"},
    {0x6E, 134, "F23"},   {0x76, 135, "F24"},
};

// Virtual keys whose scan code is not the one their own scan code maps back from: the
// navigation keys and the keypad share the keypad's codes, Pause shares Num Lock's, Break
// shares Scroll Lock's, and the left/right modifier keys share the plain modifiers'.
struct VirtualKeyEntry {
    unsigned virtualKey;
    unsigned scanCode;
};

constexpr VirtualKeyEntry kSharedScanCodes[] = {
    {3, 0x46},   {12, 0x4C},  {19, 0x45},  {33, 0x49},  {34, 0x51},  {35, 0x4F},
    {36, 0x47},  {37, 0x4B},  {38, 0x48},  {39, 0x4D},  {40, 0x50},  {44, 0x54},
    {45, 0x52},  {46, 0x53},  {96, 0x52},  {97, 0x4F},  {98, 0x50},  {99, 0x51},
    {100, 0x4B}, {101, 0x4C}, {102, 0x4D}, {103, 0x47}, {104, 0x48}, {105, 0x49},
    {106, 0x37}, {107, 0x4E}, {109, 0x4A}, {110, 0x53}, {111, 0x35}, {144, 0x45},
    {160, 0x2A}, {161, 0x36}, {162, 0x1D}, {163, 0x1D}, {164, 0x38}, {165, 0x38},
};

class UsKeyNamesTable final : public KeyNames {
  public:
    UsKeyNamesTable() {
        for (const ScanCodeEntry& entry : kScanCodes) {
            nameOfScanCode_[entry.scanCode] = entry.name;
            virtualKeyOfScanCode_[entry.scanCode] = entry.virtualKey;
            // Right Shift maps to the plain Shift key, which keeps the left one's code.
            if (scanCodeOfVirtualKey_[entry.virtualKey] == 0) {
                scanCodeOfVirtualKey_[entry.virtualKey] = entry.scanCode;
            }
        }
        for (const VirtualKeyEntry& entry : kSharedScanCodes) {
            scanCodeOfVirtualKey_[entry.virtualKey] = entry.scanCode;
        }
    }

    unsigned VirtualKeyToScanCode(unsigned virtualKey) const override {
        return virtualKey < scanCodeOfVirtualKey_.size() ? scanCodeOfVirtualKey_[virtualKey] : 0;
    }
    unsigned ScanCodeToVirtualKey(unsigned scanCode) const override {
        return scanCode < virtualKeyOfScanCode_.size() ? virtualKeyOfScanCode_[scanCode] : 0;
    }
    std::string ScanCodeName(unsigned scanCode) const override {
        return std::string(scanCode < nameOfScanCode_.size() ? nameOfScanCode_[scanCode] : "");
    }

  private:
    std::array<std::string_view, 256> nameOfScanCode_{};
    std::array<unsigned, 256> virtualKeyOfScanCode_{};
    std::array<unsigned, 256> scanCodeOfVirtualKey_{};
};

} // namespace

const KeyNames& UsKeyNames() {
    static const UsKeyNamesTable names;
    return names;
}

} // namespace tessaly
