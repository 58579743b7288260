// What the palette does to data links.
#pragma once

#include "operations/XrefTreeNodeStatus.h"

#include <korvel/ObjectId.h>
#include <korvel/Status.h>

#include <QString>

#include <string>

namespace Attachment {
class FileData;
}

// These queue one of the host's commands.
void UpdateDataLink(const std::wstring& name);
void EditDataLink(const std::wstring& name);
void InsertTableFromDataLink(const std::wstring& name);

// A link that a table still uses stays, and a message box says so.
void DeleteDataLink(const KvDbObjectId& linkId);
// `pathToSave` is the text to store, `savedPath` the chosen file's full path.
bool SetDatatLinkFilePath(const KvDbObjectId& linkId, const QString& pathToSave, const QString& savedPath);
Korv::ErrorStatus SetDatatLinkName(const KvDbObjectId& linkId, const QString& name);

// The state that a data link's row shows.
XrefTreeNodeStatus GetFiledataStatus(Attachment::FileData& record);
