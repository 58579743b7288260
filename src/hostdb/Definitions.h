// What image and underlay definitions share: listing them as records, and reloading a list of such records.
#pragma once

#include "hostdb/Dictionary.h"
#include "model/FileData.h"

namespace FvxUtil::Definitions {

// Appends a record with id and type for each entry that opens. Answers the dictionary's open status.
Korv::ErrorStatus AppendRecords(const KvDbObjectId& dictionaryId, Attachment::FileType::Enum fileType,
                                std::vector<Attachment::FileData>& records);

// The block of the attached drawing that holds the definition; null for the open drawing's own.
KvDbObjectId XrefBlockOf(const KvDbObjectId& definitionId);
// A block that does not open counts as resolved.
bool LiesInUnresolvedXref(const KvDbObjectId& definitionId);
// The block under which the database's graph holds the definition's drawing; none when it does not hold it.
boost::optional<KvDbObjectId> FindXrefBlock(const KvDbDatabase& database, const KvDbObjectId& definitionId);

// Opens each record's definition for reading with a `Pointer`, has `reload(definition, record)` reload it and name the
// record, and then sets the record's path from `fileName(definition)`. Answers the first error.
template <class Pointer, class Reload, class FileName>
Korv::ErrorStatus ReloadEach(std::vector<Attachment::FileData>& records, std::vector<Korv::ErrorStatus>& statuses,
                             Reload reload, FileName fileName)
{
    statuses.clear();
    Korv::ErrorStatus firstError = Korv::kOk;
    for (Attachment::FileData& record : records) {
        const Pointer definition(record.KvdbObjectId(), KvDb::kRead);
        if (!definition) {
            record.clear();
            statuses.push_back(definition.openStatus());
        } else if (LiesInUnresolvedXref(record.KvdbObjectId())) {
            // Nothing of that drawing is shown, so this is no error of the batch.
            record.clear();
            statuses.push_back(Korv::kInvalidInput);
            continue;
        } else {
            statuses.push_back(reload(*definition, record));
            if (std::wstring path = fileName(definition.object()); !path.empty())
                record.SetFullFileName(std::move(path));
        }
        if (firstError == Korv::kOk)
            firstError = statuses.back();
    }
    return firstError;
}

} // namespace FvxUtil::Definitions
