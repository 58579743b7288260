#include "palette/items/KvOCDwfXrefTreeNodeItem.h"

#include "operations/UnderlayCommands.h"
#include "palette/items/StatusIcons.h"

using Icons = KvXrefResourceManager;

KvOCDwfXrefTreeNodeItem::KvOCDwfXrefTreeNodeItem()
{
    setImage(xrefIcon(&Icons::dwfAttachedXrefImage));
}

QIcon KvOCDwfXrefTreeNodeItem::imageForStatus(XrefTreeNodeStatus status) const
{
    static constexpr StatusIcons kIcons{&Icons::dwfAttachedXrefImage, &Icons::dwfUnloadedXrefImage,
                                        &Icons::dwfBrokenXrefImage, &Icons::dwfDeniedXrefImage};
    return kIcons[status];
}

void KvOCDwfXrefTreeNodeItem::onDetach()
{
    withValidId([](KvDbObjectId id) { Command::UnderlayDwf_CrossOs::subCmdDetach({id}); });
}
