// What the tree controller does for the toolbar's buttons and the context menus' entries.
#include "palette/tree/KvOCXRefViewController.h"

#include "operations/ImageOperations.h"
#include "operations/LocalStrings.h"
#include "operations/PaletteOperation.h"
#include "operations/ReferenceQueries.h"
#include "operations/ReloadCommand.h"
#include "palette/KvOCXRefViewContainerController.h"
#include "palette/items/HostLines.h"
#include "palette/items/KvOCDwgXrefTreeNodeItem.h"
#include "palette/items/KvOCImageXrefTreeNodeItem.h"

#include <korvel/Dialogs.h>
#include <korvel/Files.h>
#include <korvel/Observers.h>
#include <korvel/Xrefs.h>
#include <korvel/ui/Conversions.h>

#include <QDir>

namespace {

using Item = KvOCGeneralTreeNodeItem;

// Null unless it is the row of a drawing reference.
std::shared_ptr<KvOCDwgXrefTreeNodeItem> asDrawing(const std::shared_ptr<Item>& item)
{
    // A row whose id is null is refused before the cast. A null item goes on to the cast, which
    // answers null for it as for rows of other kinds.
    return item && item->kvdbObjId().isNull() ? nullptr : std::dynamic_pointer_cast<KvOCDwgXrefTreeNodeItem>(item);
}

bool confirmDetach()
{
    const QString question = GetLocalString("detach confirm", "Are you sure want to detach the selected references?");
    return VnHostMessageBox::simple(question.toStdWString(),
                                    VnHostMessageBox::kYesNoButtons | VnHostMessageBox::kInformationIcon,
                                    nullptr) == kAnswerYes;
}

QString absolutePath(const Attachment::FileData& record, const QString& found)
{
    // An empty answer makes changeSavedPath show its refusal and save nothing.
    if (CVnUiPathname().Parse(found.toStdWString(), false) != 0)
        return {};
    // An earlier relativePath may have marked this reference while the drawing had no name. If the
    // mark stayed, the host could still replace the path chosen now.
    kvedUnmarkForDelayXRefRelativePathResolve(record.KvdbObjectId());
    return found;
}

QString relativePath(const Attachment::FileData& record, const QString& found)
{
    if (!IsCurrentDwgNamed()) {
        // There is no folder to start from yet; the host finishes this when the drawing is named.
        kvedMarkForDelayXRefRelativePathResolve(record.KvdbObjectId());
        return found;
    }

    bool isRemote = false;
    const std::wstring folder = KrxUtil::GetDrawingFileDirectory(kvapCurrentDocument(), isRemote);
    VnXREFString relative;
    // The path is cleaned first, so that "/a/b/../c.dwg" is compared with the folder as
    // "/a/c.dwg".
    if (!AttachUtil::ConstructRelativePath(QDir::cleanPath(found).toStdWString(), folder, relative))
        return {};
    return wcharToNSString(relative);
}

QString fileNameAlone(const Attachment::FileData& record, const QString& found)
{
    CVnUiPathname path;
    if (path.Parse(found.toStdWString(), false) != 0)
        return {};
    // As in absolutePath, a mark left for later must not outlive this choice.
    kvedUnmarkForDelayXRefRelativePathResolve(record.KvdbObjectId());
    return wcharToNSString(path.GetBasename());
}

} // namespace

void KvOCXRefViewController::sendToSelected(ItemAction action)
{
    // With no row or several selected, nothing happens. The local pointer shares ownership, so the
    // row survives its own action even if that rebuilds the tree.
    if (const ItemPointer item = theOnlySelected())
        std::invoke(action, item);
}

// A line that the row queued has not run yet; the end of its command brings another refresh.
void KvOCXRefViewController::changeSelected(ItemAction action)
{
    sendToSelected(action);
    refreshWithCurrentDb();
}

void KvOCXRefViewController::attachButtonClicked()
{
    queueAfterCancelling(L"_.ATTACH");
}

void KvOCXRefViewController::refeditButtonClicked()
{
    sendToSelected(&Item::onEditInPlace);
}

// One row that allows it enables the button, so toggle and detach leave out the selected rows that do not.
void KvOCXRefViewController::toggleButtonClicked()
{
    // The list shares ownership of the rows, which therefore outlast anything that changes the
    // tree during the loops.
    const std::vector<ItemPointer> items = selectedItemsThat(&Item::canToggleStates);
    std::vector<KvDbObjectId> images;
    for (const ItemPointer& item : items)
        if (std::dynamic_pointer_cast<KvOCImageXrefTreeNodeItem>(item))
            images.push_back(item->kvdbObjId());
    // One call for all the images, made before the first row is toggled.
    CheckUnloadedImagesAhead(images);
    for (const ItemPointer& item : items)
        item->onToggleState();
    showPromptAgain();
    // Comes after the last toggle, so that the new rows show the outcome of all of them.
    refreshWithCurrentDb();
}

void KvOCXRefViewController::detachButtonClicked()
{
    const std::vector<ItemPointer> items = selectedItemsThat(&Item::canDetach);
    // The document is tested first, so no question appears when there is none to detach from.
    if (!kvapCurrentDocument() || !confirmDetach())
        return;

    runPaletteOperation([&items](KvApDocument&) {
        // Empties the drawing's own selection before the first reference goes, so that it does not
        // hold on to objects of a detached one.
        kvedSSSetFirst(nullptr, nullptr);
        // All the rows are detached inside a single palette operation, and the tree is rebuilt
        // only after it has ended.
        for (const ItemPointer& item : items)
            item->onDetach();
    });
    showPromptAgain();
    refreshWithCurrentDb();
}

