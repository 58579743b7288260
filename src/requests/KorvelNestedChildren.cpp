/*
 * Walks everything below a drawing and returns it as one flat list. The direct children come from
 * KorvelChildren, and a single GatherKorvelDependents then expands them one after the other, so
 * what it has walked under one child is not walked again under the next. The raw list may name a
 * reference several times; it is sorted, reduced and named only after the walk. One
 * SharedGraphScope spans all of it.
 */
#include "requests/KorvelNestedChildren.h"

#include "model/ApplicationException.h"
#include "requests/FilenameAndType.h"
#include "requests/KorvelChildren.h"
#include "requests/SharedGraphScope.h"

#include <algorithm>
#include <unordered_set>

using Attachment::FileData;
namespace FileType = Attachment::FileType;

namespace {

// Appends a record and all below it, depth first. A drawing reference is walked only the first time it is met, which
// ends cycles and keeps the cost linear however many paths lead to it.
class GatherKorvelDependents {
public:
    // The root counts as walked from the start, so a cycle that leads back to it does not expand
    // it again. For the host drawing rootId is null, which also keeps a drawing record without an
    // id from being expanded.
    GatherKorvelDependents(std::vector<FileData>& result, const KvDbDatabase& hostDatabase, KvDbObjectId rootId)
        : m_result(result), m_hostDatabase(hostDatabase), m_walked{rootId}
    {
    }

    void operator()(FileData&& first)
    {
        m_pending.push_back(std::move(first));
        while (!m_pending.empty()) {
            FileData& record = m_result.emplace_back(std::move(m_pending.back()));
            m_pending.pop_back();
            // A drawing met again is still listed, just not expanded; the repeat goes when the
            // list is reduced.
            if (record.FileType() == FileType::kDwg && m_walked.insert(record.KvdbObjectId()).second) {
                std::vector<FileData> children = Request::KorvelChildren(record, m_hostDatabase);
                // Pushed in reverse, because the stack is popped from its end: children A, B are
                // stored as B, A, so A and all below it come out before B.
                std::move(children.rbegin(), children.rend(), std::back_inserter(m_pending));
            }
        }
    }

private:
    std::vector<FileData>& m_result;
    const KvDbDatabase& m_hostDatabase;
    std::unordered_set<KvDbObjectId> m_walked;
    std::vector<FileData> m_pending; // Our own stack, since chains can be thousands deep. The next record is last.
};

void sortAndKeepEachOnce(std::vector<FileData>& records)
{
    std::erase_if(records, [](const FileData& record) {
        return !record.IsFileTypeSet() || record.FileType() == FileType::kHostDrawing;
    });
    std::ranges::stable_sort(records, FileData_lt);
    const auto isSame = [](const FileData& a, const FileData& b) { return a.Identifier() == b.Identifier(); };
    // unique drops only neighbours, so it needs the sort before it.
    records.erase(std::unique(records.begin(), records.end(), isSame), records.end());
}

} // namespace

void KorvelNestedChildren::Process()
{
    walk(nullptr);
}

void KorvelNestedChildren::Process(std::vector<FileData>& records, int /*context*/)
{
    if (!records.empty())
        walk(&records.front());
}

void KorvelNestedChildren::walk(FileData* root)
{
    const KvApDocument& document = *GetContext().document;
    const KvDbDatabase& database = *document.database();
    const Request::SharedGraphScope oneGraph(document);
    try {
        std::vector<FileData> level =
            root ? Request::KorvelChildren(*root, database) : Request::KorvelChildren(database);
        // Must follow the call above, which fills the root's id.
        GatherKorvelDependents gather(m_result, database, root ? root->KvdbObjectId() : KvDbObjectId());
        for (FileData& record : level)
            gather(std::move(record));

        if (m_result.size() > 1)
            sortAndKeepEachOnce(m_result);
        Request::FilenameAndType(document, m_result);
    } catch (const Util::Exceptions::ApplicationException&) {
        // What was gathered until then is the answer.
    }
}

std::vector<FileData> Request::KorvelNestedChildren(const KvApDocument& document)
{
    ::KorvelNestedChildren processor(document);
    processor.Process();
    return processor.TakeResult();
}

std::vector<FileData> Request::KorvelNestedChildren(FileData& root, const KvApDocument& document)
{
    ::KorvelNestedChildren processor(document);
    FileDataList single(root);
    processor.Process(single.list, kContextPalette);
    return processor.TakeResult();
}
