// What the attach dialog asks of a file before it is attached.
#pragma once

#include <korvel/StdString.h>

bool isValidDwgFile(const CStdStr<wchar_t>& path);

// The path by which the host reaches a URL; false for any other path.
bool isUrl(const KvString& path, KvString* localPath = nullptr);

// How much a drawing in these units is scaled in the current one; 1 unless both have units.
double unitFactorInCurrentDrawing(int units);
KvString unitFactorText(double factor);
