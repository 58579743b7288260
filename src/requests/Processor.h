// The base of all requests. A processor is made on the stack for one document, fills one kind of fact in a list of
// records, and is thrown away. It first runs the requests that it depends on; all but the status request skip what is
// filled already, so one list can go through a chain of them.
#pragma once

#include "model/FileData.h"

#include <korvel/Documents.h>

namespace Request {

// The "context" number that a caller passes on to the status request; the other requests ignore it.
inline constexpr int kContextNoOrphanTest = 2;
inline constexpr int kContextOrphanedParent = 14; // Images and underlays count as orphaned.
inline constexpr int kContextPalette = 30;        // Changes nothing.

struct Context {
    const KvDbDatabase* database = nullptr; // Null for the document's own.
    const KvApDocument* document = nullptr;
};

class Processor {
public:
    // Runs a processor that needs no list.
    virtual void Process() {}
    virtual void Process(std::vector<Attachment::FileData>& records, int context) = 0;
    // Computes this processor's facts for one record, or copies them from another.
    virtual void Get(Attachment::FileData&) const {}
    virtual void Copy(Attachment::FileData& /*to*/, const Attachment::FileData& /*from*/) const {}

    const Context& GetContext() const { return m_context; }
    // Get, but only once for each reference while the document's request cache is enabled.
    void ProcessOne(Attachment::FileData& record, bool FileDataInfo::*done) const;

    static auto GetFileType(const Attachment::FileData& record) { return record.GetFileType(); }
    static auto GetMostRecent(const Attachment::FileData& record) { return record.GetMostRecent(); }
    static auto GetLocal(const Attachment::FileData& record) { return record.GetLocal(); }
    static auto GetPelvoed(const Attachment::FileData& record) { return record.GetPelvoed(); }
    static const std::wstring& GetFullFileName(const Attachment::FileData& record) { return record.FullFileName(); }
    static const std::wstring& GetDisplayName(const Attachment::FileData& record) { return record.DisplayName(); }

protected:
    explicit Processor(const Context& context) : m_context(context) {}
    explicit Processor(const KvApDocument& document) : m_context{.document = &document} {}
    ~Processor() = default;

private:
    Context m_context;
};

// Lets a request for one record run on a list. The record takes the result when the scope ends, however it ends.
struct FileDataList {
    explicit FileDataList(Attachment::FileData& record) : target(&record), list(1, record) {}
    ~FileDataList()
    {
        if (!list.empty())
            *target = std::move(list.back());
    }
    FileDataList(const FileDataList&) = delete;
    FileDataList& operator=(const FileDataList&) = delete;

    Attachment::FileData* target; // The caller's.
    std::vector<Attachment::FileData> list;
};

} // namespace Request
