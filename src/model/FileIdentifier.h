// The key of a reference: the host object that references the file and, when it is known, the file's kind.
#pragma once

#include "model/Fact.h"
#include "model/FileType.h"

#include <korvel/ObjectId.h>
#include <korvel/Status.h>

class KvDbDwgFiler;

namespace Attachment {

class FileIdentifier {
public:
    FileIdentifier() = default;
    explicit FileIdentifier(const KvDbObjectId& id) : objectId(id) {}
    FileIdentifier(const KvDbObjectId& id, const boost::optional<FileType::Enum>& type) : objectId(id)
    {
        fileType.assign(type);
    }

    const KvDbObjectId& KvdbObjectId() const { return objectId; }
    void SetKvdbObjectId(const KvDbObjectId& id) { objectId = id; }

    FileType::Enum FileType() const { return fileType.value(); }
    boost::optional<FileType::Enum> GetFileType_() const { return fileType.optional(); }
    bool IsFileTypeSet() const { return fileType.isSet(); }
    void SetFileType(FileType::Enum type) { fileType.set(type); }
    void ClearFileType() { fileType.clear(); }

    void clear()
    {
        objectId = {};
        fileType.clear();
    }
    void assertValid() const {}

    // By id when both have one, otherwise by type number: all records of one type that lack an id are one key.
    bool operator<(const FileIdentifier& other) const
    {
        if (objectId.isNull() || other.objectId.isNull())
            return FileType() < other.FileType();
        return objectId < other.objectId;
    }
    bool operator==(const FileIdentifier& other) const { return !(*this < other) && !(other < *this); }

    Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const;
    Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer);

private:
    KvDbObjectId objectId;
    Fact<FileType::Enum> fileType;
};

} // namespace Attachment
