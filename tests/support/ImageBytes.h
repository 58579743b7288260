// Small image files written byte by byte, in formats that no writer at hand makes.
#pragma once

#include <string>

// The lowest `bytes` bytes of the value, lowest first.
std::string littleEndian(unsigned value, int bytes);
// An 8-bit PCX of 2 × 1 pixels, black and the next grey, with its palette of greys at the end.
std::string paintbrush();
