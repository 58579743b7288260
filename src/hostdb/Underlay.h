// DWF, DGN and PDF underlay definitions: their dictionaries, paths and names, and unloading and reloading them.
// `key` is the dictionary key of one kind (UnderlayKinds.h). A definition passed by pointer is open, for writing
// where it is changed.
#pragma once

#include "model/FileData.h"

#include <korvel/Database.h>
#include <korvel/Underlays.h>

namespace FvxUtil {

namespace UnderlayDictionary {

// Null when the database has no definitions of the kind.
KvDbObjectId GetDictId(const KvString& key, const KvDbDatabase* database);
// A null database means the definition's own.
bool Has(const KvString& key, const KvDbObjectId& definitionId, const KvDbDatabase* database);
bool SetName(const KvDbDatabase& database, const KvString& key, const std::wstring& oldName,
             const std::wstring& newName);
// A record with id and type for each definition: DWF, then DGN, then PDF.
Korv::ErrorStatus getDefinitions(const KvDbDatabase& database, std::vector<Attachment::FileData>& records);

} // namespace UnderlayDictionary

namespace UnderlayDef {

// The active path or, when the host has none, the saved one.
std::wstring FileName(const KvDbUnderlayDefinition* definition);
Korv::ErrorStatus SetSourceFileName(KvDbUnderlayDefinition* definition, const std::wstring& path);

// The first definition with this FileName; null when there is none.
KvDbObjectId ObjectId(const KvString& key, const Util::AbsoluteFilePath& path, const KvDbDatabase& database);
// The same, with a relative FileName starting at the folder.
KvDbObjectId ObjectId(const KvString& key, const KvDbDatabase* database, const std::wstring& path,
                      const std::wstring& folder);

} // namespace UnderlayDef

namespace UnderlayRef {

// "Survey", or "Site|Survey" when `xrefBlockId` is the block of the drawing that holds the definition.
std::wstring DisplayName(const KvString& key, const KvDbObjectId& xrefBlockId, const KvDbObjectId& definitionId);
// Names it after the file and the page shown instead: "Site|Survey - 1".
std::wstring DisplayName(const KvDbObjectId& xrefBlockId, const std::wstring& path, const KvDbObjectId& definitionId);
std::wstring DisplayName(const KvString& key, const Util::AbsoluteFilePath& path, const KvDbDatabase& database);

// A reload also marks whatever shows the definition, so that the host draws it again.
Korv::ErrorStatus Reload(KvDbUnderlayDefinition* definition, bool forceUnload);
Korv::ErrorStatus Reload(const KvDbObjectId& definitionId);
// Gives a status for each record and answers the first error. A record gets its display name and found path anew,
// or is cleared when its definition cannot be reached.
Korv::ErrorStatus Reload(std::vector<Attachment::FileData>& records, std::vector<Korv::ErrorStatus>& statuses);

Korv::ErrorStatus Unload(const KvDbObjectId& definitionId);
// Not shown though its file is found and granted: the person unloaded it, and a change is no reason to show it again.
bool IsUnloaded(const KvDbUnderlayDefinition& definition);
// A record without an id is found by its type and absolute path.
Korv::ErrorStatus Unload(const KvDbDatabase& database, const Attachment::FileData& record);

Korv::ErrorStatus getEntities(const KvDbUnderlayDefinition* definition, KvDbObjectIdArray& entityIds);
// 0 also when the host cannot list them.
int getEntityCount(const KvDbUnderlayDefinition* definition);

} // namespace UnderlayRef
} // namespace FvxUtil
