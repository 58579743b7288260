#include "core/Application.h"
#include "core/Disk.h"
#include "core/Lasting.h"
#include "core/Overrides.h"

#include <korvel/Resources.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <list>

namespace {

using TextTable = std::unordered_map<KvString, KvString>;

// A handle is the address of a table. Freeing empties the table but keeps it, so no handle is ever reused.
struct ResourceModules {
    std::list<TextTable> tables;
    KvResourceHandle current = nullptr;
};

struct Bundles : std::map<KvString, KvBundle> {};

ResourceModules& modules()
{
    return korvel::lasting<ResourceModules>();
}

TextTable readTexts(const KvString& path)
{
    QFile file(korvel::toQt(path));
    const QJsonObject entries =
        file.open(QFile::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object() : QJsonObject();
    TextTable texts;
    for (auto entry = entries.begin(); entry != entries.end(); ++entry)
        texts.emplace(entry.key().toStdWString(), entry.value().toString().toStdWString());
    return texts;
}

TextTable* tableOf(KvResourceHandle module)
{
    for (TextTable& table : modules().tables)
        if (&table == module)
            return &table;
    return nullptr;
}

} // namespace

KvResourceHandle LoadLibrary(const wchar_t* fileName)
{
    if (korvel::overrides().withheld.contains(korvel::Service::kResourceModules))
        return nullptr;
    TextTable texts = readTexts(korvel::fullPath(fileName, korvel::programFolder()));
    return texts.empty() ? nullptr : &modules().tables.emplace_back(std::move(texts));
}

bool FreeLibrary(KvResourceHandle module)
{
    TextTable* table = tableOf(module);
    return table && !std::exchange(*table, {}).empty();
}

KvString kvutResourceText(KvResourceHandle module, unsigned textId)
{
    const TextTable* table = tableOf(module);
    if (!table)
        return {};
    const auto entry = table->find(std::to_wstring(textId));
    return entry == table->end() ? KvString() : entry->second;
}

int LoadString(KvResourceHandle module, unsigned textId, wchar_t* buffer, int size)
{
    if (!buffer || size < 1)
        return 0;
    const KvString text = kvutResourceText(module, textId).substr(0, size - 1);
    korvel::copyIfFits(text, buffer, size);
    return static_cast<int>(text.size());
}

KvResourceHandle AfxGetResourceHandle()
{
    return modules().current;
}

void AfxSetResourceHandle(KvResourceHandle module)
{
    modules().current = module;
}

KvString kvutCurrentResourceText(unsigned textId)
{
    KvString text = kvutResourceText(modules().current, textId);
    for (auto table = modules().tables.begin(); text.empty() && table != modules().tables.end(); ++table)
        if (!table->empty())
            text = kvutResourceText(&*table, textId);
    return text;
}

KvBundle::KvBundle(const KvString& identifier)
    : m_folder(korvel::programFolder() + identifier + L".bundle/"), m_texts(readTexts(m_folder + L"Localizable.json"))
{
}

const KvBundle& KvBundle::withIdentifier(const KvString& identifier)
{
    Bundles& bundles = korvel::lasting<Bundles>();
    const auto known = bundles.find(identifier);
    return known != bundles.end() ? known->second : bundles.emplace(identifier, KvBundle(identifier)).first->second;
}

KvString KvBundle::localizedString(const KvString& key, const KvString& fallback) const
{
    if (const auto entry = m_texts.find(key); entry != m_texts.end())
        return entry->second;
    return fallback.empty() ? key : fallback;
}

KvString getLocalizedString(const KvString& key, const KvBundle& bundle)
{
    return bundle.localizedString(key);
}
