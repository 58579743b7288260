// The steps that read and work the palette, which they know only as widgets. Each takes the words after the step's
// name and answers its result; all but the first refuse while the palette is hidden.
#pragma once

#include <QJsonArray>

class QWidget;

namespace driver {

// The dock or the floating window; null while the palette is hidden.
QWidget* shownPalette();

QJsonValue paletteStep(const QJsonArray& words);
QJsonValue treeStep(const QJsonArray& words);
QJsonValue selectStep(const QJsonArray& words);
QJsonValue selectAllStep(const QJsonArray& words);
QJsonValue doubleClickStep(const QJsonArray& words);
QJsonValue menuStep(const QJsonArray& words);
QJsonValue toolbarStep(const QJsonArray& words);
QJsonValue detailsStep(const QJsonArray& words);

} // namespace driver
