#include "palette/items/KvOCImageXrefTreeNodeItem.h"

#include "operations/ImageOperations.h"
#include "operations/LocalStrings.h"
#include "operations/ReferenceQueries.h"
#include "palette/items/StatusIcons.h"

#include <korvel/Xrefs.h>

using Icons = KvXrefResourceManager;

KvOCImageXrefTreeNodeItem::KvOCImageXrefTreeNodeItem()
{
    static const QString title = GetLocalString(QStringLiteral("Images"));
    setTitle(title);
    setImage(xrefIcon(&Icons::imageXrefImage));
}

QIcon KvOCImageXrefTreeNodeItem::imageForStatus(XrefTreeNodeStatus status) const
{
    static constexpr StatusIcons kIcons{&Icons::imageAttachedXrefImage, &Icons::imageUnloadedXrefImage,
                                        &Icons::imageBrokenXrefImage, &Icons::imageDeniedXrefImage};
    return kIcons[status];
}

bool KvOCImageXrefTreeNodeItem::isFileDataValid() const
{
    return KvOCXrefTreeNodeItem::isFileDataValid() && isEditableDbObject(fileData()->KvdbObjectId());
}

QMenu* KvOCImageXrefTreeNodeItem::contextMenu()
{
    return shouldShowContextMenu() ? editableFileMenu() : nullptr;
}

// Detaching and toggling find the image by its name in the open drawing, where that of a nested image may belong to
// another one.
void KvOCImageXrefTreeNodeItem::onDetach()
{
    if (canDetach())
        withValidId(DetachXrefImg);
}

void KvOCImageXrefTreeNodeItem::onUnload()
{
    withValidIdThenPrompt(UnloadRasterImage);
}

void KvOCImageXrefTreeNodeItem::onReload()
{
    withValidIdThenPrompt(ReloadRasterImage);
}

void KvOCImageXrefTreeNodeItem::onShowInModel()
{
    withValidId(Vendrosk::Korvel::Core::Xrefs::showInModelSpace);
}

void KvOCImageXrefTreeNodeItem::onToggleState()
{
    if (canToggleStates())
        withValidId(CycleXrefImgState);
}

void KvOCImageXrefTreeNodeItem::setSavedPath(const QString& savedPath, const QString& pathToSave)
{
    withValidId([&](KvDbObjectId id) { SetRasterImageSavedPath(id, pathToSave, savedPath); });
}
