#include "palette/items/KvOCDgnXrefTreeNodeItem.h"

#include "operations/UnderlayCommands.h"
#include "palette/items/StatusIcons.h"

using Icons = KvXrefResourceManager;

KvOCDgnXrefTreeNodeItem::KvOCDgnXrefTreeNodeItem()
{
    setImage(xrefIcon(&Icons::dgnAttachedXrefImage));
}

QIcon KvOCDgnXrefTreeNodeItem::imageForStatus(XrefTreeNodeStatus status) const
{
    static constexpr StatusIcons kIcons{&Icons::dgnAttachedXrefImage, &Icons::dgnUnloadedXrefImage,
                                        &Icons::dgnBrokenXrefImage, &Icons::dgnDeniedXrefImage};
    return kIcons[status];
}

void KvOCDgnXrefTreeNodeItem::onDetach()
{
    withValidId([](KvDbObjectId id) { Command::UnderlayDgn_CrossOs::subCmdDetach({id}); });
}
