/*
 * Fills a list with one snapshot for each underlay definition of a class, then applies the changes
 * marked on them. Both ways of filling start from an empty list and end in add(); one walks the
 * dictionaries of the working database and its xref graph, the other takes given ids. The
 * initialized flag is set last, and the map and processChanges() depend on it.
 */
#include "hostdb/UnderlayInfoList.h"

#include "hostdb/DatabaseUtil.h"
#include "hostdb/Dictionary.h"
#include "hostdb/Underlay.h"
#include "hostdb/XrefGraph.h"
#include "hostdb/XrefGraphWalk.h"

namespace FvxUtil {

UnderlayInfoList::UnderlayInfoList(const KvRxClass* definitionClass)
    : m_definitionClass(definitionClass), m_dictionaryKey(KvDbUnderlayDefinition::dictionaryKey(definitionClass))
{
}

bool UnderlayInfoList::initialize(bool includeGhosts)
{
    clear();
    const KvDbDatabase* database = WorkingDatabase();
    KvDbXrefGraph graph;
    if (!database || GetHostDwgXrefGraph(*database, graph, includeGhosts) != Korv::kOk)
        return false;

    // The results of both steps are ignored, so a drawing without such underlays still gives an
    // initialized list.
    setListFromDb(database, KvDbObjectId(), L"");
    setListFromXrefs(graph.rootNode());
    m_initialized = true;
    return true;
}

bool UnderlayInfoList::initializeWithOwn(const KvDbObjectIdArray& definitionIds)
{
    clear();
    const KvDbObjectId dictionaryId = UnderlayDictionary::GetDictId(m_dictionaryKey, WorkingDatabase());
    for (const KvDbObjectId& id : definitionIds) {
        const std::wstring name = Dictionary::NameAt(dictionaryId, id);
        const KvDbObjectPointer<KvDbUnderlayDefinition> definition(id, KvDb::kRead);
        if (name.empty() || !definition) {
            // One unusable id also drops the entries added before it, so a caller never works on
            // part of its selection.
            clear();
            return false;
        }
        add(*definition, name, KvDbObjectId());
    }
    m_initialized = !m_entries.empty();
    return m_initialized;
}

void UnderlayInfoList::clear()
{
    m_entries.clear();
    m_initialized = false;
}

Korv::ErrorStatus UnderlayInfoList::getUnderlayInfoMap(std::map<KvDbObjectId, UnderlayInfo*>& entries) const
{
    if (!m_initialized)
        return Korv::kNotInitialized;
    // The pointers are borrowed and dangle after clear() or the next initialization.
    entries.clear();
    for (const auto& entry : m_entries)
        entries.emplace(entry->id(), entry.get());
    return Korv::kOk;
}

bool UnderlayInfoList::processChanges()
{
    bool succeeded = m_initialized;
    // &= does not short-circuit, so entries after a failed one are still processed.
    for (const auto& entry : m_entries)
        succeeded &= entry->processChanges();
    return succeeded;
}

void UnderlayInfoList::add(const KvDbUnderlayDefinition& definition, const std::wstring& name,
                           const KvDbObjectId& xrefBlockId)
{
    m_entries.push_back(std::make_unique<UnderlayInfo>(m_definitionClass));
    m_entries.back()->update(&definition, name.c_str(), xrefBlockId, /*reset=*/true);
}

bool UnderlayInfoList::setListFromDb(const KvDbDatabase* database, const KvDbObjectId& xrefBlockId,
                                     const std::wstring& xrefName)
{
    const KvDbObjectId dictionaryId = UnderlayDictionary::GetDictId(m_dictionaryKey, database);
    // For "Site" the key "Survey" is listed as "Site|Survey"; an empty xref name adds no bar.
    const std::wstring prefix = xrefName.empty() ? xrefName : xrefName + L'|';
    const auto addNamed = [&](const KvDbUnderlayDefinition& definition) {
        add(definition, prefix + Dictionary::NameAt(dictionaryId, definition.objectId()), xrefBlockId);
    };
    return Dictionary::ForEach<KvDbUnderlayDefinition>(dictionaryId, addNamed) == Korv::kOk;
}

bool UnderlayInfoList::setListFromXrefs(const KvDbXrefGraphNode* start)
{
    XrefNodeSet visited;
    WalkXrefGraph(start, XrefDirection::kDown, visited, [this](const KvDbXrefGraphNode& node) {
        // The root has no block to open, and still leads on to all the others.
        if (const KvDbObjectPointer<KvDbBlockTableRecord> block(node.btrId(), KvDb::kRead); block)
            setListFromDb(block->xrefDatabase(), node.btrId(), node.name());
        // Going on even when a block did not open keeps the drawings below it reachable.
        return true;
    });
    return start != nullptr;
}

} // namespace FvxUtil
