#include "palette/items/KvOCUnderlayXrefTreeNodeItem.h"

#include "palette/items/MenuEntries.h"

#include <korvel/Xrefs.h>

QMenu* KvOCUnderlayXrefTreeNodeItem::contextMenu()
{
    using namespace OtherFilesMenu;

    QMenu* menu = sharedMenu();
    resetAllMenuItemsFor(menu);
    MenuEntries::hide(menu, kShowInModel);
    for (int position = kShowInFolder + 1; position <= kSelectNewPath; ++position)
        MenuEntries::hide(menu, position);
    return menu;
}

void KvOCUnderlayXrefTreeNodeItem::onShowInModel()
{
    withValidId(Vendrosk::Korvel::Core::Xrefs::showInModelSpace);
}
