// The keyed texts of the plug-in's bundle. A key that its "Localizable" table lacks comes back as itself.
#pragma once

#include <korvel/StdString.h>

#include <QString>

// The plug-in's own bundle, which holds its texts and images; it lives as long as the process.
const KvBundle& xrefBundle();

QString GetLocalString(const QString& key);
// For a key that does not read as its own text.
QString GetLocalString(const QString& key, const QString& defaultText);
std::wstring GetLocalString(const wchar_t* key);
CStdStr<wchar_t> ResourceString(const wchar_t* key);

// The code made from a layout passes each of its captions, which are keys, through this.
inline QString layoutCaption(const char* key, const char* /*comment*/)
{
    return GetLocalString(QString::fromUtf8(key));
}
