// How the tree controller ties the selected rows to the toolbar, the details and the drawing.
#include "palette/tree/KvOCXRefViewController.h"

#include "hostdb/DatabaseUtil.h"
#include "operations/XrefOperations.h"
#include "palette/KvOCXRefViewContainerController.h"
#include "palette/items/KvOCDwgXrefTreeNodeItem.h"
#include "palette/reactors/KvXRefEditorReactor.h"
#include "palette/tree/KvOCXrefTreeView.h"
#include "palette/tree/ReferenceHilighter.h"
#include "palette/tree/XrefTreeModel.h"

#include <QScopedValueRollback>

#include <algorithm>
#include <bit>

namespace {

using Item = KvOCGeneralTreeNodeItem;

// Each state has a bit of its own, so that the states of many rows can be joined with OR and then
// compared by counting bits. Attached with attached stays 4, while attached with overlay gives 6,
// which has two bits set.
enum XrefState : unsigned { kUnloadedState = 1, kOverlayState = 2, kAttachedState = 4 };

// The order of the tests decides: an unloaded overlay counts as unloaded, and an unloaded block
// never reaches the later tests. A block that is no external reference gives 0 and so adds no bit
// to the union.
unsigned stateOf(const KvDbBlockTableRecord& block)
{
    if (block.isUnloaded())
        return kUnloadedState;
    if (block.isFromOverlayReference())
        return kOverlayState;
    return block.isFromExternalReference() ? kAttachedState : 0U;
}

} // namespace

// The order is that of the selection's ranges, which need not be the order on the screen. The
// shared pointers keep the rows alive for a caller even if a rebuild replaces the tree meanwhile.
std::vector<KvOCXRefViewController::ItemPointer> KvOCXRefViewController::selectedItems() const
{
    // By ranges, since Qt's own list of selected rows searches all ranges for each row.
    std::vector<ItemPointer> items;
    const QItemSelection selection = m_treeView->selectionModel()->selection();
    for (const QItemSelectionRange& range : selection) {
        const QModelIndex parent = range.parent();
        for (int row = range.top(); row <= range.bottom(); ++row)
            if (Item* item = XrefTreeModel::itemAt(m_model->index(row, 0, parent)))
                items.push_back(item->shared());
    }
    return items;
}

std::vector<KvOCXRefViewController::ItemPointer> KvOCXRefViewController::selectedItemsThat(ItemRule rule) const
{
    std::vector<ItemPointer> items = selectedItems();
    // A rule can be a pointer to a member function, such as &Item::canDetach, which std::invoke
    // calls through the shared pointer.
    std::erase_if(items, [rule](const ItemPointer& item) { return !std::invoke(rule, item); });
    return items;
}

bool KvOCXRefViewController::anySelectedItem(ItemRule rule) const
{
    return std::ranges::any_of(selectedItems(), rule);
}

// Null for no row and for several. Two selected rows make either two ranges or one range of height
// 2, so both tests are needed, and no list of rows has to be built.
KvOCXRefViewController::ItemPointer KvOCXRefViewController::theOnlySelected() const
{
    const QItemSelection selection = m_treeView->selectionModel()->selection();
    if (selection.size() != 1 || selection.front().height() != 1)
        return nullptr;
    Item* item = XrefTreeModel::itemAt(selection.front().topLeft());
    return item ? item->shared() : nullptr;
}

bool KvOCXRefViewController::isSelectedXrefSameState() const
{
    unsigned states = 0;
    for (const ItemPointer& item : selectedItems()) {
        // Only the id of a drawing reference opens as a block.
        const KvDbObjectPointer<KvDbBlockTableRecord> block(item->kvdbObjId(), KvDb::kRead);
        if (!block)
            return false;
        states |= stateOf(*block);
    }
    // With nothing selected the union is 0, which has no bit set, so the answer is false.
    return std::has_single_bit(states);
}

void KvOCXRefViewController::clearSelectionOnTree()
{
    m_treeView->clearSelection();
}

