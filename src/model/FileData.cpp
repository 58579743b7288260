/*
 * Copies and updates the record of a referenced file so that linked facts stay in step. All
 * copying and moving, and clear() too, end in one template, which leaves the target's service
 * handle as it was. Several setters also raise a second fact that the first one implies, but
 * lowering or clearing the first leaves the second alone.
 */
#include "model/FileData.h"

#include "model/Path.h"

namespace {

// Assigning the whole identifier would also bring over the number that an unset type still holds.
// A target of type 7 that takes from an untyped source still answers 7 from FileType(), while
// IsFileTypeSet() turns false.
void takeIdentifier(Attachment::FileIdentifier& to, const Attachment::FileIdentifier& from)
{
    to.SetKvdbObjectId(from.KvdbObjectId());
    if (from.IsFileTypeSet())
        to.SetFileType(from.FileType());
    else
        to.ClearFileType();
}

// One body for copying and moving, so that the two cannot drift apart.
template <class Source>
void takeData(FileDataInfo& to, Source&& from)
{
    // Moving a string onto itself would leave its text unspecified.
    if (&to == &from)
        return;
    takeIdentifier(to.identifier, from.identifier);
    to.inMemory = from.inMemory;
    to.modified = from.modified;
    to.fileDataStatus.assign(from.fileDataStatus.optional());
    // Each forward gives up only the member named, so the source's other members can still be read
    // afterwards. A const source makes the same lines copy.
    to.fullFileName = std::forward<Source>(from).fullFileName;
    to.absoluteFilePath = std::forward<Source>(from).absoluteFilePath;
    to.displayName = std::forward<Source>(from).displayName;
    to.localStatusFetched = from.localStatusFetched;
    to.local = from.local;
    to.localTime = from.localTime;
    to.localCheckSum = from.localCheckSum;
    to.mostRecent = from.mostRecent;
    to.havePelvoData = from.havePelvoData;
    to.pelvoed = from.pelvoed;
    to.libraryFile = from.libraryFile;
    to.checkedOut = from.checkedOut;
    to.latestVersion = from.latestVersion;
    to.pelvoCheckSum = from.pelvoCheckSum;
}

} // namespace

FileDataInfo::FileDataInfo(FileDataInfo&& other) noexcept
{
    takeData(*this, std::move(other));
}

FileDataInfo& FileDataInfo::operator=(const FileDataInfo& other)
{
    copyData(other);
    return *this;
}

FileDataInfo& FileDataInfo::operator=(FileDataInfo&& other) noexcept
{
    takeData(*this, std::move(other));
    return *this;
}

void FileDataInfo::copyData(const FileDataInfo& other)
{
    takeData(*this, other);
}

namespace Attachment {

const FileData FileData::kNull(std::wstring(), false);
const FileData FileData::kActiveDwg(FileType::kHostDrawing, 0);

// Resets these four plain fields only; facts such as localTime and pelvoed keep both value and
// flag.
int FileData::init()
{
    havePelvoData = false;
    localCheckSum = 0;
    latestVersion = 0;
    localStatusFetched = false;
    return 0;
}

void FileData::SetIdentifier(const FileIdentifier& id)
{
    takeIdentifier(identifier, id);
}

void FileData::SetModified(bool isModified)
{
    modified.set(isModified);
    if (isModified)
        SetInMemory(true);
}

void FileData::SetFileDataStatus(Pelvo::FileDataStatus::Value status)
{
    // Comparing the optional makes a cleared status count as not orphaned, even if it still holds
    // 6. With 6 set, 7 is dropped but 1 replaces it.
    const bool isOrphaned = fileDataStatus.optional() == Pelvo::FileDataStatus::kOrphaned;
    if (!isOrphaned || status != Pelvo::FileDataStatus::kUnreferenced)
        fileDataStatus.set(status);
}

void FileData::SetFullFileName(std::wstring fileName)
{
    fullFileName = std::move(fileName);
    // An empty name also sets the fact, to the empty text. A relative one replaces the fact with a
    // fresh one, so unlike clear() it leaves no earlier path readable.
    if (fullFileName.empty() || Util::Path::IsPathRooted(fullFileName) || Util::Path::IsPathURL(fullFileName))
        absoluteFilePath.set(fullFileName);
    else
        absoluteFilePath = {};
}

void FileData::SetFullFileName(const Util::AbsoluteFilePath& path)
{
    absoluteFilePath.set(path.str());
    fullFileName = path.str();
}

std::wstring FileData::FileName() const
{
    return Util::Path::GetFileName(fullFileName);
}

std::wstring FileData::FileNameWithoutExtension() const
{
    return Util::Path::GetFileNameWithoutExtension(fullFileName);
}

Util::AbsoluteFilePath FileData::AbsoluteFilePath() const
{
    return Util::AbsoluteFilePath(absoluteFilePath.isSet() ? absoluteFilePath.value() : std::wstring());
}

void FileData::SetLocalTime(const KvDbDate& date)
{
    // The local flag stays as it was, since losing the time does not mean that the file is gone.
    if (date == KvDbDate(KvDbDate::kEmptyDate)) {
        ClearLocalTime();
        return;
    }
    localTime.set(date);
    SetLocal(true);
}

void FileData::SetLocalCheckSum(std::int64_t checkSum)
{
    localCheckSum = checkSum;
    if (checkSum != 0)
        SetLocal(true);
}

void FileData::SetMostRecent(int bits)
{
    // Absent bits lower nothing: 3 raises both flags, 4 raises neither.
    mostRecent.set(bits);
    if (bits & kMostRecentInMemory)
        SetInMemory(true);
    if (bits & kMostRecentLocal)
        SetLocal(true);
}

void SetLocalFileInfo(FileData&, const _SYSTEMTIME&, long long) {}

} // namespace Attachment
