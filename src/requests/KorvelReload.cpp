/*
 * Reloads references kind by kind and passes on how each reload went. Process fills the ids, lets
 * sort file copies of the records into batches, then reloads one batch at a time and hands it to
 * finish, which updates the copies and calls the report callback. All batches share one vector of
 * statuses, so finish has to run before the next reload is given that vector.
 */
#include "requests/KorvelReload.h"

#include "hostdb/RasterImage.h"
#include "hostdb/RequestCache.h"
#include "hostdb/Underlay.h"
#include "hostdb/Xref.h"
#include "requests/KorvelId.h"

using Attachment::FileData;
namespace FileType = Attachment::FileType;

void KorvelReload_::Process(std::vector<FileData>& records, int /*context*/)
{
    Request::KorvelId(*GetContext().document, records);
    // All records are filed before the first reload, so a type that makes sort throw stops the
    // request while nothing has been reloaded yet.
    for (auto record = records.rbegin(); record != records.rend(); ++record)
        sort(*record);

    std::vector<Korv::ErrorStatus> statuses;
    FvxUtil::Xref::ReloadAll(m_drawings, statuses);
    // Drawings have no callback; their outcome goes to the request cache only.
    finish(m_drawings, statuses, nullptr);
    FvxUtil::RasterImage::Reload(m_images, statuses);
    finish(m_images, statuses, m_reportImages);
    FvxUtil::UnderlayRef::Reload(m_underlays, statuses);
    finish(m_underlays, statuses, m_reportUnderlays);
}

void KorvelReload_::sort(const FileData& record)
{
    // The first four types have nothing to reload here and are passed over without an error. There
    // is no default case, so only a value that no case names gets to the throw.
    switch (record.FileType()) {
    case FileType::kHostDrawing:
    case FileType::kDataLink:
    case FileType::kDataExtractionLink:
    case FileType::kOtherFile:
        return;
    case FileType::kDwg:
        return m_drawings.push_back(record);
    case FileType::kRasterImage:
        return m_images.push_back(record);
    case FileType::kDwf:
    case FileType::kDgn:
    case FileType::kPdf:
        return m_underlays.push_back(record);
    case FileType::kPointCloud:
        return m_pointClouds.push_back(record);
    case FileType::kPointCloudEx:
        return m_newerPointClouds.push_back(record);
    case FileType::kQXModel:
        return m_models.push_back(record);
    }
    throw Request::Exceptions::KvReloadException(Korv::kNotApplicable);
}

void KorvelReload_::finish(Batch& batch, const std::vector<Korv::ErrorStatus>& statuses, ReloadMsgFunc report) const
{
    // Statuses belong to records by position. When the counts differ, no record is updated, since
    // it could get the status of another.
    if (batch.size() == statuses.size()) {
        for (std::size_t index = 0; index < batch.size(); ++index)
            update(batch[index], statuses[index]);
    }
    if (report && !batch.empty())
        report(batch, statuses);
}

void KorvelReload_::update(FileData& record, Korv::ErrorStatus status) const
{
    const KvApDocument& document = *GetContext().document;
    // After a failure, what is in memory is no longer what is in the file: it counts as modified.
    record.SetInMemory(status == Korv::kOk);
    record.SetModified(status != Korv::kOk);
    // FillMostRecent keeps bits that are set, so the old ones must be cleared first. For a local
    // image that is not in the store, a good reload gives the local and in-memory bits, a failed
    // one the local bit alone.
    if (GetMostRecent(record)) {
        record.ClearMostRecent();
        Request::MostRecent_FillMostRecent(m_store, document, record);
    }
    // Comes last, so that the cache is given the new flags and bits.
    ovik_service::RequestCache::AddOrUpdateItem(document, record);
}

void Request::KorvelReload(const IMostRecent* store, const KvApDocument& document, FileData& record,
                           ReloadMsgFunc reportImages, ReloadMsgFunc reportUnderlays, ReloadMsgFunc reportPointClouds,
                           ReloadMsgFunc reportModels)
{
    FileDataList single(record);
    KorvelReload(store, document, single.list, reportImages, reportUnderlays, reportPointClouds, reportModels);
}

void Request::KorvelReload(const IMostRecent* store, const KvApDocument& document, std::vector<FileData>& records,
                           ReloadMsgFunc reportImages, ReloadMsgFunc reportUnderlays, ReloadMsgFunc reportPointClouds,
                           ReloadMsgFunc reportModels)
{
    // The batches are never emptied, so each request takes a new processor.
    KorvelReload_ processor(store, document);
    processor.SetPrintImageReloadMsgFunc(reportImages);
    processor.SetPrintUnderlayReloadMsgFunc(reportUnderlays);
    processor.SetPrintPointCloudReloadMsgFunc(reportPointClouds);
    processor.SetPrintQXModelReloadMsgFunc(reportModels);
    processor.Process(records, kContextPalette);
}
