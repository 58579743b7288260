// Small image and PDF files written byte by byte, of kinds that no writer at hand makes.
#pragma once

#include <string>

// The lowest `bytes` bytes of the value, lowest first.
std::string littleEndian(unsigned value, int bytes);
// An 8-bit PCX of 2 × 1 pixels, black and the next grey, with its palette of greys at the end.
std::string paintbrush();
// A PDF of one page that draws a form, which draws the next `copies` times, and so on `depth` deep: a few KB of text
// that ask the PDF library for copies^depth fills.
std::string nestedFormsPdf(int depth, int copies);
