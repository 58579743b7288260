#include "palette/items/KvOCSheetTreeNodeItem.h"

#include "operations/KvXrefResourceManager.h"

KvOCSheetTreeNodeItem::KvOCSheetTreeNodeItem()
{
    setTitle(QStringLiteral("Sheets"));
    setImage(xrefIcon(&KvXrefResourceManager::sheetXrefImage));
}
