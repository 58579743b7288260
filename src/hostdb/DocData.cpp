#include "hostdb/DocData.h"

#include "hostdb/AutoDocLock.h"
#include "hostdb/KeepDbmod.h"
#include "hostdb/OvikTermXrefMap.h"

namespace ovik_service {

namespace {

// Does nothing for an id that is null or erased. The class may be unregistered, so the host cannot test for it.
template <class Use>
void withTermMap(KvDbObjectId id, KvDb::OpenMode mode, Use use)
{
    const KvDbObjectPointer<KvDbObject> object(id, mode);
    if (auto* map = dynamic_cast<OvikTermXrefMap*>(object.object()))
        use(*map);
}

} // namespace

void CDocData::setUpUndo()
{
    KvApDocument* document = GetDocVars().document(*this);
    if (!document || !document->database())
        return;

    const kvap::KeepDbmod keepDbmod(*document);
    const Pelvo::AutoDocLock lock(document, false);
    auto map = std::make_unique<OvikTermXrefMap>(document);
    KvDbObjectId id;
    if (document->database()->addObject(id, map.get()) != Korv::kOk)
        return;

    OvikTermXrefMap* added = map.release(); // The database's now.
    m_termXrefMapId = id;
    added->setNonPersistent();
    added->close();
}

void CDocData::GetBeginItemInTermXrefMap(std::wstring& name, std::vector<std::wstring>& nestedNames) const
{
    withTermMap(m_termXrefMapId, KvDb::kRead, [&](const OvikTermXrefMap& map) { map.GetFirstItem(name, nestedNames); });
}

void CDocData::EraseItemInTermXrefMap(const std::wstring& name)
{
    withTermMap(m_termXrefMapId, KvDb::kWrite, [&](OvikTermXrefMap& map) { map.EraseItem(name); });
}

} // namespace ovik_service
