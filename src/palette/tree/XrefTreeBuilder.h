// Turns a drawing's references into rows. One builder does one rebuild, from one xref graph. Each record is moved into
// its row.
#pragma once

#include "palette/tree/XrefTree.h"

class KvApDocument;
struct ContextMenus;

class XrefTreeBuilder {
public:
    // Drawings that attach the same drawings double the rows with each layer. Once so many rows have repeated others,
    // a drawing whose references are shown elsewhere gets its own row and none below it.
    static constexpr std::size_t kRepeatedRowBudget = 50'000;

    // A null database gives the root row alone.
    static XrefTree build(const KvDbDatabase* database, const ContextMenus& menus);

private:
    using Records = std::vector<Attachment::FileData>;
    using Item = KvOCGeneralTreeNodeItem;

    XrefTreeBuilder(const KvApDocument* document, const ContextMenus& menus);

    void addRoot();
    void buildDwgXrefTree();
    void buildImageXrefTree();
    void buildDataLinksXrefTree();
    void buildOtherFileXrefTree();
    template <class Group, class Fill>
    void addGroup(Fill fill);
    template <class Group>
    void addGroupOf(std::initializer_list<Attachment::FileType::Enum> types);

    void iterateDwgXrefTree(Item& parent, Records& children);
    void addReferencesOf(KvOCXrefTreeNodeItem& drawingRow);
    KvOCXrefTreeNodeItem& addDWGXrefTreeNodeItem(Item& parent, Attachment::FileData& record);
    void addNonDWGXrefTree(Item& parent, Attachment::FileData& record);
    template <class Row>
    Row& addRow(Item& parent, Attachment::FileData& record);
    void addTreeNode(std::shared_ptr<KvOCXrefTreeNodeItem> item, Item* parent, bool dataValid);

    Records withFacts(Records records) const;

    const KvApDocument* m_document; // Null for the root row alone.
    const ContextMenus& m_menus;
    XrefTree m_tree;
    Records m_topLevel;
    // Those of m_topLevel that are no drawings, met while the drawings' rows are made. The other groups look through
    // these alone, and not once each through every record of a drawing with thousands of references.
    std::vector<Attachment::FileData*> m_otherKinds;
    std::unordered_map<KvDbObjectId, bool> m_isBeingWalked; // For each drawing met so far that has references.
    KvDbObjectIdArray m_comparisonCopies;
    std::size_t m_repeatedRows = 0;
};
