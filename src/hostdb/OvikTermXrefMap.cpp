/*
 * Keeps the map from each reference's name to its nested names, and registers the host class that
 * the object belongs to. Most changes end in tellDocument, which passes on to the bound document's
 * data whether the map is now empty. The two ClearMap methods share eraseWithNested, which follows
 * the lists downwards.
 */
#include "hostdb/OvikTermXrefMap.h"

#include "hostdb/DocData.h"
#include "model/FilerItems.h"

#include <algorithm>

namespace {

constexpr wchar_t kClassName[] = L"OvikTermXrefMap";
// Filled by rxInit, or by desc on finding the class by name; from then on desc answers it without
// asking the host.
const KvRxClass* knownClass = nullptr;

} // namespace

void OvikTermXrefMap::rxInit()
{
    rxInit(nullptr, nullptr);
}

void OvikTermXrefMap::rxInit(void (*createMembers)(void*), void* context)
{
    // Registering again is accepted only while the cached class is still the one that the host
    // knows by this name. Otherwise desc would go on answering a stale pointer.
    if (knownClass && knownClass != kvrxFindClass(kClassName))
        kvrxAbort(L"Class mismatch");
    knownClass = kvrxNewClass(kClassName, L"KvDbObject",
                              {.drawingVersion = 33,
                               .maintenanceVersion = 260,
                               .proxyFlags = 0x401,
                               .instantiate = []() -> KvRxObject* { return new OvikTermXrefMap; },
                               .dxfName = L"OVIKTERMXREFMAP",
                               .applicationName = L"OVIK_SERVICE",
                               .createMembers = createMembers,
                               .memberContext = context});
}

const KvRxClass* OvikTermXrefMap::desc()
{
    if (!knownClass)
        knownClass = kvrxFindClass(kClassName);
    return knownClass;
}

const KvRxClass* OvikTermXrefMap::isA() const
{
    // The host asks every object for its class, and cannot do with none.
    const KvRxClass* registered = desc();
    return registered ? registered : KvDbObject::desc();
}

void OvikTermXrefMap::GetFirstItem(std::wstring& name, Names& nestedNames) const
{
    // The map is sorted, so the first item is the one with the lowest name, not the one added
    // first.
    if (!Empty())
        std::tie(name, nestedNames) = *m_map.begin();
}

void OvikTermXrefMap::AddToMap(const std::wstring& name, const std::wstring& nestedName)
{
    assertWriteEnabled();
    // A new name gets an empty list here. Adding B and then B again under A leaves A with the
    // single entry B, and the order of adding is kept.
    Names& nestedNames = m_map[name];
    if (std::ranges::find(nestedNames, nestedName) == nestedNames.end())
        nestedNames.push_back(nestedName);
    tellDocument();
}

void OvikTermXrefMap::AddToMap(const std::wstring& name, const Names& nestedNames)
{
    assertWriteEnabled();
    m_map.try_emplace(name, nestedNames);
    tellDocument();
}

void OvikTermXrefMap::UpdateMapWithSavedHostName(const std::wstring& name)
{
    assertWriteEnabled();
    // The list moves to the new name and replaces any list already there. The map was not empty
    // before and is not empty after, so the document need not be told.
    if (auto unnamed = m_map.extract(L""))
        m_map[name] = std::move(unnamed.mapped());
}

void OvikTermXrefMap::Clear()
{
    assertWriteEnabled();
    m_map.clear();
    tellDocument();
}

void OvikTermXrefMap::EraseItem(const std::wstring& name)
{
    // Only this one entry goes; the entries of the names nested in it stay.
    m_map.erase(name);
    tellDocument();
}

void OvikTermXrefMap::ClearMapByXrefName(const std::wstring& name)
{
    assertWriteEnabled();
    eraseWithNested(name);
    tellDocument();
}

void OvikTermXrefMap::ClearMapByParAndXrefName(const std::wstring& parent, const std::wstring& name)
{
    assertWriteEnabled();
    if (const auto entry = m_map.find(parent); entry != m_map.end()) {
        Names& siblings = entry->second;
        if (const auto listed = std::ranges::find(siblings, name); listed != siblings.end())
            siblings.erase(listed);
        // This runs even when the parent does not list the name. In a cycle it may erase the
        // parent's own entry, so siblings must not be used after it.
        eraseWithNested(name);
    }
    tellDocument();
}

Korv::ErrorStatus OvikTermXrefMap::readXrefNameItem(KvDbDwgFiler& filer, Names& names)
{
    names.clear();
    std::int32_t count = 0;
    if (filer.readInt32(count) == Korv::kOk) {
        std::wstring name;
        // The signed size makes a negative count read nothing. A failed read ends the loop and
        // leaves the names read so far, so callers must look at the status.
        while (std::ssize(names) < count && kvdb::readItem(filer, name) == Korv::kOk)
            names.push_back(name);
    }
    return filer.filerStatus();
}

Korv::ErrorStatus OvikTermXrefMap::writeXrefNameItem(KvDbDwgFiler& filer, const Names& names)
{
    filer.writeInt32(static_cast<std::int32_t>(names.size()));
    for (const std::wstring& name : names)
        kvdb::writeItem(filer, name);
    return filer.filerStatus();
}

void OvikTermXrefMap::eraseWithNested(const std::wstring& name)
{
    // An entry goes before its list is followed, so a cycle finds nothing the second time round.
    Names pending{name};
    while (!pending.empty()) {
        // The key must be extracted before pop_back destroys it. With A listing B and C, and B
        // listing A, the steps are A, C, B and A again; the last finds no entry and the loop ends.
        const auto entry = m_map.extract(pending.back());
        pending.pop_back();
        if (entry)
            pending.insert(pending.end(), entry.mapped().begin(), entry.mapped().end());
    }
}

void OvikTermXrefMap::tellDocument() const
{
    // The document is the one bound at construction, which need not be the current one any more.
    if (m_document)
        ovik_service::CDocData::Of(*m_document).SetTermXrefMapEmpty(Empty());
}
