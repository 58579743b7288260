#include "palette/reactors/KvXRefDbReactor.h"

#include "hostdb/DatabaseUtil.h"

#include <korvel/DataLinks.h>
#include <korvel/Images.h>
#include <korvel/Underlays.h>

#include <algorithm>

namespace {

bool isReferenceRelated(const KvDbObject& object)
{
    if (const auto* block = KvDbBlockTableRecord::cast(&object))
        return block->isFromExternalReference();

    // Unloading or renaming an image or an underlay, or changing its path, touches the definition and no entity.
    // A table decides whether its links are referenced.
    static const KvRxClass* const kClasses[] = {
        KvDbBlockReference::desc(), KvDbUnderlayReference::desc(),  KvDbRasterImage::desc(), KvDbDataLink::desc(),
        KvDbRasterImageDef::desc(), KvDbUnderlayDefinition::desc(), KvDbTable::desc(),
    };
    return std::ranges::any_of(kClasses, [&](const KvRxClass* kind) { return object.isKindOf(kind); });
}

} // namespace

void KvXRefDbReactor::Start()
{
    const KvDbDatabase* working = FvxUtil::WorkingDatabase();
    if (working == m_lastActiveDb)
        return;
    Stop();
    m_lastActiveDb = working;
    if (working)
        working->addReactor(this);
}

void KvXRefDbReactor::Stop()
{
    if (const KvDbDatabase* database = std::exchange(m_lastActiveDb, nullptr))
        database->removeReactor(this);
}

void KvXRefDbReactor::goodbye(const KvDbDatabase* database)
{
    if (database == m_lastActiveDb)
        Stop();
}

void KvXRefDbReactor::refreshXrefMgrIfNeeded(const KvDbObject* object)
{
    if (object && isReferenceRelated(*object))
        m_needRefreshXrefMgr = true;
}