void KvOCXRefViewController::selectNewPathButtonClicked()
{
    // The menu's entry comes through here too, by onSelectNewPath, so both ways are counted.
    if (KvUsageAnalytics* analytics = kvutUsageAnalytics(); analytics && analytics->isEnabled())
        analytics->waypointReached(L"WayPoint.XRef", L"State.XRef", L"Attribute.XRefSelectNewPathMenuItemSelected",
                                   L"True");
    // The container gets null unless exactly one row is selected. The temporary pointer keeps the
    // row alive until the call returns.
    if (m_container)
        m_container->selectNewPathFor(theOnlySelected().get());
}

void KvOCXRefViewController::pathMappingButtonClicked()
{
    queueOnCurrentDocument(L"_XREFPATHMAP");
}

void KvOCXRefViewController::detailsButtonClicked()
{
    if (m_container)
        m_container->toggleDetailViewFor(theOnlySelected().get());
}

void KvOCXRefViewController::onOpen()
{
    // Nobody is to find the reference still lit on coming back to this drawing.
    if (asDrawing(theOnlySelected()))
        clearHighlight();
    sendToSelected(&Item::onOpen);
}

void KvOCXRefViewController::onClose()
{
    sendToSelected(&Item::onClose);
}

void KvOCXRefViewController::onAttach()
{
    if (const ItemPointer item = theOnlySelected()) {
        // The row is asked about the selection only after it has been attached. Clearing has to
        // come before the refresh, which would otherwise select the same reference again among the
        // new rows.
        item->onAttach();
        if (item->needClearSelection())
            clearSelectionOnTree();
    }
    refreshWithCurrentDb();
}

void KvOCXRefViewController::onOverlay()
{
    // The refresh in changeSelected follows even when no single row was selected and nothing was
    // sent.
    changeSelected(&Item::onOverlay);
}

void KvOCXRefViewController::onUnload()
{
    changeSelected(&Item::onUnload);
}

void KvOCXRefViewController::onReload()
{
    changeSelected(&Item::onReload);
}

void KvOCXRefViewController::onBindAsBind()
{
    sendToSelected(&Item::onBindAsBind);
}

void KvOCXRefViewController::onBindAsInsert()
{
    sendToSelected(&Item::onBindAsInsert);
}

void KvOCXRefViewController::onPrint()
{
    sendToSelected(&Item::onPrint);
}

void KvOCXRefViewController::onShowInFinder()
{
    sendToSelected(&Item::onShowInFinder);
}

void KvOCXRefViewController::onAddSecurePath()
{
    sendToSelected(&Item::onAddSecurePath);
}

void KvOCXRefViewController::onShowInModel()
{
    sendToSelected(&Item::onShowInModel);
}

void KvOCXRefViewController::onEditInPlace()
{
    sendToSelected(&Item::onEditInPlace);
}

void KvOCXRefViewController::onReloadAll()
{
    // Does not look at the selection; the rows are rebuilt once the command has returned.
    Command::Reload::execute();
    refreshWithCurrentDb();
}

void KvOCXRefViewController::onCompareRecentChanges()
{
    // For anything but the row of a drawing reference, neither the comparison nor the refresh
    // takes place.
    if (const auto drawing = asDrawing(theOnlySelected())) {
        drawing->compareRecentChanges();
        // It may have been reloaded first, and a comparison that then fails brings no refresh.
        refreshWithCurrentDb();
    }
}

void KvOCXRefViewController::onCompareSelectedFile()
{
    // Unlike onCompareRecentChanges, this leaves the rows as they are.
    if (const auto drawing = asDrawing(theOnlySelected()))
        drawing->compareSelectedFile();
}

bool KvOCXRefViewController::isValidNonNestedNode(const KvOCGeneralTreeNodeItem* item)
{
    return item && !item->isNested();
}

// The common path of the three entries below: they differ only in the rule that makes the new path
// and in the message shown when it makes none. A refusal leaves both the saved path and the rows
// alone.
void KvOCXRefViewController::changeSavedPath(PathRule rule, const wchar_t* refusalKey)
{
    // The cast gives null for no single selection and for rows of other kinds.
    // isValidNonNestedNode turns null away, so it must stay the first test, before the row is
    // used.
    const auto item = std::dynamic_pointer_cast<KvOCXrefTreeNodeItem>(theOnlySelected());
    if (!isValidNonNestedNode(item.get()) || !item->isFileDataValid())
        return;

    // Without a file, the saved path is the only clue to where it went, and must not be lost.
    const QString found = GetFoundAtPath(item->fileData());
    // The rule is not even called without a found file, so it cannot change the host's marks for a
    // reference that keeps its path.
    const QString pathToSave = found.isEmpty() ? QString() : rule(*item->fileData(), found);
    if (pathToSave.isEmpty()) {
        VnHostMessageBox::simple(ResourceString(refusalKey), VnHostMessageBox::kWarningIcon, nullptr);
        return;
    }
    item->setSavedPath(found, pathToSave);
    // The row was made from the old record, so the tree is rebuilt to show the new path.
    refreshWithCurrentDb();
}

void KvOCXRefViewController::onMakeAbsolutePath()
{
    changeSavedPath(absolutePath, L"IDS_XREFATTACH_ABSPATH_CANNOTASSIGN");
}

void KvOCXRefViewController::onMakeReleativePath()
{
    // In a drawing without a name this saves the found path unchanged: "/p/a.dwg" stays
    // "/p/a.dwg", with the reference marked for the host to finish.
    changeSavedPath(relativePath, L"IDS_XREFATTACH_RELPATH_CANNOTASSIGN");
}

void KvOCXRefViewController::onRemovePath()
{
    changeSavedPath(fileNameAlone, L"IDS_XREFATTACH_NOPATH_CANNOTASSIGN");
}
