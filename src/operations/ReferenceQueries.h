// What the palette asks about a reference of any kind before it offers or shows something.
#pragma once

#include <korvel/ObjectId.h>

#include <QString>

namespace Attachment {
class FileData;
}

// Whether the object opens and is no zombie.
bool isEditableDbObject(const KvDbObjectId& id);

// A null string for no record, and for a reference whose stored status is "not found".
QString GetFoundAtPath(const Attachment::FileData* record);
