// Windows-1252, the code page of macro text on Western systems and of older mail: what a byte
// stands for where the platform cannot say.
#pragma once

namespace tessaly {

// The character of a byte; 0 for the five bytes the code page leaves unassigned.
char16_t Windows1252Character(unsigned char byte);

} // namespace tessaly
