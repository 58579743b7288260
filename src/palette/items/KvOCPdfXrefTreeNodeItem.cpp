#include "palette/items/KvOCPdfXrefTreeNodeItem.h"

#include "operations/LocalStrings.h"
#include "operations/PdfOperations.h"
#include "operations/UnderlayCommands.h"
#include "palette/items/MenuEntries.h"
#include "palette/items/StatusIcons.h"

using Icons = KvXrefResourceManager;

KvOCPdfXrefTreeNodeItem::KvOCPdfXrefTreeNodeItem()
{
    static const QString title = GetLocalString(QStringLiteral("Underlays"));
    setTitle(title);
    setImage(xrefIcon(&Icons::dwgXrefImage));
}

QIcon KvOCPdfXrefTreeNodeItem::imageForStatus(XrefTreeNodeStatus status) const
{
    static constexpr StatusIcons kIcons{&Icons::pdfAttachedXrefImage, &Icons::pdfUnloadedXrefImage,
                                        &Icons::pdfBrokenXrefImage, &Icons::pdfDeniedXrefImage};
    return kIcons[status];
}

QMenu* KvOCPdfXrefTreeNodeItem::contextMenu()
{
    using namespace OtherFilesMenu;

    QMenu* menu = editableFileMenu();
    const XrefTreeNodeStatus status = getStatus();
    if (status == XrefTreeNodeStatus::kLoaded) {
        MenuEntries::mark(menu, kAttach);
    } else if (status == XrefTreeNodeStatus::kUnloaded) {
        MenuEntries::disable(menu, {kShowInModel, kOpen, kShowInFolder});
        MenuEntries::mark(menu, kUnload);
    }
    return menu;
}

void KvOCPdfXrefTreeNodeItem::onDetach()
{
    withValidId([](KvDbObjectId id) { Command::UnderlayPdf_CrossOs::subCmdDetach({id}); });
}

void KvOCPdfXrefTreeNodeItem::onAttach()
{
    withValidId(ReloadPdfUnderlay);
}

void KvOCPdfXrefTreeNodeItem::onUnload()
{
    withValidIdThenPrompt(UnloadPdfUnderlay);
}

void KvOCPdfXrefTreeNodeItem::onReload()
{
    withValidIdThenPrompt(ReloadPdfUnderlay);
}

void KvOCPdfXrefTreeNodeItem::onToggleState()
{
    if (getStatus() == XrefTreeNodeStatus::kUnloaded)
        onReload();
    else
        onUnload();
}

void KvOCPdfXrefTreeNodeItem::setSavedPath(const QString& savedPath, const QString& pathToSave)
{
    withValidId([&](KvDbObjectId id) { SetUnderLaySavedPath(id, pathToSave, savedPath); });
}
