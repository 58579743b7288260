/*
 * Builds the tree of rows for one drawing in a single pass: the root row first, then groups for
 * drawings, images, data links and other files. The records of the drawing's direct references are
 * fetched once into m_topLevel. The drawings' pass walks them, goes down into nested drawings by
 * recursion, and sets the other kinds aside as pointers for the later groups. That pass therefore
 * has to run first, and m_topLevel must not be resized afterwards. Rows enter the tree through
 * addTreeNode, which also keeps the greatest depth and the list of rows with a record.
 */
#include "palette/tree/XrefTreeBuilder.h"

#include "hostdb/KrxUtil.h"
#include "palette/ManagerAccess.h"
#include "palette/items/KvOCDataLinkXrefTreeNodeItem.h"
#include "palette/items/KvOCDgnXrefTreeNodeItem.h"
#include "palette/items/KvOCDwfXrefTreeNodeItem.h"
#include "palette/items/KvOCDwgXrefTreeNodeItem.h"
#include "palette/items/KvOCImageXrefTreeNodeItem.h"
#include "palette/items/KvOCPdfXrefTreeNodeItem.h"
#include "palette/items/KvOCXrefTreeRootItem.h"
#include "palette/tree/ContextMenus.h"
#include "requests/AttachmentName.h"
#include "requests/KorvelChildren.h"
#include "requests/KorvelStatus.h"
#include "requests/LocalStatus.h"
#include "requests/SharedGraphScope.h"

#include <korvel/Xrefs.h>

#include <algorithm>

namespace FileType = Attachment::FileType;

namespace {

bool isDataLink(const Attachment::FileData& record)
{
    return record.FileType() == FileType::kDataLink || record.FileType() == FileType::kDataExtractionLink;
}

} // namespace

XrefTreeBuilder::XrefTreeBuilder(const KvApDocument* document, const ContextMenus& menus)
    : m_document(document), m_menus(menus)
{
}

XrefTree XrefTreeBuilder::build(const KvDbDatabase* database, const ContextMenus& menus)
{
    const KvApDocument* document = KrxUtil::GetDocFromDb(database);
    XrefTreeBuilder builder(document, menus);
    if (!document) {
        builder.addRoot();
        // A member is not moved by a plain return, so without std::move the tree would be copied.
        return std::move(builder.m_tree);
    }

    // Both scopes last until the function returns, and so cover the requests made for nested
    // drawings too.
    const Request::SharedGraphScope oneGraph(*document);
    const ManagerAccess::ComparableListScope oneComparableList;
    // The groups hang themselves under the first root, so it has to exist before them. The order
    // of the calls below is the order of the groups on the screen.
    builder.addRoot();
    builder.m_topLevel = builder.withFacts(Request::KorvelChildren(*document));
    builder.buildDwgXrefTree();
    builder.buildImageXrefTree();
    builder.buildDataLinksXrefTree();
    builder.buildOtherFileXrefTree();
    return std::move(builder.m_tree);
}

XrefTreeBuilder::Records XrefTreeBuilder::withFacts(Records records) const
{
    if (records.empty())
        return records;

    // Data links come last, and named and with their status already. Each request would go to the disk for them again.
    const auto firstLink = std::ranges::find_if(records, isDataLink);
    // The links are moved out before their emptied places are erased. With no link, firstLink is
    // the end and both steps do nothing. For a drawing, a PDF and a link, the requests up to the
    // status see two records, and LocalStatus sees all three again.
    Records links(std::make_move_iterator(firstLink), std::make_move_iterator(records.end()));
    records.erase(firstLink, records.end());
    // Naming fills the paths and types first, as each request does for itself.
    Request::AttachmentName(*m_document, records);
    Request::KorvelStatus(*m_document, records, Request::kContextPalette);
    std::ranges::move(links, std::back_inserter(records));
    Request::LocalStatus(*m_document, records);
    return records;
}

void XrefTreeBuilder::addTreeNode(std::shared_ptr<KvOCXrefTreeNodeItem> item, Item* parent, bool dataValid)
{
    // The depth is read next and depends on the parent, so the parent is set first.
    item->setParent(parent);
    m_tree.greatestDepth = std::max(m_tree.greatestDepth, item->depth());
    // The raw pointer is taken before the item is moved to its owner, which keeps the row alive as
    // long as the tree.
    if (dataValid)
        m_tree.xrefValidTreeNodes.push_back(item.get());
    if (parent)
        parent->addChild(std::move(item));
    else
        m_tree.xrefTreeNodeRoots.push_back(std::move(item));
}

// The record may have been moved from when this returns, so callers go on with the row's own
// fileData().
template <class Row>
Row& XrefTreeBuilder::addRow(Item& parent, Attachment::FileData& record)
{
    auto item = std::make_shared<Row>();
    Row& row = *item;
    // A drawing's status takes as long to work out as it has parents, and it has a row under each.
    if (const auto first = m_tree.fileIdentiferMap.find(record.KvdbObjectId()); first != m_tree.fileIdentiferMap.end())
        row.showSameAs(*first->second);
    else
        row.setFileData(std::move(record));
    addTreeNode(std::move(item), &parent, /*dataValid=*/true);
    return row;
}

void XrefTreeBuilder::addRoot()
{
    auto root = std::make_shared<KvOCXrefTreeRootItem>();
    root->setContextMenu(m_menus.activeDwgMenu);
    addTreeNode(std::move(root), nullptr, /*dataValid=*/true);
}

template <class Group, class Fill>
void XrefTreeBuilder::addGroup(Fill fill)
{
    Item* root = m_tree.xrefTreeNodeRoots.front().get();
    // The group joins the root only once it has rows. An empty one is dropped here and leaves no
    // trace in the tree or in its greatest depth.
    auto group = std::make_shared<Group>();
    // The rows take their depth from the group, before it is known whether there will be any.
    group->setParent(root);
    fill(*group);
    if (group->childCount() > 0)
        addTreeNode(std::move(group), root, /*dataValid=*/false);
}

