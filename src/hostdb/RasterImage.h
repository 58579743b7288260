// Raster image definitions: their dictionary, paths and names, and unloading and reloading them.
// A definition passed by pointer is open, for writing where it is changed.
#pragma once

#include "hostdb/ObjectPointer.h"
#include "model/FileData.h"

#include <korvel/Images.h>

namespace FvxUtil {

namespace ImageDictionary {

bool Exists(const KvDbDatabase& database);
// Open for reading; empty when there is none.
KvDbObjectPointer<KvDbDictionary> Get(const KvDbDatabase& database);
// Without one in the database, the working database gets one. Null when that fails.
KvDbObjectId GetOrCreate(const KvDbDatabase* database);
// The definition's name in its own database.
std::wstring NameAt(const KvDbObjectId& definitionId);
// Renames an image of the working database.
bool SetName(const std::wstring& oldName, const std::wstring& newName);
// A record with id and type for each definition. Answers kNullId when there is no dictionary.
Korv::ErrorStatus getDefinitions(const KvDbDatabase& database, std::vector<Attachment::FileData>& records);

} // namespace ImageDictionary

namespace RasterImageDef {

// The active path. Without one, a relative saved path is searched for, and any other is answered as it is.
// The definition is open for reading.
std::wstring FileName(KvDbRasterImageDef* definition);

std::wstring ActiveFileName(const KvDbRasterImageDef* definition);
std::wstring ActiveFileName(const ObjectPointer<KvDbRasterImageDef>& definition);
std::wstring SourceFileName(const ObjectPointer<KvDbRasterImageDef>& definition);
Korv::ErrorStatus SetSourceFileName(ObjectPointer<KvDbRasterImageDef>& definition, const std::wstring& path);
Korv::ErrorStatus SetActiveFileName(ObjectPointer<KvDbRasterImageDef>& definition, const std::wstring& path);

// The first definition with this FileName; null when there is none.
KvDbObjectId ObjectId(const Util::AbsoluteFilePath& path, const KvDbDatabase& database);

} // namespace RasterImageDef

// Here a record without an id is found by its absolute path.
namespace RasterImage {

Korv::ErrorStatus Unload(KvDbRasterImageDef* definition);
Korv::ErrorStatus Unload(const KvDbObjectId& definitionId);
Korv::ErrorStatus Unload(const KvDbDatabase& database, const Attachment::FileData& record);

Korv::ErrorStatus Reload(KvDbRasterImageDef* definition);
Korv::ErrorStatus Reload(const KvDbObjectId& definitionId);
// Not shown though its file is there to be read: the person unloaded it, and a change is no reason to show it again.
bool IsUnloaded(const KvDbRasterImageDef& definition);
Korv::ErrorStatus Reload(const KvDbDatabase& database, const Attachment::FileData& record);
// Gives a status for each record and answers the first error. A record gets its display name and found path anew,
// or is cleared when its definition cannot be reached.
Korv::ErrorStatus Reload(std::vector<Attachment::FileData>& records, std::vector<Korv::ErrorStatus>& statuses);

// "Aerial", or "Site|Aerial" when `xrefBlockId` is the block of the drawing that holds the definition.
std::wstring DisplayName(const KvDbObjectId& xrefBlockId, const KvDbObjectId& definitionId);
std::wstring DisplayName(const Util::AbsoluteFilePath& path, const KvDbDatabase& database);
std::wstring SavedPath(const Util::AbsoluteFilePath& path, const KvDbDatabase& database);

} // namespace RasterImage
} // namespace FvxUtil
