// Lists what one drawing references directly, in this order: the drawings it attaches, those that nothing attaches
// (for the host drawing only), images, DWF, DGN and PDF underlays, data links. The records have their ids and types;
// the other requests fill the rest. Open a SharedGraphScope around many such requests.
#pragma once

#include "requests/Processor.h"

class KorvelChildren final : public Request::Processor {
public:
    explicit KorvelChildren(const KvApDocument& document) : Processor(document) {}
    // Works on the document that holds the database; without one, it finds nothing.
    explicit KorvelChildren(const KvDbDatabase& database);

    // The children of the document's drawing.
    void Process() override;
    // The children of the list's first record.
    void Process(std::vector<Attachment::FileData>& records, int context) override;
    // The children of a drawing reference.
    void ProcessBlock(const KvDbObjectId& blockId);

    std::vector<Attachment::FileData> TakeResult() { return std::move(m_result); }

    // These kinds are not listed on this platform.
    void IteratePointCloudDictionary(const KvDbDatabase&) {}
    void IteratePointCloudExDictionary(const KvDbDatabase&) {}
    void IterateQXModelDictionary(const KvDbDatabase&) {}

private:
    void gather(const KvDbXrefGraph& graph, const KvDbXrefGraphNode* node, bool isHost);
    void addDrawing(const KvDbXrefGraphNode* node);
    void addImages(const KvDbDatabase& database);
    void addUnderlays(const KvDbDatabase& database);
    void addDataLinks(const KvDbDatabase& database);

    std::vector<Attachment::FileData> m_result;
};

namespace Request {

std::vector<Attachment::FileData> KorvelChildren(const KvApDocument& document);
std::vector<Attachment::FileData> KorvelChildren(const KvDbDatabase& database);
// The parent, the host drawing or a drawing reference, comes back with its type, name and id filled.
std::vector<Attachment::FileData> KorvelChildren(Attachment::FileData& parent, const KvDbDatabase& hostDatabase);

} // namespace Request
