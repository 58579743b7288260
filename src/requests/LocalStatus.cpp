/*
 * Finds out whether each record's file exists on disk and notes the answer in the record. Process
 * fills the types first, because the host drawing is tested differently from references. An answer
 * that is already there is kept, both by Process and by Get.
 */
#include "requests/LocalStatus.h"

#include "hostdb/Kved.h"
#include "requests/FilenameAndType.h"

#include <korvel/Files.h>

using Attachment::FileData;

namespace Request {

namespace {

bool hasLocalFile(const FileData& record)
{
    if (record.GetFileType() == Attachment::FileType::kHostDrawing) {
        const Util::AbsoluteFilePath path = record.AbsoluteFilePath();
        // DWGTITLED is 1 once the drawing has been given a name. A new drawing has no file of its
        // own yet, whatever its path says.
        return kved::ShortVar(SysVar::kDwgTitled) == 1 && !path.str().empty() && path.Exists();
    }
    return !record.FullFileName().empty() && record.AbsoluteFilePathExists() && record.AbsoluteFilePath().Exists();
}

} // namespace

void LocalStatus_::Process(std::vector<FileData>& records, int /*context*/)
{
    Request::FilenameAndType(*GetContext().document, records);
    for (FileData& record : records) {
        if (!GetLocal(record).has_value())
            ProcessOne(record, &FileDataInfo::localStatusFetched);
    }
}

void LocalStatus_::Get(FileData& record) const
{
    if (!GetLocal(record).has_value())
        record.SetLocal(hasLocalFile(record));
    // On this platform the file's time and checksum are neither read nor stored.
    if (record.Local())
        Attachment::SetLocalFileInfo(record, _SYSTEMTIME(), 0);
}

void LocalStatus_::Copy(FileData& to, const FileData& from) const
{
    to.SetLocal(from.Local());
    // Without a local file there is nothing more to copy, and the target's checksum and time stay
    // as they were.
    if (!from.Local())
        return;
    to.SetLocalCheckSum(from.LocalCheckSum());
    if (const auto time = from.GetLocalTime())
        to.SetLocalTime(*time);
}

void LocalStatus(const KvApDocument& document, FileData& record)
{
    FileDataList single(record);
    LocalStatus(document, single.list);
}

void LocalStatus(const KvApDocument& document, std::vector<FileData>& records)
{
    LocalStatus_(document).Process(records, kContextPalette);
}

} // namespace Request
