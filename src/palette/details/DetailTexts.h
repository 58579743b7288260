// How the details panels put facts into words. A fact without words gives the null string.
#pragma once

#include "hostdb/TextId.h"
#include "model/FileDataStatus.h"

#include <QString>

class QDateTime;

QString numberedText(TextId id);

QString statusText(Pelvo::FileDataStatus::Value status);
// Every unit that is not zero, the largest first: "1 MB 512 KB".
QString sizeText(quint64 bytes);
// "2024-03-01 14:05:00 +0100"
QString dateText(const QDateTime& date);
// The image format that the file's extension stands for.
QString imageFormatText(const QString& fileName);

// For the host's insertion units.
QString getUnitStrFor(int units);
// How many of the drawing's units make one of the block's. One without units takes the other's.
QString unitFactorText(int blockUnits, int drawingUnits);
