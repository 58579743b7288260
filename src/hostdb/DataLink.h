// Data links to spreadsheets: what a link tells its record, and the changes that the palette makes to one.
// A link passed by pointer is open, and may be null; one passed by id is opened and closed again.
#pragma once

#include "model/FileData.h"

#include <korvel/DataLinks.h>

namespace FvxUtil::DataLink {

// Sets the file type, and then does as GetFileStatus.
bool GetFileData(const KvDbDataLink* link, Attachment::FileData& record);
// Sets the status and, for a link with a name, the display name, found path and most-recent bits.
// Answers whether it set them all.
bool GetFileStatus(const KvDbDataLink* link, Attachment::FileData& record);

bool IsDataExtraction(const KvDbDataLink* link);
// Whether the palette lists the link: the host's internal ones are left out, but for data extractions.
bool IsIncludedDataLink(const KvDbDataLink* link);
// How many tables and other objects use the link.
int ReferenceCount(const KvDbDataLink* link);

// `path` is set whenever the host names a file, also one that it reports as missing.
Korv::ErrorStatus GetFilePath(const KvDbDataLink* link, KvDbDataLink::SourceContext context, std::wstring& path);
// The found path, and the path as stored.
Korv::ErrorStatus GetFilePath(const KvDbObjectId& linkId, std::wstring& path);
Korv::ErrorStatus GetSavedFilePath(const KvDbObjectId& linkId, std::wstring& path);

Korv::ErrorStatus SetName(const KvDbObjectId& linkId, const std::wstring& name);
// Stores the full path, and then `pathToSave` if that is relative.
Korv::ErrorStatus SetFilePath(const KvDbObjectId& linkId, const std::wstring& pathToSave, const std::wstring& fullPath);
Korv::ErrorStatus UpdateDataLink(const KvDbObjectId& linkId, KvDbDataLink::UpdateDirection direction, int option);
// Unlinks its tables and erases it. The link must lie in the working database.
Korv::ErrorStatus DetachDataLink(const KvDbObjectId& linkId);

} // namespace FvxUtil::DataLink
