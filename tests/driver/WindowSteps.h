// The steps that work the host's own window and drawing. Each takes the words after the step's name and answers
// its result.
#pragma once

#include <QJsonArray>

namespace driver {

inline constexpr wchar_t kPluginFile[] = L"KvXref.krx";

QJsonValue openStep(const QJsonArray& words);
QJsonValue commandStep(const QJsonArray& words);
QJsonValue clickStep(const QJsonArray& words);
QJsonValue keyStep(const QJsonArray& words);
QJsonValue pickStep(const QJsonArray& words);
QJsonValue highlightedStep(const QJsonArray& words);
QJsonValue themeStep(const QJsonArray& words);
QJsonValue pluginStep(const QJsonArray& words);
QJsonValue waitStep(const QJsonArray& words);
QJsonValue screenshotStep(const QJsonArray& words);
QJsonValue windowStep(const QJsonArray& words);
QJsonValue paneWidthStep(const QJsonArray& words);

} // namespace driver
