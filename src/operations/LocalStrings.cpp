/*
 * Looks up keyed texts in one bundle and converts between Qt strings and wide strings around that
 * lookup.
 */
#include "operations/LocalStrings.h"

#include <korvel/ui/Conversions.h>

const KvBundle& xrefBundle()
{
    // The bundle is looked up at the first call only.
    static const KvBundle& bundle = KvBundle::withIdentifier(L"KvXref");
    return bundle;
}

QString GetLocalString(const QString& key)
{
    return GetLocalString(key, QString());
}

QString GetLocalString(const QString& key, const QString& defaultText)
{
    return wcharToNSString(xrefBundle().localizedString(key.toStdWString(), defaultText.toStdWString()));
}

std::wstring GetLocalString(const wchar_t* key)
{
    // A null key gives an empty text.
    return key ? xrefBundle().localizedString(key) : std::wstring();
}

CStdStr<wchar_t> ResourceString(const wchar_t* key)
{
    return GetLocalString(key);
}
