// Between the host's texts and pictures and Qt's.
#pragma once

#include <korvel/Text.h>

#include <QPixmap>
#include <QString>

struct KvBitmap;

inline QString wcharToNSString(std::wstring_view text)
{
    return QString::fromWCharArray(text.data(), static_cast<qsizetype>(text.size()));
}

// Null for an empty bitmap.
QPixmap Bitmap2NSImage(const KvBitmap& bitmap);

// A picture of a drawing file that fits the size; null for a file that is no drawing or may not be read.
QPixmap getImageFromDwgFileWithQuickLook(const KvString& path, int width, int height);
