// Drawing units, numbered 1 to 20 with 0 for none, and the texts of numbers.
#pragma once

#include <korvel/Text.h>

KvString kvedGetUnitsValueString(int units);
// How many of the second unit make one of the first; fails, leaving `factor` alone, unless both are units.
Korv::ErrorStatus kvdbGetUnitsConversion(int from, int to, double& factor);

enum KvUnitMode : int { kScientificMode = 1, kDecimalMode = 2 };
inline constexpr int kDefaultPrecision = -1;

// The default precision writes what is significant: "1", "25.4", "1E-07". Answers an editor result code.
int kvdbRToS(double value, KvUnitMode mode, int precision, wchar_t* buffer, std::size_t size);
