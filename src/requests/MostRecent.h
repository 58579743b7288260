// Decides which copy of each file is the most recent: the one in memory, the local file or the store's.
#pragma once

#include "requests/Processor.h"

namespace Request {

// The way to the document-management store. This plug-in has none, and passes null.
class IMostRecent {
public:
    virtual bool IsAuthenticated() const = 0;
    virtual void FillPelvoFileData(const KvApDocument& document, FileDataInfo& record) const = 0;
    // The most-recent bits of a file that is both stored and local.
    virtual int ComparePelvoAndLocal(FileDataInfo& record) const = 0;

protected:
    ~IMostRecent() = default;
};

// These run the status and local-status requests first. Bits that a record has already stay.
void MostRecent(const IMostRecent* store, const KvApDocument& document, Attachment::FileData& record, int context);
void MostRecent(const IMostRecent* store, const KvApDocument& document, std::vector<Attachment::FileData>& records,
                int context);
// Unless `checkMemoryModified`, unsaved changes do not make the copy in memory the most recent.
void MostRecent(const IMostRecent* store, const KvApDocument& document, Attachment::FileData& record,
                bool checkMemoryModified);
void MostRecent(const IMostRecent* store, const KvApDocument& document, std::vector<Attachment::FileData>& records,
                bool checkMemoryModified);

// Only the bits, from the facts that the record has.
void MostRecent_FillMostRecent(const IMostRecent* store, const KvApDocument& document, Attachment::FileData& record);
// The bits of both copies when their checksums agree, else none.
int MostRecent_ComparePelvoAndLocal(const Attachment::FileData& record);

} // namespace Request

class MostRecent final : public Request::Processor {
public:
    MostRecent(const Request::IMostRecent* store, const KvApDocument& document) : Processor(document), m_store(store) {}

    using Processor::Process;
    void Process(std::vector<Attachment::FileData>& records, int context) override;

    void SetCheckMemoryModified(bool check) { m_checkMemoryModified = check; }
    bool IsAuthenticated() const { return m_store && m_store->IsAuthenticated(); }
    void FillPelvoFileData(const KvApDocument& document, Attachment::FileData& record) const;
    void FillPelvoFileData(const KvApDocument& document, std::vector<Attachment::FileData>& records) const;
    int ComparePelvoAndLocalEx(Attachment::FileData& record) const;
    void FillMostRecent(Attachment::FileData& record) const;
    // As if the file were not in the store.
    void FillMostRecent_LocalStatus(Attachment::FileData& record) const;

private:
    int bitsOf(Attachment::FileData& record) const;
    bool memoryMatchesLocalFile(const Attachment::FileData& record) const;

    const Request::IMostRecent* m_store; // The caller's; may be null.
    bool m_checkMemoryModified = true;
};
