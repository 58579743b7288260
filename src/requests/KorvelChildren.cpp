/*
 * Lists what one drawing refers to directly: attached drawings from the reference graph, then
 * images, underlays and data links from that drawing's own database. The entry points differ only
 * in how they find the graph node; gather does the rest and appends to m_result. It does not clear
 * that list, so each request builds its own processor. Names are mostly left empty here, for the
 * other processors to fill.
 */
#include "requests/KorvelChildren.h"

#include "hostdb/DataLink.h"
#include "hostdb/Dictionary.h"
#include "hostdb/DocData.h"
#include "hostdb/KrxUtil.h"
#include "hostdb/UnderlayKinds.h"
#include "requests/FilenameAndType.h"
#include "requests/KorvelId.h"
#include "requests/ReferenceGraph.h"
#include "requests/SharedGraphScope.h"

#include <korvel/Images.h>

using Attachment::FileData;
namespace FileType = Attachment::FileType;

namespace {

// The shared pointer keeps the graph alive after the local scope has ended. Callers must hold it
// while they use a node, since nodes are plain pointers into the graph.
boost::shared_ptr<const KvDbXrefGraph> graphOf(const KvApDocument& document)
{
    const Request::SharedGraphScope scope(document);
    boost::shared_ptr<const KvDbXrefGraph> graph = scope.graph();
    // A caller's scope keeps its graph itself, and wants it gone when it ends.
    if (scope.isOutermost())
        ovik_service::CDocData::Of(document).GetRequestCache().SetLastXrefGraph(graph);
    return graph;
}

} // namespace

// The database serves only to find its document. If there is none, processing ends at once and the
// result is empty.
KorvelChildren::KorvelChildren(const KvDbDatabase& database) : Processor({.document = KrxUtil::GetDocFromDb(&database)})
{
}

void KorvelChildren::Process()
{
    const KvApDocument* document = GetContext().document;
    if (!document)
        return;
    const auto graph = graphOf(*document);
    const bool isWorking = document->database() == curDwg();
    // The root node stands for the working drawing alone. Another document's drawing is looked up
    // by its database, and gather does nothing if that gives null.
    gather(*graph, isWorking ? graph->rootNode() : graph->xrefNode(document->database()), isWorking);
}

void KorvelChildren::Process(std::vector<FileData>& records, int /*context*/)
{
    const KvApDocument* document = GetContext().document;
    if (!document || records.empty())
        return;
    // The type decides which branch follows, so it must be filled first. This runs over all the
    // records, but only the first one is taken as the parent.
    Request::FilenameAndType(*document, records);

    const FileData& parent = records.front();
    if (parent.GetFileType() == FileType::kHostDrawing) {
        const auto graph = graphOf(*document);
        gather(*graph, graph->rootNode(), true);
    } else if (parent.GetFileType() == FileType::kDwg) {
        Request::KorvelId(*document, records);
        // The host drawing's node has no block either, and must not pass for that of an unknown reference.
        if (!parent.KvdbObjectId().isNull())
            ProcessBlock(parent.KvdbObjectId());
    }
}

void KorvelChildren::ProcessBlock(const KvDbObjectId& blockId)
{
    if (const KvApDocument* document = GetContext().document) {
        const auto graph = graphOf(*document);
        gather(*graph, graph->xrefNode(blockId), false);
    }
}

// With isHost set, drawings that nothing refers to are listed under the host too, as they would
// otherwise appear nowhere. If the host refers to A, and B has no incoming reference, the first
// loop adds A and the second adds B.
void KorvelChildren::gather(const KvDbXrefGraph& graph, const KvDbXrefGraphNode* node, bool isHost)
{
    if (!node)
        return;
    // A graph of one node holds just the drawing itself, so there are no references to look for.
    if (graph.numNodes() > 1) {
        m_result.reserve(node->outgoing().size());
        for (const KvDbXrefGraphNode* attached : node->outgoing())
            addDrawing(attached);
        for (int index = 0; isHost && index < graph.numNodes(); ++index) {
            const KvDbXrefGraphNode* other = graph.xrefNode(index);
            // A node with an incoming reference is left to its own parent. The host has none
            // either, so it is excluded by comparison.
            if (other->incoming().empty() && other != node)
                addDrawing(other);
        }
    }
    // A node without a database, which has nothing to search, yields its drawings only.
    if (const KvDbDatabase* database = node->database()) {
        addImages(*database);
        addUnderlays(*database);
        addDataLinks(*database);
    }
}

