#include "palette/items/KvOCNamedViewTreeNodeItem.h"

#include "operations/KvXrefResourceManager.h"

using Icons = KvXrefResourceManager;

KvOCNamedViewTreeNodeItem::KvOCNamedViewTreeNodeItem()
{
    setTitle(QStringLiteral("Named Views"));
    setImage(xrefIcon(&Icons::namedViewXrefImage));
}

void KvOCNamedViewTreeNodeItem::setLayoutViewFlag(bool isLayoutView)
{
    m_isLayoutView = isLayoutView;
    setImage(xrefIcon(isLayoutView ? &Icons::namedLayoutViewXrefImage : &Icons::namedModelViewXrefImage));
}