template <class Group>
void XrefTreeBuilder::addGroupOf(std::initializer_list<FileType::Enum> types)
{
    addGroup<Group>([&](Item& group) {
        for (Attachment::FileData* record : m_otherKinds)
            if (std::ranges::find(types, record->FileType()) != types.end())
                addNonDWGXrefTree(group, *record);
    });
}

void XrefTreeBuilder::buildDwgXrefTree()
{
    KvDbObjectIdArray compared;
    kvdbComparedXref(compared, m_comparisonCopies, nullptr);
    // Each row looks itself up in these.
    std::ranges::sort(m_comparisonCopies);
    // The copies are left out by binary search during this walk, so they must be sorted by now.
    addGroup<KvOCDwgXrefTreeNodeItem>([this](Item& group) { iterateDwgXrefTree(group, m_topLevel); });
}

void XrefTreeBuilder::buildImageXrefTree()
{
    addGroupOf<KvOCImageXrefTreeNodeItem>({FileType::kRasterImage});
}

void XrefTreeBuilder::buildDataLinksXrefTree()
{
    addGroupOf<KvOCDataLinkXrefTreeNodeItem>({FileType::kDataLink});
}

void XrefTreeBuilder::buildOtherFileXrefTree()
{
    // DWF and DGN share a group and PDF has its own, so this adds two groups, one or none.
    addGroupOf<KvOCOtherFileXrefTreeNodeItem>({FileType::kDwf, FileType::kDgn});
    addGroupOf<KvOCPdfXrefTreeNodeItem>({FileType::kPdf});
}

// Only records of m_topLevel may be kept by pointer, as that list outlives the walk. The children
// of a nested drawing are in a local list of addReferencesOf, so their rows are made at once. A
// skipped comparison copy also takes everything below it out of the tree.
void XrefTreeBuilder::iterateDwgXrefTree(Item& parent, Records& children)
{
    // The drawing's own images, underlays and links have groups of their own.
    const bool showsAllKinds = parent.depth() >= Item::kTopLevelDepth;
    for (Attachment::FileData& record : children) {
        if (std::ranges::binary_search(m_comparisonCopies, record.KvdbObjectId()))
            continue;
        if (record.FileType() == FileType::kDwg)
            addReferencesOf(addDWGXrefTreeNodeItem(parent, record));
        else if (showsAllKinds)
            addNonDWGXrefTree(parent, record);
        else
            m_otherKinds.push_back(&record);
    }
}

void XrefTreeBuilder::addReferencesOf(KvOCXrefTreeNodeItem& drawingRow)
{
    Attachment::FileData& drawing = *drawingRow.fileData();
    // No entry means not met yet, true means an ancestor of this row, and false means walked to
    // the end. If A attaches B and B attaches A, the inner A gets a row but nothing below it.
    const auto met = m_isBeingWalked.find(drawing.KvdbObjectId());
    const bool isRepeat = met != m_isBeingWalked.end();
    const bool leadsBackToAncestor = isRepeat && met->second;
    // The budget is tested before the children are counted, so the last repeat can pass it: at
    // 49,999, ten more are still shown, and at 50,009 the next repeat stops.
    if (leadsBackToAncestor || (isRepeat && m_repeatedRows >= kRepeatedRowBudget))
        return;

    Records children = withFacts(Request::KorvelChildren(drawing, *m_document->database()));
    if (children.empty())
        return;
    if (isRepeat)
        m_repeatedRows += children.size();
    // The recursion adds entries to the map, but references to the values of an unordered_map stay
    // valid when it grows.
    bool& isBeingWalked = m_isBeingWalked[drawing.KvdbObjectId()];
    isBeingWalked = true;
    iterateDwgXrefTree(drawingRow, children);
    isBeingWalked = false;
}

KvOCXrefTreeNodeItem& XrefTreeBuilder::addDWGXrefTreeNodeItem(Item& parent, Attachment::FileData& record)
{
    auto& row = addRow<KvOCDwgXrefTreeNodeItem>(parent, record);
    row.setXrefMenu(m_menus.xrefMenu);
    row.setBrokenXrefMenu(m_menus.brokenXrefMenu);
    // try_emplace keeps the first nested row, from which addRow fills later rows of the same
    // drawing, including one at the top level.
    if (row.depth() > Item::kTopLevelDepth)
        m_tree.fileIdentiferMap.try_emplace(row.fileData()->KvdbObjectId(), &row);
    return row;
}

void XrefTreeBuilder::addNonDWGXrefTree(Item& parent, Attachment::FileData& record)
{
    switch (record.FileType()) {
    case FileType::kRasterImage:
        return addRow<KvOCImageXrefTreeNodeItem>(parent, record).setContextMenu(m_menus.otherFilesMenu);
    case FileType::kDwf:
        return addRow<KvOCDwfXrefTreeNodeItem>(parent, record).setContextMenu(m_menus.otherFilesMenu);
    case FileType::kDgn:
        return addRow<KvOCDgnXrefTreeNodeItem>(parent, record).setContextMenu(m_menus.otherFilesMenu);
    case FileType::kPdf:
        return addRow<KvOCPdfXrefTreeNodeItem>(parent, record).setContextMenu(m_menus.otherFilesMenu);
    case FileType::kDataLink:
        return addRow<KvOCDataLinkXrefTreeNodeItem>(parent, record).setContextMenu(m_menus.dataLinksMenu);
    // A type without a case, such as kDataExtractionLink, gets no row.
    default:
        return;
    }
}
