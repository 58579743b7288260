// The fixture of the tests that read and change a drawing's blocks and definitions.
#pragma once

#include "model/FileData.h"
#include "support/HostTest.h"

#include <korvel/Xrefs.h>

#include <set>

using Records = std::vector<Attachment::FileData>;
using Statuses = std::vector<Korv::ErrorStatus>;

template <class T>
KvDbObjectPointer<T> reading(KvDbObjectId id)
{
    return {id, KvDb::kRead};
}

template <class T>
KvDbObjectPointer<T> writing(KvDbObjectId id)
{
    return {id, KvDb::kWrite};
}

inline Attachment::FileData recordOf(KvDbObjectId id, Attachment::FileType::Enum type)
{
    return Attachment::FileData(Attachment::FileIdentifier(id, type));
}

// Hears what is marked modified in the current drawing, and in those attached to it, for the length of a scope.
class Modifications : KvDbDatabaseReactor {
public:
    Modifications() { curDwg()->addReactor(this); }
    ~Modifications() override { curDwg()->removeReactor(this); }

    bool has(KvDbObjectId id) const { return m_ids.contains(id); }

private:
    void objectModified(const KvDbDatabase*, const KvDbObject* object) override { m_ids.insert(object->objectId()); }

    std::set<KvDbObjectId> m_ids;
};

class DrawingDbTest : public HostTest {
protected:
    Util::AbsoluteFilePath file(const std::string& name) const { return Util::AbsoluteFilePath(project.path(name)); }

    KvDbDatabase& databaseOf(const KvString& xrefName) const
    {
        return *reading<KvDbBlockTableRecord>(blockId(xrefName))->xrefDatabase(true);
    }

    static void unloadXref(const KvString& name)
    {
        const LockedForTest lock;
        ASSERT_EQ(kvedXrefUnload(name, true, nullptr), Korv::kOk);
    }
};