void KvOCXRefViewController::outlineViewSelectionDidChange()
{
    // The changes that a refresh makes to the selection are passed over. A change that comes from
    // the drawing's own selection updates the buttons and details but leaves the highlight out.
    if (!m_inRefresh)
        showSelection(/*highlight=*/!m_inPickFirstModified);
}

void KvOCXRefViewController::showSelection(bool highlight)
{
    triggerButtonsUpdate();
    if (m_container)
        m_container->showDetailFor(theOnlySelected().get());

    m_selectionIsHighlighted = highlight && m_database && m_database == FvxUtil::WorkingDatabase();
    if (m_selectionIsHighlighted) {
        // The highlight goes off before the hilighter is given the new rows, and on again only
        // afterwards.
        m_hilighter->Highlight(false);
        m_hilighter->ProcessSelectionChange(selectedItems());
        m_hilighter->Highlight(true);
    }
}

void KvOCXRefViewController::clearHighlight()
{
    if (m_inPickFirstModified)
        return;
    m_selectionIsHighlighted = false;
    m_hilighter->Highlight(false);
}

void KvOCXRefViewController::pickfirstModified()
{
    // Set before the tree's selection is touched, since both clearing it and selecting a row can
    // lead back to outlineViewSelectionDidChange. The old value returns on each way out.
    const QScopedValueRollback inPick(m_inPickFirstModified, true);

    KvDbObjectIdArray picked;
    ReferenceHilighter::GetPickfirstDefIds(picked);
    if (picked.size() != 1)
        return clearSelectionOnTree();

    // The same reference can have several rows, and the first one that is shown wins. The list
    // also holds the root row, so the record is tested for null first. If no row fits, the tree's
    // selection stays as it was.
    const auto& rows = xrefValidTreeNodes();
    const auto row = std::ranges::find_if(rows, [&](const KvOCXrefTreeNodeItem* item) {
        return item->fileData() && item->fileData()->KvdbObjectId() == picked.front() && item->isFileDataValid() &&
               m_treeView->isRowShown(m_model->indexOf(item));
    });
    if (row != rows.end())
        m_treeView->selectAlone(m_model->indexOf(*row));
}

void KvOCXRefViewController::treeSingleClick()
{
    if (isLeftClickOnImage())
        treeSingleClickOnCellImage();
    else
        treeSingleClickOnCellText();
}

void KvOCXRefViewController::treeDoubleClicked()
{
    // The group row above the drawings has this type too and passes the cast, so its data is
    // tested as well. No row or several rows give null here.
    const auto drawing = std::dynamic_pointer_cast<KvOCDwgXrefTreeNodeItem>(theOnlySelected());
    if (!drawing || !drawing->isFileDataValid())
        return;

    // A broken drawing that is nested still goes to onOpen. Only a broken one attached directly
    // can ask for a new path, and only if its file was not found.
    if (!drawing->isBroken() || drawing->isNested())
        onOpen();
    else if (m_container && IsXrefDwgNotFound(drawing->kvdbObjId()))
        m_container->selectNewPathFor(drawing.get());
}

void KvOCXRefViewController::triggerButtonsUpdate()
{
    if (m_container)
        m_container->updateButtons();
}

bool KvOCXRefViewController::isRefeditButtonEnabled() const
{
    const ItemPointer item = theOnlySelected();
    // While a command is active, the row must be quiescent.
    return item && item->canEditInPlace() && (item->isQuiescent() || !m_editorReactor->commandActive);
}

bool KvOCXRefViewController::isToggleButtonEnabled() const
{
    return anySelectedItem(&Item::canToggleStates);
}

bool KvOCXRefViewController::isDetachButtonEnabled() const
{
    return anySelectedItem(&Item::canDetach);
}

bool KvOCXRefViewController::isSelectNewPathButtonEnabled() const
{
    const ItemPointer item = theOnlySelected();
    return item && item->canToggleStates();
}
