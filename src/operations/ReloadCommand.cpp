#include "operations/ReloadCommand.h"

#include "hostdb/BlockTableIterator.h"
#include "hostdb/RasterImage.h"
#include "hostdb/RequestCache.h"
#include "hostdb/Underlay.h"
#include "hostdb/XrefPath.h"
#include "model/ApplicationException.h"
#include "operations/PaletteOperation.h"
#include "requests/KorvelNestedChildren.h"
#include "requests/KorvelReload.h"

#include <korvel/Documents.h>
#include <korvel/Editor.h>

#include <unordered_set>

namespace Command {
namespace {

using Records = std::vector<Attachment::FileData>;

void appendDefinitions(const KvDbDatabase& database, Records& records)
{
    for (const auto list : {FvxUtil::ImageDictionary::getDefinitions, FvxUtil::UnderlayDictionary::getDefinitions}) {
        if (Records definitions; list(database, definitions) == Korv::kOk)
            std::move(definitions.begin(), definitions.end(), std::back_inserter(records));
    }
}

// The walk over the graph misses a reference that is neither loaded nor inserted, and what lies in an unloaded one.
void appendWhatIsNotLoaded(const KvDbDatabase& database, Records& records)
{
    const KvDbObjectPointer<KvDbBlockTable> table(database.blockTableId(), KvDb::kRead);
    if (!table)
        return;
    std::unordered_set<KvDbObjectId> listed;
    for (const Attachment::FileData& record : records)
        listed.insert(record.KvdbObjectId());

    for (const KvDbBlockTableRecord* block :
         kvdb::ConstBlockTableIterator(*table, /*skipDeleted=*/true, /*openErased=*/false)) {
        if (!block || !block->isFromExternalReference())
            continue;
        const auto status = Attachment::GetFileDataStatus(block->xrefStatus());
        KvDbObjectIdArray inserts;
        if (status == Pelvo::FileDataStatus::kLoaded ||
            block->getBlockReferenceIds(inserts, /*directOnly=*/true, /*forceValidity=*/false) != Korv::kOk)
            continue;

        if (inserts.empty() && !listed.contains(block->objectId())) {
            Attachment::FileData& record = records.emplace_back(FvxUtil::GetXrefPath(database, block));
            record.SetKvdbObjectId(block->objectId());
            record.SetFileDataStatus(status);
        }
        if (const KvDbDatabase* kept = block->xrefDatabase(/*includeUnresolved=*/true))
            appendDefinitions(*kept, records);
    }
}

} // namespace

void Reload::execute()
{
    runPaletteOperation([](KvApDocument&) {
        entry();
        kvedPrompt(L"");
    });
}

void Reload::entry()
{
    const KvApDocument* document = kvapCurrentDocument();
    if (!document)
        return;
    try {
        const ovik_service::AutoEnableRequestCache cache(*document);
        Attachment::FileData root = Attachment::FileData::kActiveDwg;
        Records records = Request::KorvelNestedChildren(root, *document);
        appendWhatIsNotLoaded(*document->database(), records);
        Request::KorvelReload(nullptr, *document, records, PrintImageReloadMsg, PrintUnderlayReloadMsg,
                              PrintPointCloudReloadMsg, nullptr);
    } catch (const Util::Exceptions::ApplicationException&) {
        // What was reloaded stays so, and the next refresh shows the rest.
    }
}

void Reload::add(const std::wstring&) {}
void Reload::remove(const std::wstring&) {}
void Reload::PrintImageReloadMsg(const Records&, const std::vector<Korv::ErrorStatus>&) {}
void Reload::PrintUnderlayReloadMsg(const Records&, const std::vector<Korv::ErrorStatus>&) {}
void Reload::PrintPointCloudReloadMsg(const Records&, const std::vector<Korv::ErrorStatus>&) {}

} // namespace Command
