/*
 * Writes and reads the key through the host's filer: the id as 64 bits, then one more item whose
 * kind depends on the filer. Both methods must keep the same order and the same branch.
 */
#include "model/FileIdentifier.h"

#include "model/FilerItems.h"

#include <korvel/Object.h>

namespace Attachment {

Korv::ErrorStatus FileIdentifier::dwgOutFields(KvDbDwgFiler* filer) const
{
    if (!filer)
        return Korv::kNullPointer;
    if (const auto status = kvdb::writeItem(*filer, static_cast<std::int64_t>(objectId.value())); status != Korv::kOk)
        return status;
    return filer->isFileFiler() ? filer->writeBool(false) : filer->writeInt32(FileType());
}

Korv::ErrorStatus FileIdentifier::dwgInFields(KvDbDwgFiler* filer)
{
    if (!filer)
        return Korv::kNullPointer;
    std::int64_t id = 0;
    if (const auto status = kvdb::readItem(*filer, id); status != Korv::kOk)
        return status;
    objectId = KvDbObjectId(static_cast<std::uint64_t>(id));

    // The flag is read only to step past what dwgOutFields wrote; the type stays as it was.
    if (filer->isFileFiler()) {
        bool placeholder = false;
        return filer->readBool(placeholder);
    }
    std::int32_t type = 0;
    const Korv::ErrorStatus status = filer->readInt32(type);
    if (status == Korv::kOk)
        SetFileType(static_cast<FileType::Enum>(type));
    return status;
}

} // namespace Attachment
