// The blocks of drawing references: their names, saved paths and statuses, and the inserts that show them.
// A block that cannot be opened gives an empty text, a null id or 0. Whoever changes one holds the document's lock.
#pragma once

#include <korvel/Database.h>
#include <korvel/Xrefs.h>

namespace Util {
class AbsoluteFilePath;
}

namespace FvxUtil {

// These three let no exception of the host pass.
bool SafeGetBlockTableId(const KvDbDatabase* database, KvDbObjectId& tableId);
// The caller closes the table.
Korv::ErrorStatus SafeOpenBlockTable(const KvDbObjectId& tableId, KvDbBlockTable*& table);
std::wstring SafeBlockTableRecordName(const KvDbObjectId& blockId, bool openErased);

// "Site|Aerial" for what lies in the drawing attached as Site; the name alone for a null block.
std::wstring QualifiedName(const KvDbObjectId& xrefBlockId, std::wstring name);

namespace BlockTableRecord {

// The saved path.
std::wstring PathName(const KvDbBlockTableRecord* record);
std::wstring PathName(const KvDbObjectId& blockId);
Korv::ErrorStatus SetPathName(KvDbBlockTableRecord& record, const std::wstring& path);

KvDb::XrefStatus Status(const KvDbObjectId& blockId);

std::wstring Name(const KvDbBlockTableRecord* record);
std::wstring Name(const KvDbObjectId& blockId, bool openErased);
// An unloaded reference keeps its name.
bool SetName(KvDbBlockTableRecord& record, const std::wstring& name);

// How many inserts the reference has in the database. `validOnly` leaves out those whose owner is erased.
long Instances(const KvDbObjectId& blockId, const KvDbDatabase& database, long& inOtherDatabases, bool countErased,
               bool validOnly);

// The first reference with this found path: among the database's blocks, and in the current drawing's graph.
KvDbObjectId GetObjectId(const KvDbDatabase& database, const Util::AbsoluteFilePath& path);
std::wstring GetXrefBtrName(const KvDbDatabase& database, const std::wstring& path);

} // namespace BlockTableRecord
} // namespace FvxUtil
