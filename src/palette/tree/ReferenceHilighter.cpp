/*
 * Turns tree rows into the stacks of ids that the base class works with. Clearing, lighting and
 * reading the drawing's selection reach the base class only while a document is current, curDwg
 * answers a database and no document switch is pending; otherwise they do nothing.
 */
#include "palette/tree/ReferenceHilighter.h"

#include "palette/items/KvOCGeneralTreeNodeItem.h"

#include <korvel/Documents.h>
#include <korvel/Editor.h>

namespace {

bool isDocReady()
{
    return kvapCurrentDocument() && curDwg() && !kvedPendingFiberlessDocSwitch(nullptr);
}

} // namespace

void ReferenceHilighter::ProcessSelectionChange(
    const std::vector<std::shared_ptr<KvOCGeneralTreeNodeItem>>& selectedItems)
{
    if (!ERHighlightEnabled())
        return;
    ClearHighlightSet();
    // The base class asks for the rows by position; an empty stack stands for a null row.
    AddSelection(selectedItems.size(), [&](std::size_t row) {
        return selectedItems[row] ? GetNestedIdStack(*selectedItems[row]) : NestedIdStack();
    });
}

void ReferenceHilighter::ClearHighlightSet()
{
    if (isDocReady())
        ReferenceHilighterBase::ClearHighlightSet();
}

void ReferenceHilighter::Highlight(bool on)
{
    if (isDocReady())
        ReferenceHilighterBase::Highlight(on);
}

void ReferenceHilighter::GetPickfirstDefIds(KvDbObjectIdArray& definitionIds)
{
    if (isDocReady())
        OnPickfirstModified(definitionIds);
}

ReferenceHilighter::NestedPaths ReferenceHilighter::BuildFullPathsForItem(const KvOCGeneralTreeNodeItem* item)
{
    return item ? ReferenceHilighterBase::BuildFullPathsForItem(GetNestedIdStack(*item)) : NestedPaths();
}

ReferenceHilighter::NestedIdStack ReferenceHilighter::GetNestedIdStack(const KvOCGeneralTreeNodeItem& item)
{
    // The row's own id comes first, then its parents outwards, stopping before the root row. For C
    // inside B inside the top-level A this gives C, B, A.
    NestedIdStack stack{item.kvdbObjId()};
    for (const KvOCGeneralTreeNodeItem* row = item.parent();
         row && row->depth() >= KvOCGeneralTreeNodeItem::kTopLevelDepth; row = row->parent())
        stack.push_back(row->kvdbObjId());
    return stack;
}
