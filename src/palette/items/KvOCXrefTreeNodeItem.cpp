#include "palette/items/KvOCXrefTreeNodeItem.h"

#include "palette/items/HostLines.h"
#include "palette/items/MenuEntries.h"

#include <korvel/ui/Conversions.h>
#include <korvel/ui/Workspace.h>

void KvOCXrefTreeNodeItem::setFileData(const Attachment::FileData* fileData)
{
    if (!fileData)
        m_fileData.reset();
    else if (fileData != this->fileData())
        m_fileData.emplace(*fileData);

    setTitle(m_fileData ? wcharToNSString(m_fileData->DisplayName()) : QString());
    setImage(getStatusImageWithFileData());
}

void KvOCXrefTreeNodeItem::setFileData(Attachment::FileData&& fileData)
{
    m_fileData.emplace(std::move(fileData));
    setFileData(this->fileData());
}

void KvOCXrefTreeNodeItem::showSameAs(const KvOCXrefTreeNodeItem& other)
{
    m_fileData = other.m_fileData;
    setTitle(other.title());
    setImage(other.image());
    setShownStatus(other.shownStatus());
}

bool KvOCXrefTreeNodeItem::isFileDataValid() const
{
    return m_fileData && !m_fileData->KvdbObjectId().isNull();
}

XrefTreeNodeStatus KvOCXrefTreeNodeItem::getStatus() const
{
    if (!m_fileData)
        return XrefTreeNodeStatus::kNone;
    if (m_fileData->InMemory())
        return XrefTreeNodeStatus::kLoaded;

    using namespace Pelvo::FileDataStatus;
    switch (Attachment::GetFileDataStatus(*m_fileData, false)) {
    case kUnloaded:
    case kUnloadedAlt:
        return XrefTreeNodeStatus::kUnloaded;
    case kAccessDenied:
    case kReadAccessDenied:
        return XrefTreeNodeStatus::kAccessDenied;
    default:
        return XrefTreeNodeStatus::kNotFound;
    }
}

QIcon KvOCXrefTreeNodeItem::getStatusImageWithFileData()
{
    setShownStatus(getStatus());
    return imageForStatus(shownStatus());
}

KvDbObjectId KvOCXrefTreeNodeItem::kvdbObjId() const
{
    return isFileDataValid() ? m_fileData->KvdbObjectId() : KvDbObjectId();
}

bool KvOCXrefTreeNodeItem::isBroken() const
{
    return isBrokenStatus(getStatus());
}

bool KvOCXrefTreeNodeItem::canToggleStates() const
{
    return isFileDataValid() && !isNested();
}

void KvOCXrefTreeNodeItem::onOpen()
{
    if (isFileDataValid())
        KvWorkspace::openFile(wcharToNSString(m_fileData->FullFileName()));
}

void KvOCXrefTreeNodeItem::onShowInFinder()
{
    if (m_fileData)
        KvWorkspace::selectFile(wcharToNSString(m_fileData->FullFileName()));
}

void KvOCXrefTreeNodeItem::withValidIdThenPrompt(void (*operation)(const KvDbObjectId&)) const
{
    withValidId([operation](KvDbObjectId id) {
        operation(id);
        showPromptAgain();
    });
}

QMenu* KvOCXrefTreeNodeItem::editableFileMenu()
{
    using namespace OtherFilesMenu;

    QMenu* menu = sharedMenu();
    resetAllMenuItemsFor(menu);
    if (isBroken())
        MenuEntries::disable(menu, {kOpen, kShowInFolder});
    if (isNested())
        MenuEntries::disable(menu, {kDetach, kSelectNewPath});
    updatePathMenuState(MenuEntries::submenu(menu, kPath));
    return menu;
}
