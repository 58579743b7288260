// Reloads references in batches: drawings, then images, then underlays, each batch last record first.
// The caller holds the document's lock.
#pragma once

#include "model/ApplicationException.h"
#include "requests/MostRecent.h"

// Is told a batch's records and, position by position, how each reload went.
using ReloadMsgFunc = void (*)(const std::vector<Attachment::FileData>& records,
                               const std::vector<Korv::ErrorStatus>& statuses);

class KorvelReload_ final : public Request::Processor {
public:
    KorvelReload_(const Request::IMostRecent* store, const KvApDocument& document) : Processor(document), m_store(store)
    {
    }

    using Processor::Process;
    void Process(std::vector<Attachment::FileData>& records, int context) override;

    // Files a copy of the record in its batch; throws KvReloadException for a type that does not exist.
    void sort(const Attachment::FileData& record);

    void SetPrintImageReloadMsgFunc(ReloadMsgFunc report) { m_reportImages = report; }
    void SetPrintUnderlayReloadMsgFunc(ReloadMsgFunc report) { m_reportUnderlays = report; }
    void SetPrintPointCloudReloadMsgFunc(ReloadMsgFunc report) { m_reportPointClouds = report; }
    void SetPrintQXModelReloadMsgFunc(ReloadMsgFunc report) { m_reportModels = report; }

private:
    using Batch = std::vector<Attachment::FileData>;

    void finish(Batch& batch, const std::vector<Korv::ErrorStatus>& statuses, ReloadMsgFunc report) const;
    void update(Attachment::FileData& record, Korv::ErrorStatus status) const;

    const Request::IMostRecent* m_store; // The caller's; may be null.
    Batch m_images;
    Batch m_drawings;
    Batch m_underlays;
    // These three kinds are filed, but neither reloaded nor reported on this platform.
    Batch m_pointClouds;
    Batch m_newerPointClouds;
    Batch m_models;
    ReloadMsgFunc m_reportImages = nullptr;
    ReloadMsgFunc m_reportUnderlays = nullptr;
    ReloadMsgFunc m_reportPointClouds = nullptr;
    ReloadMsgFunc m_reportModels = nullptr;
};

namespace Request {

// The caller's records only get their types, names and ids; the results go to the callbacks, which may be null,
// and to the request cache.
void KorvelReload(const IMostRecent* store, const KvApDocument& document, Attachment::FileData& record,
                  ReloadMsgFunc reportImages, ReloadMsgFunc reportUnderlays, ReloadMsgFunc reportPointClouds,
                  ReloadMsgFunc reportModels);
void KorvelReload(const IMostRecent* store, const KvApDocument& document, std::vector<Attachment::FileData>& records,
                  ReloadMsgFunc reportImages, ReloadMsgFunc reportUnderlays, ReloadMsgFunc reportPointClouds,
                  ReloadMsgFunc reportModels);

namespace Exceptions {

class KvReloadException : public Util::Exceptions::ApplicationException {
public:
    explicit KvReloadException(Korv::ErrorStatus status)
        : ApplicationException(Util::MakeNarrowString(L"KvReloadException")), m_status(status)
    {
    }

    Korv::ErrorStatus status() const { return m_status; }

private:
    Korv::ErrorStatus m_status;
};

} // namespace Exceptions
} // namespace Request
