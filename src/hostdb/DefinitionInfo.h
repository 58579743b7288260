// What the snapshots of an image and of an underlay have in common. A snapshot is a value: it keeps nothing open,
// and its setters change the drawing only once they are marked as pending and the changes are processed.
#pragma once

#include <korvel/Files.h>
#include <korvel/ObjectId.h>

namespace FvxUtil {

class DefinitionInfo {
public:
    enum Status : std::int32_t {
        kBadFile = -1, // An image file that is there, but of no known type.
        kNotFound = 0,
        kUnloaded = 1,
        kLoaded = 2,
        kDetached = 3, // Only ever a wanted state.
    };

    const std::wstring& name() const { return m_name; }
    const std::wstring& savedPath() const { return m_savedPath; }
    const std::wstring& activePath() const { return m_activePath; }
    Status status() const { return m_status; }
    // Of the file at the saved path.
    const CFileStatus& fileStatus() const { return m_fileStatus; }
    std::int64_t fileSize() const { return m_fileSize; }
    KvDbObjectId id() const { return m_id; }
    std::int32_t entityCount() const { return m_entityCount; }
    // Whether an entity that shows the definition lies on a locked layer.
    bool isLocked() const { return m_locked; }
    std::uint32_t changeFields() const { return m_changeFields; }
    bool isValid() const { return m_valid; }

protected:
    void markIf(bool mark, std::uint32_t change) { m_changeFields |= mark ? change : 0; }
    bool isPending(std::uint32_t changes) const { return (m_changeFields & changes) != 0; }
    // Ignores a status that cannot be wanted.
    void wantStatus(int status, bool mark, std::uint32_t change);
    // False, with an empty status, when there is no file at the saved path.
    bool readFileStatus();

    std::wstring m_previousName;
    std::wstring m_name;
    std::wstring m_savedPath;
    std::wstring m_activePath;
    Status m_status = kNotFound;
    CFileStatus m_fileStatus;
    std::int64_t m_fileSize = 0;
    KvDbObjectId m_id;
    std::int32_t m_entityCount = 0;
    bool m_locked = false;
    std::uint32_t m_changeFields = 0;
    bool m_valid = false;
};

} // namespace FvxUtil
