/*
 * Works out, as a set of bits, which copies of a file are the newest. Process first collects the
 * facts: KorvelStatus tells about memory, LocalStatus about the file on disk, and the store adds
 * its own when the user is signed in. Only then does bitsOf turn them into bits, so the order of
 * these steps matters. Without a store, memory and disk alone decide.
 */
#include "requests/MostRecent.h"

#include "hostdb/DocData.h"
#include "model/ApplicationException.h"
#include "requests/KorvelStatus.h"
#include "requests/LocalStatus.h"

using Attachment::FileData;
using Attachment::kMostRecentInMemory;
using Attachment::kMostRecentLocal;
using Attachment::kMostRecentPelvo;
namespace FileType = Attachment::FileType;

void MostRecent::Process(std::vector<FileData>& records, int context)
{
    const KvApDocument& document = *GetContext().document;
    Request::KorvelStatus(document, records, context);
    Request::LocalStatus(document, records);

    if (IsAuthenticated()) {
        try {
            FillPelvoFileData(document, records);
        } catch (const Util::Exceptions::ApplicationException& failure) {
            // The caller still gets what can be said without the store.
            for (FileData& record : records)
                FillMostRecent_LocalStatus(record);
            throw Util::Exceptions::ApplicationException(failure);
        }
    }
    for (FileData& record : records)
        FillMostRecent(record);
}

void MostRecent::FillPelvoFileData(const KvApDocument& document, FileData& record) const
{
    if (m_store)
        m_store->FillPelvoFileData(document, record);
}

void MostRecent::FillPelvoFileData(const KvApDocument& document, std::vector<FileData>& records) const
{
    for (FileData& record : records)
        FillPelvoFileData(document, record);
}

int MostRecent::ComparePelvoAndLocalEx(FileData& record) const
{
    return m_store ? m_store->ComparePelvoAndLocal(record) : Request::MostRecent_ComparePelvoAndLocal(record);
}

void MostRecent::FillMostRecent(FileData& record) const
{
    // Bits that are set are not worked out again; a caller that wants new ones clears them first,
    // as KorvelReload_::update does.
    if (!GetMostRecent(record))
        record.SetMostRecent(bitsOf(record));
}

void MostRecent::FillMostRecent_LocalStatus(FileData& record) const
{
    // Hides the store's answer while the bits are worked out, then puts it back as it was, so that
    // an unknown answer stays unknown and does not turn into false.
    const boost::optional<bool> isStored = GetPelvoed(record);
    record.SetPelvoed(false);
    FillMostRecent(record);
    record.pelvoed.assign(isStored);
}

int MostRecent::bitsOf(FileData& record) const
{
    // Unsaved changes beat every other copy, so only the in-memory bit is returned, even when a
    // local or stored file exists.
    if (m_checkMemoryModified && record.InMemory() && record.Modified())
        return kMostRecentInMemory;

    const bool isStored = record.Pelvoed() && IsAuthenticated();
    if (!record.Local()) {
        if (isStored)
            return kMostRecentPelvo;
        // With neither a local nor a stored file, the copy in memory is the only one left; without
        // that, no bit is set.
        return record.InMemory() ? kMostRecentInMemory : 0;
    }

    const int bits = isStored ? ComparePelvoAndLocalEx(record) : kMostRecentLocal;
    // Memory can only join a local file that is itself among the newest. A loaded, unchanged image
    // with a local file and no store gets the local and in-memory bits; if the comparison returns
    // 0, the result stays 0.
    return (bits & kMostRecentLocal) && memoryMatchesLocalFile(record) ? bits | kMostRecentInMemory : bits;
}

bool MostRecent::memoryMatchesLocalFile(const FileData& record) const
{
    if (!record.InMemory())
        return false;
    switch (record.FileType()) {
    case FileType::kHostDrawing:
        // The host drawing can differ from its file, so the checksums must agree. For references,
        // being in memory is enough.
        return ovik_service::CDocData::Of(*GetContext().document).DrawingCheckSum() == record.LocalCheckSum();
    case FileType::kDataLink:
    case FileType::kDataExtractionLink:
    case FileType::kOtherFile:
        return false;
    default:
        return true;
    }
}

namespace Request {

void MostRecent(const IMostRecent* store, const KvApDocument& document, FileData& record, int context)
{
    FileDataList single(record);
    MostRecent(store, document, single.list, context);
}

void MostRecent(const IMostRecent* store, const KvApDocument& document, std::vector<FileData>& records, int context)
{
    ::MostRecent(store, document).Process(records, context);
}

// The type of the last argument picks the overload: a bool lands here, an int is taken as the
// context.
void MostRecent(const IMostRecent* store, const KvApDocument& document, FileData& record, bool checkMemoryModified)
{
    FileDataList single(record);
    MostRecent(store, document, single.list, checkMemoryModified);
}

void MostRecent(const IMostRecent* store, const KvApDocument& document, std::vector<FileData>& records,
                bool checkMemoryModified)
{
    ::MostRecent processor(store, document);
    // Has to be set before Process, which works out the bits.
    processor.SetCheckMemoryModified(checkMemoryModified);
    processor.Process(records, kContextPalette);
}

void MostRecent_FillMostRecent(const IMostRecent* store, const KvApDocument& document, FileData& record)
{
    ::MostRecent(store, document).FillMostRecent(record);
}

int MostRecent_ComparePelvoAndLocal(const FileData& record)
{
    // Different checksums show that the copies differ, not which is newer: 5 and 5 give both bits,
    // 5 and 7 give 0.
    return record.PelvoCheckSum() == record.LocalCheckSum() ? kMostRecentLocal | kMostRecentPelvo : 0;
}

} // namespace Request
