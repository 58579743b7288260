// The record of one referenced file, or of the drawing itself. It is a value: the requests fill its facts step by
// step, and each row of the palette keeps a copy.
#pragma once

#include "model/AbsoluteFilePath.h"
#include "model/FileDataStatus.h"
#include "model/FileIdentifier.h"

#include <korvel/Blocks.h>
#include <korvel/Database.h>

#include <boost/shared_ptr.hpp>

#include <ctime>
#include <string>
#include <vector>

class KvDbXrefGraphNode;
struct _SYSTEMTIME;

namespace Pelvo {
class Service;
}

struct FileDataInfo {
    FileDataInfo() = default;
    FileDataInfo(const FileDataInfo& other) { copyData(other); }
    FileDataInfo(FileDataInfo&& other) noexcept;
    FileDataInfo& operator=(const FileDataInfo& other);
    FileDataInfo& operator=(FileDataInfo&& other) noexcept;
    ~FileDataInfo() = default;

    // Takes all but the service handle. A type or status that the other lacks is cleared, and so keeps its number.
    void copyData(const FileDataInfo& other);

    boost::shared_ptr<Pelvo::Service> serviceHandle;
    Attachment::FileIdentifier identifier;
    Attachment::Fact<bool> inMemory;
    Attachment::Fact<bool> modified;
    Attachment::Fact<Pelvo::FileDataStatus::Value> fileDataStatus;
    std::wstring fullFileName; // Where the file was found.
    Attachment::Fact<std::wstring> absoluteFilePath;
    std::wstring displayName;

    bool localStatusFetched = false;
    Attachment::Fact<bool> local;
    Attachment::Fact<KvDbDate> localTime;
    std::int64_t localCheckSum = 0; // 0 for none.
    Attachment::Fact<int> mostRecent;

    // What the document-management store knows of the file.
    bool havePelvoData = false;
    Attachment::Fact<bool> pelvoed;
    Attachment::Fact<bool> libraryFile;
    Attachment::Fact<bool> checkedOut;
    std::int32_t latestVersion = 0;
    Attachment::Fact<std::int64_t> pelvoCheckSum;
};

namespace Attachment {

// X() answers a fact's stored value, set or not; GetX() answers it only when it is set.
class FileData : public FileDataInfo {
public:
    static const FileData kNull;
    // The host drawing before its facts are filled.
    static const FileData kActiveDwg;

    FileData() = default;
    explicit FileData(const KvDbObjectId& id) { SetKvdbObjectId(id); }
    explicit FileData(const FileIdentifier& id) { SetIdentifier(id); }
    explicit FileData(const std::wstring& fileName, bool = false) { SetFullFileName(fileName); }
    explicit FileData(const Util::AbsoluteFilePath& path) { SetFullFileName(path); }
    FileData(FileType::Enum type, int) { SetFileType(type); }

    void clear() { copyData(kNull); }
    int init();
    FileDataInfo& GetFileDataInfo() { return *this; }
    const FileDataInfo& GetFileDataInfo() const { return *this; }

    FileIdentifier Identifier() const { return {KvdbObjectId(), GetFileType()}; }
    void SetIdentifier(const FileIdentifier& id);
    const KvDbObjectId& KvdbObjectId() const { return identifier.KvdbObjectId(); }
    void SetKvdbObjectId(const KvDbObjectId& id) { identifier.SetKvdbObjectId(id); }

    FileType::Enum FileType() const { return identifier.FileType(); }
    boost::optional<FileType::Enum> GetFileType() const { return identifier.GetFileType_(); }
    bool IsFileTypeSet() const { return identifier.IsFileTypeSet(); }
    void SetFileType(FileType::Enum type) { identifier.SetFileType(type); }
    void ClearFileType() { identifier.ClearFileType(); }

    bool InMemory() const { return inMemory.value(); }
    void SetInMemory(bool isInMemory) { inMemory.set(isInMemory); }
    bool Modified() const { return modified.value(); }
    // What is modified is in memory.
    void SetModified(bool isModified);

    Pelvo::FileDataStatus::Value FileDataStatus() const { return fileDataStatus.value(); }
    // Unreferenced never replaces orphaned, which says more.
    void SetFileDataStatus(Pelvo::FileDataStatus::Value status);

    const std::wstring& FullFileName() const { return fullFileName; }
    const std::wstring& GetFullFileName() const { return fullFileName; }
    // The absolute path becomes the name too, unless that is relative: then there is none.
    void SetFullFileName(std::wstring fileName);
    void SetFullFileName(const Util::AbsoluteFilePath& path);
    std::wstring FileName() const;
    std::wstring FileNameWithoutExtension() const;
    Util::AbsoluteFilePath AbsoluteFilePath() const;
    // Whether the record has such a path; the disk is not asked.
    bool AbsoluteFilePathExists() const { return absoluteFilePath.isSet(); }

    const std::wstring& DisplayName() const { return displayName; }
    const std::wstring& GetDisplayName() const { return displayName; }
    void SetDisplayName(std::wstring name) { displayName = std::move(name); }

    bool Local() const { return local.value(); }
    boost::optional<bool> GetLocal() const { return local.optional(); }
    void SetLocal(bool isLocal) { local.set(isLocal); }
    void ClearLocal() { local.clear(); }

    // A file that has a time or a checksum is local. The empty date and the checksum 0 stand for none.
    const KvDbDate& LocalTime() const { return localTime.value(); }
    boost::optional<KvDbDate> GetLocalTime() const { return localTime.optional(); }
    void SetLocalTime(const KvDbDate& date);
    void SetLocalTime(const std::tm& time) { SetLocalTime(ToDate(time)); }
    void ClearLocalTime() { localTime.clear(); }
    // Calendar times are not converted on this platform.
    static KvDbDate ToDate(const std::tm&) { return {}; }
    std::int64_t LocalCheckSum() const { return localCheckSum; }
    void SetLocalCheckSum(std::int64_t checkSum);

    int MostRecent() const { return mostRecent.value(); }
    boost::optional<int> GetMostRecent() const { return mostRecent.optional(); }
    // A copy that is the most recent exists, so the bits also set "in memory" and "local".
    void SetMostRecent(int bits);
    void ClearMostRecent() { mostRecent.clear(); }

    bool HavePelvoData() const { return havePelvoData; }
    bool Pelvoed() const { return pelvoed.value(); }
    boost::optional<bool> GetPelvoed() const { return pelvoed.optional(); }
    void SetPelvoed(bool isStored) { pelvoed.set(isStored); }
    void ClearPelvoed() { pelvoed.clear(); }
    bool LibraryFile() const { return libraryFile.value(); }
    boost::optional<bool> GetLibraryFile() const { return libraryFile.optional(); }
    bool CheckedOut() const { return checkedOut.value(); }
    std::int32_t LatestVersion() const { return latestVersion; }
    std::int64_t PelvoCheckSum() const { return pelvoCheckSum.value(); }
};

Pelvo::FileDataStatus::Value GetFileDataStatus(KvDb::XrefStatus status);
Pelvo::FileDataStatus::Value GetFileDataStatus(const KvDbXrefGraphNode& node);
// The status to show, which the record also takes: one that is loaded needs reloading when its file is newer.
// The host drawing has none, and is left alone.
Pelvo::FileDataStatus::Value GetFileDataStatus(FileData& record, bool alternativeForms);

// Does nothing on this platform.
void SetLocalFileInfo(FileData& record, const _SYSTEMTIME& time, long long checkSum);

} // namespace Attachment

inline bool FileData_lt(const Attachment::FileData& a, const Attachment::FileData& b)
{
    return a.Identifier() < b.Identifier();
}
