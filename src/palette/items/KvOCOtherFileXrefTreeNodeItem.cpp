#include "palette/items/KvOCOtherFileXrefTreeNodeItem.h"

#include "operations/KvXrefResourceManager.h"
#include "operations/LocalStrings.h"

KvOCOtherFileXrefTreeNodeItem::KvOCOtherFileXrefTreeNodeItem()
{
    static const QString title = GetLocalString(QStringLiteral("Other Files"));
    setTitle(title);
    setImage(xrefIcon(&KvXrefResourceManager::otherFileXrefImage));
}
