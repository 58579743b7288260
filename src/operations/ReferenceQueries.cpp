#include "operations/ReferenceQueries.h"

#include "model/FileData.h"

#include <korvel/ui/Conversions.h>

bool isEditableDbObject(const KvDbObjectId& id)
{
    const KvDbObjectPointer<KvDbObject> object(id, KvDb::kRead);
    return object && !object->isAZombie();
}

QString GetFoundAtPath(const Attachment::FileData* record)
{
    if (!record)
        return {};
    const bool isReference = record->FileType() != Attachment::FileType::kHostDrawing;
    if (isReference && record->FileDataStatus() == Pelvo::FileDataStatus::kNotFound)
        return {};
    return wcharToNSString(record->FullFileName());
}
