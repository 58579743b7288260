#include "palette/items/KvOCXrefTreeRootItem.h"

#include "hostdb/DatabaseUtil.h"
#include "operations/KvXrefResourceManager.h"
#include "operations/ReloadCommand.h"
#include "palette/items/HostLines.h"
#include "palette/items/MenuEntries.h"
#include "requests/AttachmentName.h"
#include "requests/FilenameAndType.h"
#include "requests/KorvelStatus.h"
#include "requests/LocalStatus.h"

KvOCXrefTreeRootItem::KvOCXrefTreeRootItem()
{
    setRootFileData();
    setImage(getStatusImageWithFileData());
}

QIcon KvOCXrefTreeRootItem::imageForStatus(XrefTreeNodeStatus) const
{
    return xrefIcon(&KvXrefResourceManager::xrefRootImage);
}

void KvOCXrefTreeRootItem::setRootFileData()
{
    const KvApDocument* document = KrxUtil::GetDocFromDb(FvxUtil::WorkingDatabase());
    if (!document)
        return;

    Attachment::FileData record = Attachment::FileData::kActiveDwg;
    Request::FilenameAndType(*document, record);
    Request::AttachmentName(*document, record);
    Request::KorvelStatus(*document, record, Request::kContextPalette);
    Request::LocalStatus(*document, record);
    setFileData(&record);
}

QMenu* KvOCXrefTreeRootItem::contextMenu()
{
    if (!shouldShowContextMenu())
        return nullptr;

    QMenu* menu = sharedMenu();
    resetAllMenuItemsFor(menu);
    if (!KrxUtil::isDocTitled())
        MenuEntries::disable(menu, {ActiveDwgMenu::kOpen, ActiveDwgMenu::kShowInFolder});
    return menu;
}

void KvOCXrefTreeRootItem::onOpen()
{
    if (KvApDocManager* documents = kvapDocManager(); documents && fileData())
        documents->openDocument(fileData()->FullFileName());
}

void KvOCXrefTreeRootItem::onClose()
{
    queueAfterCancelling(L"_.close");
}

void KvOCXrefTreeRootItem::onPrint()
{
    queueAfterCancelling(L"_.plot");
}

void KvOCXrefTreeRootItem::onReload()
{
    Command::Reload::execute();
}
