/*
 * Gives a data link its icon, its menu and its commands. Update, edit and insert go to the host by
 * name and so pass through withNameOfOwnLink, which ignores a nested link; detaching and changing
 * the path go by object id. The menu follows the same split, and also asks whether the linked file
 * can be found.
 */
#include "palette/items/KvOCDataLinkXrefTreeNodeItem.h"

#include "operations/DataLinkOperations.h"
#include "operations/LocalStrings.h"
#include "palette/items/MenuEntries.h"
#include "palette/items/StatusIcons.h"

#include <korvel/Editor.h>

using Icons = KvXrefResourceManager;

KvOCDataLinkXrefTreeNodeItem::KvOCDataLinkXrefTreeNodeItem()
{
    // The title is looked up once, and all rows of this kind share it.
    static const QString title = GetLocalString(QStringLiteral("Data Links"));
    setTitle(title);
    setImage(xrefIcon(&Icons::dwgXrefImage));
}

XrefTreeNodeStatus KvOCDataLinkXrefTreeNodeItem::getStatus() const
{
    return fileData() ? GetFiledataStatus(*fileData()) : XrefTreeNodeStatus::kNone;
}

QIcon KvOCDataLinkXrefTreeNodeItem::imageForStatus(XrefTreeNodeStatus status) const
{
    static constexpr StatusIcons kIcons{&Icons::datalinkAttachedXrefImage, &Icons::datalinkUnloadedXrefImage,
                                        &Icons::datalinkBrokenXrefImage, &Icons::datalinkDeniedXrefImage};
    // These two statuses are answered here with the not-found icon, and do not reach the table
    // lookup below.
    if (status == XrefTreeNodeStatus::kUnreferenced || status == XrefTreeNodeStatus::kNeedsReloading)
        return xrefIcon(kIcons.notFound);
    return kIcons[status];
}

bool KvOCDataLinkXrefTreeNodeItem::canEditInPlace() const
{
    return isFileDataValid() && !isNested();
}

bool KvOCDataLinkXrefTreeNodeItem::isOpOpenAllowed() const
{
    // Only a missing file rules out opening; a link with another problem can still be opened.
    return fileData() && Attachment::GetFileDataStatus(*fileData(), false) != Pelvo::FileDataStatus::kNotFound;
}

QMenu* KvOCDataLinkXrefTreeNodeItem::contextMenu()
{
    using namespace DataLinksMenu;

    if (!shouldShowContextMenu())
        return nullptr;

    QMenu* menu = sharedMenu();
    const bool found = isOpOpenAllowed();
    const bool ours = !isNested();
    // The entries are set both ways, on or off, so nothing depends on the state that the menu had
    // before. A nested link whose file is found can be opened and shown in its folder, but the
    // other four entries are off.
    MenuEntries::setEnabled(menu, {kOpen, kShowInFolder}, found);
    MenuEntries::setEnabled(menu, {kInsertTable, kDetach}, ours);
    MenuEntries::setEnabled(menu, {kUpdate, kEdit}, found && ours);
    updatePathMenuState(MenuEntries::submenu(menu, kPath));
    return menu;
}

void KvOCDataLinkXrefTreeNodeItem::updatePathMenuState(QMenu* submenu) const
{
    // The base class goes first, so that what it sets cannot undo the disabling below.
    KvOCGeneralTreeNodeItem::updatePathMenuState(submenu);
    // Unlike the other kinds, a link cannot be marked to become relative once the drawing has a name.
    if (!IsCurrentDwgNamed())
        MenuEntries::disable(submenu, {PathMenu::kMakeRelative});
}

void KvOCDataLinkXrefTreeNodeItem::withNameOfOwnLink(void (*operation)(const std::wstring& name)) const
{
    // The host looks the name up in the open drawing, where that of a nested link may belong to another one.
    if (isFileDataValid() && !isNested())
        operation(fileData()->DisplayName());
}

void KvOCDataLinkXrefTreeNodeItem::onReload()
{
    withNameOfOwnLink(UpdateDataLink);
}

void KvOCDataLinkXrefTreeNodeItem::onEditInPlace()
{
    withNameOfOwnLink(EditDataLink);
}

void KvOCDataLinkXrefTreeNodeItem::onDetach()
{
    // The id identifies the link by itself, so no name has to be looked up in the open drawing.
    withValidId(DeleteDataLink);
}

void KvOCDataLinkXrefTreeNodeItem::onAttach()
{
    withNameOfOwnLink(InsertTableFromDataLink);
}

void KvOCDataLinkXrefTreeNodeItem::setSavedPath(const QString& savedPath, const QString& pathToSave)
{
    // The two paths change places here: the operation takes the one to store first.
    withValidId([&](KvDbObjectId id) { SetDatatLinkFilePath(id, pathToSave, savedPath); });
}
