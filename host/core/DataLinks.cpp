/*
 * Keeps the tie between a drawing's tables and the outside files that their rows come from. A
 * link's state holds the path and date of its file; a table's target is a cells object with one
 * link id per row, null where a row has none. Reads go straight to that state, while changes first
 * pass a check that the object or drawing may be written.
 */
#include "core/Objects.h"
#include "core/PathAccess.h"

using namespace korvel;

namespace {

const LinkState& dataOf(const KvDbDataLink* link)
{
    return *stateOf<LinkState>(link);
}

} // namespace

const KvString& KvDbDataLink::name() const
{
    return imp().state.name;
}

Korv::ErrorStatus KvDbDataLink::setName(const KvString& name)
{
    const Korv::ErrorStatus status = checkWritable(*this);
    return status ? status : rename(objectId(), name);
}

KvString KvDbDataLink::dataAdapterId() const
{
    return dataOf(this).extraction ? L"Vendrosk.Korvel.DataExtraction.DxDataLinkAdapter" : L"Spreadsheet";
}

int KvDbDataLink::option() const
{
    // An extraction link counts as internal even when its own internal flag is not set.
    return dataOf(this).internal || dataOf(this).extraction ? kInternalLink : 0;
}

// The saved path is given as it stands, even when empty. Otherwise the file is searched for,
// starting from the drawing's folder: no saved path is unresolved, and a path that leads to no
// file is missing.
Korv::ErrorStatus KvDbDataLink::getSourceFiles(SourceContext context, KvArray<KvString>& files) const
{
    const KvString& saved = dataOf(this).path;
    files.clear();
    if (context == kSavedPath) {
        files.push_back(saved);
        return Korv::kOk;
    }
    if (saved.empty())
        return Korv::kSourceUnresolved;

    KvString found = findFile(saved, database()->imp().folder);
    if (found.empty())
        return Korv::kSourceMissing;
    // Stored before the check, so a file that was found but cannot be read is still in the list
    // when the answer is kSourceUnresolved.
    files.push_back(std::move(found));
    return checkReadable(files.front()) == Korv::kOk ? Korv::kOk : Korv::kSourceUnresolved;
}

Korv::ErrorStatus KvDbDataLink::repathSourceFiles(const KvString& path, PathOption option)
{
    if (path.empty())
        return Korv::kInvalidInput;
    // Only the path changes; the date stays that of the old source until the next update.
    return edit<LinkState>(*this, [&](LinkState& link) {
        link.path = option == kStoreFullPath ? fullPath(path, database()->imp().folder) : path;
    });
}

// The array is flat and goes in pairs, a table and then its cells: two tables give T1, C1, T2, C2.
KvDbObjectIdArray KvDbDataLink::getTargets() const
{
    KvDbObjectIdArray targets;
    for (const KvDbObjectId table : liveUsers(objectId()))
        targets.insert(targets.end(), {table, stateOf<EntityState>(table)->target});
    return targets;
}

std::optional<std::int64_t> KvDbDataLink::getCustomData(const KvString& key) const
{
    return key == L"KVEXCEL_SOURCEDATE" ? dataOf(this).date : std::nullopt;
}

Korv::ErrorStatus KvDbDataLink::update(UpdateDirection direction, int)
{
    // The stand-in reads no cells, so it has none to write back.
    if (direction != kFromSource)
        return Korv::kUnsupported;
    KvArray<KvString> files;
    if (const Korv::ErrorStatus status = getSourceFiles(kFoundPath, files))
        return status;
    // Success above means that there is a first file. It may still vanish before it is stamped,
    // hence the second way to kSourceMissing; on any failure the old date stays.
    const std::optional<FileStamp> stamp = stampOf(files.front());
    return stamp ? edit<LinkState>(*this, [&](LinkState& link) { link.date = stamp->seconds; }) : Korv::kSourceMissing;
}

KvDbObjectIdArray KvDbDataLinkManager::dataLinks() const
{
    KvDbObjectIdArray links = liveMembers(m_database.imp().dataLinks);
    std::erase_if(links, [](KvDbObjectId id) { return !stateOf<LinkState>(id)->listed; });
    return links;
}

// The link is only taken off the list, not erased, so rows that still carry its id keep a valid
// object. Removing it a second time answers kNoSuchName.
Korv::ErrorStatus KvDbDataLinkManager::removeDataLink(KvDbObjectId id)
{
    const auto* link = stateOf<LinkState>(id);
    if (!link || !link->listed || id.isErased() || id.database() != &m_database)
        return Korv::kNoSuchName;
    const Korv::ErrorStatus status = checkLocked(m_database);
    if (status == Korv::kOk)
        Change(id).data<LinkState>().listed = false;
    return status;
}

int KvDbLinkedTableData::numRows() const
{
    return static_cast<int>(stateOf<CellsState>(this)->links.size());
}

KvDbObjectId KvDbLinkedTableData::getDataLink(int row, int column) const
{
    return row >= 0 && row < numRows() && column == 0 ? stateOf<CellsState>(this)->links[row] : KvDbObjectId();
}

// Clears the link from every row that carries it, not just the one named: with rows A, B, A,
// removing at row 0 leaves null, B, null. The row count stays the same.
Korv::ErrorStatus KvDbLinkedTableData::removeDataLink(int row, int column)
{
    const KvDbObjectId link = getDataLink(row, column);
    if (link.isNull())
        return Korv::kInvalidInput;
    const KvDbObject& table = *findObject(ownerId());
    // A table that has a writer is asked on behalf of its cells; otherwise the cells are asked
    // themselves.
    const Korv::ErrorStatus status = checkWritable(table.imp().writer ? table : *this);
    if (status == Korv::kOk)
        std::ranges::replace(Change(*this).data<CellsState>().links, link, KvDbObjectId());
    return status;
}

KvDbLinkedTableData* KvDbTable::content() const
{
    return KvDbLinkedTableData::cast(findObject(stateOf<EntityState>(this)->target));
}

// Rows beyond the table are cut off, so -5 to 100 on three rows reads 0 to 2. Only the range's
// left column is looked at, and each link is given once, in the order of its first row: A, B, A
// gives A, B.
Korv::ErrorStatus KvDbTable::getDataLink(const KvCellRange& range, KvDbObjectIdArray& links) const
{
    links.clear();
    for (int row = std::max(range.topRow, 0); row <= std::min(range.bottomRow, numRows() - 1); ++row) {
        const KvDbObjectId link = content()->getDataLink(row, range.leftColumn);
        if (!link.isNull() && std::ranges::count(links, link) == 0)
            links.push_back(link);
    }
    return Korv::kOk;
}
