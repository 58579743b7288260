/*
 * Answers questions about reference blocks from two sources: the block table, walked record by
 * record, and the reference graph. Records are opened through pointers that close them at the end
 * of their scope, so what leaves a function is a copied text, an id, a status or a count, not an
 * open record. The Safe functions turn an exception into a plain failure value, and Instances()
 * gets its name and table through them, while GetObjectId() opens its table directly.
 */
#include "hostdb/BlockTableRecord.h"

#include "hostdb/BlockTableIterator.h"
#include "hostdb/XrefGraph.h"
#include "hostdb/XrefGraphWalk.h"
#include "hostdb/XrefPath.h"
#include "model/AbsoluteFilePath.h"

#include <algorithm>

namespace FvxUtil {

namespace {

using BlockPointer = KvDbObjectPointer<KvDbBlockTableRecord>;
using OpenBlockTable = std::unique_ptr<KvDbBlockTable, void (*)(KvDbBlockTable*)>;

// The pointer closes the table instead of deleting it. It stays null when the id or the table
// cannot be had, and the closing function is then not called.
OpenBlockTable safeBlockTableOf(const KvDbDatabase& database)
{
    KvDbObjectId tableId;
    KvDbBlockTable* table = nullptr;
    if (SafeGetBlockTableId(&database, tableId))
        SafeOpenBlockTable(tableId, table);
    return {table, [](KvDbBlockTable* open) { open->close(); }};
}

// An insert that does not open gets the benefit of the doubt.
bool hasLiveOwner(const KvDbObjectId& insertId)
{
    const KvDbObjectPointer<KvDbBlockReference> insert(insertId, KvDb::kRead);
    if (!insert)
        return true;
    // An insert counts as live only if its owner is neither erased nor impossible to open.
    const KvDbObjectId ownerId = insert->ownerId();
    // An erased owner does not open either.
    return !ownerId.isEffectivelyErased() && BlockPointer(ownerId, KvDb::kRead);
}

} // namespace

bool SafeGetBlockTableId(const KvDbDatabase* database, KvDbObjectId& tableId)
{
    if (!database)
        return false;
    try {
        tableId = database->blockTableId();
        return true;
    } catch (...) {
        return false;
    }
}

Korv::ErrorStatus SafeOpenBlockTable(const KvDbObjectId& tableId, KvDbBlockTable*& table)
{
    // Cleared first, so that a failed or throwing open leaves null for the caller to test.
    table = nullptr;
    try {
        return kvdbOpenObject(table, tableId, KvDb::kRead, /*openErased=*/true);
    } catch (...) {
        return Korv::kInvalidInput;
    }
}

std::wstring SafeBlockTableRecordName(const KvDbObjectId& blockId, bool openErased)
{
    try {
        // The temporary pointer lasts until the end of this statement, so the record is still open
        // while its name is copied. The try covers both the opening and the reading.
        return BlockTableRecord::Name(BlockPointer(blockId, KvDb::kRead, openErased).object());
    } catch (...) {
        return {};
    }
}

std::wstring QualifiedName(const KvDbObjectId& xrefBlockId, std::wstring name)
{
    if (xrefBlockId.isNull())
        return name;
    return SafeBlockTableRecordName(xrefBlockId, /*openErased=*/false) + L'|' + name;
}

namespace BlockTableRecord {

std::wstring PathName(const KvDbBlockTableRecord* record)
{
    return record ? record->pathName() : std::wstring();
}

std::wstring PathName(const KvDbObjectId& blockId)
{
    return PathName(BlockPointer(blockId, KvDb::kRead).object());
}

Korv::ErrorStatus SetPathName(KvDbBlockTableRecord& record, const std::wstring& path)
{
    return record.setPathName(path);
}

// A block that cannot be opened looks the same here as one that is no reference.
KvDb::XrefStatus Status(const KvDbObjectId& blockId)
{
    const BlockPointer record(blockId, KvDb::kRead);
    return record ? record->xrefStatus() : KvDb::kNotXref;
}

std::wstring Name(const KvDbBlockTableRecord* record)
{
    return record ? record->name() : std::wstring();
}

std::wstring Name(const KvDbObjectId& blockId, bool openErased)
{
    return SafeBlockTableRecordName(blockId, openErased);
}

bool SetName(KvDbBlockTableRecord& record, const std::wstring& name)
{
    // False means either an unloaded reference, for which setName() is not called, or a name the
    // host refused.
    return !record.isUnloaded() && record.setName(name) == Korv::kOk;
}

// Finds the reference in the database by name, ignoring case, and not by id, so `blockId` may
// belong to another database. With two inserts here and one in another database, it returns 2 and
// sets `inOtherDatabases` to 1.
long Instances(const KvDbObjectId& blockId, const KvDbDatabase& database, long& inOtherDatabases, bool countErased,
               bool validOnly)
{
    inOtherDatabases = 0;
    const std::wstring name = SafeBlockTableRecordName(blockId, countErased);
    const OpenBlockTable table = safeBlockTableOf(database);
    if (!table)
        return 0;

    const auto isOwn = [&](const KvDbObjectId& insertId) { return insertId.database() == &database; };
    long count = 0;
    for (const KvDbBlockTableRecord* record :
         kvdb::ConstBlockTableIterator(*table, /*skipDeleted=*/true, /*openErased=*/false)) {
        // The null test comes first because the range yields null for a record that did not open.
        if (!record || !record->isFromExternalReference() || !Util::EqualNoCase(record->name(), name))
            continue;

        KvDbObjectIdArray insertIds;
        record->getBlockReferenceIds(insertIds, /*directOnly=*/true, /*forceValidity=*/false);
        for (const KvDbObjectId& insertId : insertIds)
            if (!validOnly || hasLiveOwner(insertId))
                ++(isOwn(insertId) ? count : inOtherDatabases);

        // Erased inserts are counted only in this database, and `validOnly` does not apply to
        // them: one erased insert turns a count of 2 into 3.
        KvDbObjectIdArray erasedIds;
        if (countErased && record->getErasedBlockReferenceIds(erasedIds) == Korv::kOk)
            count += std::ranges::count_if(erasedIds, isOwn);
    }
    return count;
}

// Walks the table in its own order and stops at the first match. A null id means that the table
// did not open or that no reference has this path.
KvDbObjectId GetObjectId(const KvDbDatabase& database, const Util::AbsoluteFilePath& path)
{
    const KvDbObjectPointer<KvDbBlockTable> table(database.blockTableId(), KvDb::kRead);
    if (!table)
        return {};
    for (const KvDbBlockTableRecord* record :
         kvdb::ConstBlockTableIterator(*table, /*skipDeleted=*/true, /*openErased=*/false)) {
        // Keeps null records and ordinary blocks away from the path lookup below.
        const bool isReference = record && (record->isFromExternalReference() || record->isFromOverlayReference());
        if (isReference && path == GetXrefPath(database, record))
            return record->objectId();
    }
    return {};
}

std::wstring GetXrefBtrName(const KvDbDatabase& database, const std::wstring& path)
{
    KvDbXrefGraph graph;
    GetXrefGraph(database, graph, /*includeGhosts=*/true);
    KvDbObjectId blockId;
    const KvDbXrefGraphNode* found = FindXrefNode(graph, [&](const KvDbXrefGraphNode& node) {
        // The status is tested first, so paths are compared only for nodes that are references.
        return node.xrefStatus() != KvDb::kNotXref && XrefPathsMatch(database, path, &node, blockId);
    });
    // The node belongs to the local graph, so its name is copied out before the graph goes.
    return found ? found->name() : std::wstring();
}

} // namespace BlockTableRecord
} // namespace FvxUtil