void KorvelChildren::addDrawing(const KvDbXrefGraphNode* node)
{
    // Tested before a record is added, so that a skipped drawing leaves no empty entry behind.
    if (!node || kvdbIsComparedReference(node->btrId()) || kvdbiSkipDisplayForTrace(node->btrId()))
        return;
    FileData& record = m_result.emplace_back(node->btrId());
    record.SetFileType(FileType::kDwg);
    record.SetFileDataStatus(Attachment::GetFileDataStatus(*node));
}

void KorvelChildren::addImages(const KvDbDatabase& database)
{
    KvDbObjectIdArray ids;
    FvxUtil::Dictionary::GetEntryIds(KvDbRasterImageDef::imageDictionary(&database), ids);
    for (const KvDbObjectId& id : ids) {
        FileData& record = m_result.emplace_back(id);
        record.SetFileType(FileType::kRasterImage);
        record.SetFileDataStatus(Pelvo::FileDataStatus::kStatusNone);
    }
}

void KorvelChildren::addUnderlays(const KvDbDatabase& database)
{
    // The reference into m_result holds only until the next record is added, so each record is
    // completed at once. A definition of an unknown kind is still listed, but without a type.
    const auto add = [this](const KvDbObject& definition) {
        FileData& record = m_result.emplace_back(definition.objectId());
        if (const FvxUtil::UnderlayKind* kind = FvxUtil::FindUnderlayKind(definition.isA()))
            record.SetFileType(kind->fileType);
        record.SetFileDataStatus(Pelvo::FileDataStatus::kStatusNone);
    };

    const KvDbObjectPointer<KvDbDictionary> namedObjects(database.namedObjectsDictionaryId(), KvDb::kRead);
    if (!namedObjects)
        return;
    for (const FvxUtil::UnderlayKind& kind : FvxUtil::UnderlayKinds()) {
        // A drawing need not have a dictionary for each kind; a missing one is passed over.
        if (KvDbObjectId dictionaryId; namedObjects->getAt(kind.dictionaryKey, dictionaryId) == Korv::kOk)
            FvxUtil::Dictionary::ForEach<KvDbObject>(dictionaryId, add);
    }
}

void KorvelChildren::addDataLinks(const KvDbDatabase& database)
{
    const KvDbDataLinkManager* manager = database.getDataLinkManager();
    if (!manager)
        return;
    for (const KvDbObjectId& id : manager->dataLinks()) {
        const KvDbObjectPointer<KvDbDataLink> link(id, KvDb::kRead);
        // The record is added only once the link has passed the test, and is filled in place.
        if (FvxUtil::DataLink::IsIncludedDataLink(link.object()))
            FvxUtil::DataLink::GetFileData(link.object(), m_result.emplace_back(id));
    }
}

std::vector<FileData> Request::KorvelChildren(const KvApDocument& document)
{
    ::KorvelChildren processor(document);
    processor.Process();
    return processor.TakeResult();
}

std::vector<FileData> Request::KorvelChildren(const KvDbDatabase& database)
{
    ::KorvelChildren processor(database);
    processor.Process();
    return processor.TakeResult();
}

// The short way needs type, id and name all present. A parent that lacks one goes through Process,
// which fills type and name, and for a drawing the id, before it looks for children.
std::vector<FileData> Request::KorvelChildren(FileData& parent, const KvDbDatabase& hostDatabase)
{
    ::KorvelChildren processor(hostDatabase);
    // A walk asks about thousands of parents that have nothing left to fill, and so need not be copied.
    if (parent.GetFileType() == FileType::kDwg && !parent.KvdbObjectId().isNull() && !parent.FullFileName().empty()) {
        processor.ProcessBlock(parent.KvdbObjectId());
    } else {
        FileDataList single(parent);
        processor.Process(single.list, kContextPalette);
    }
    return processor.TakeResult();
}
