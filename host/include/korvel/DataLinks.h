// Data links to spreadsheets, and the tables that use them.
#pragma once

#include <korvel/Blocks.h>

#include <optional>

class KvDbDataLink : public KvDbObject {
    KV_RUNTIME_CLASS(KvDbDataLink)

    enum Option : int { kInternalLink = 0x1 };
    enum SourceContext : int { kFoundPath = 0x2, kSavedPath = 0x102 };
    enum PathOption : int { kStoreAsGiven = 2, kStoreFullPath = 4 };
    enum UpdateDirection : int { kFromSource = 1, kToSource = 2 };

    const KvString& name() const;
    Korv::ErrorStatus setName(const KvString& name);
    KvString dataAdapterId() const;
    int option() const;

    // For kFoundPath: kSourceMissing without the file, kSourceUnresolved when it may not or cannot be read.
    Korv::ErrorStatus getSourceFiles(SourceContext context, KvArray<KvString>& files) const;
    Korv::ErrorStatus repathSourceFiles(const KvString& path, PathOption option);
    // The tables that use the link, each followed by its linked-table data.
    KvDbObjectIdArray getTargets() const;
    // "KVEXCEL_SOURCEDATE" is the source's modification time at the last update, in seconds.
    std::optional<std::int64_t> getCustomData(const KvString& key) const;
    Korv::ErrorStatus update(UpdateDirection direction, int option);
};

class KvDbDataLinkManager {
public:
    explicit KvDbDataLinkManager(KvDbDatabase& database) : m_database(database) {}

    KvDbObjectIdArray dataLinks() const;
    // Takes the link off the list, without erasing it. Needs the document's lock.
    Korv::ErrorStatus removeDataLink(KvDbObjectId id);

private:
    KvDbDatabase& m_database;
};

// A table's cells. The stand-in's tables have one column, and a row for each link they were made with.
class KvDbLinkedTableData : public KvDbObject {
    KV_RUNTIME_CLASS(KvDbLinkedTableData)

    int numRows() const;
    int numColumns() const { return 1; }
    // Null for a cell that is not linked.
    KvDbObjectId getDataLink(int row, int column) const;
    // Unlinks the range that the cell belongs to. This object or its table must be open for writing.
    Korv::ErrorStatus removeDataLink(int row, int column);
};

struct KvCellRange {
    int topRow, leftColumn, bottomRow, rightColumn;
};

class KvDbTable : public KvDbEntity {
    KV_RUNTIME_CLASS(KvDbTable)

    // Usable for as long as the table is open.
    KvDbLinkedTableData* content() const;
    int numRows() const { return content()->numRows(); }
    int numColumns() const { return content()->numColumns(); }
    // The links of the cells in the range, each once.
    Korv::ErrorStatus getDataLink(const KvCellRange& range, KvDbObjectIdArray& links) const;
};

class KvDataLinkFileManagerReactor : public KvRxObject {
public:
    virtual void dataLinkFileModified(const KvDbObjectId& /*dataLinkId*/) {}
};

// Exported as "AddDataLinkFileManagerReactor" and "RemoveDataLinkFileManagerReactor" by the service "KorvKvApp".
using KvDataLinkReactorFunction = int (*)(KvDataLinkFileManagerReactor* reactor);
