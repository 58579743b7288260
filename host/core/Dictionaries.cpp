// The objects that file others under names, and the iterator that they share.
#include "core/Objects.h"

using namespace korvel;

namespace {

// Shared by the dictionary and the block table. The id is written in either case, so a failed
// lookup leaves it null rather than at its former value.
Korv::ErrorStatus lookUp(const KvDbObject& container, const KvString& name, bool includeErased, KvDbObjectId& id)
{
    id = findMember(container.objectId(), name, includeErased);
    return id.isNull() ? Korv::kNoSuchName : Korv::kOk;
}

} // namespace

void KvDbIterator::start(bool skipErased)
{
    m_position = 0;
    if (skipErased)
        skipErasedEntries();
}

void KvDbIterator::step(bool skipErased)
{
    // A step at the end adds nothing, so the position does not run past the last member.
    m_position += done() ? 0 : 1;
    if (skipErased)
        skipErasedEntries();
}

void KvDbIterator::skipErasedEntries()
{
    // The end is tested first, since beyond it there is no entry whose id could be asked for. If
    // the remaining entries are all erased, the iterator ends up done.
    while (!done() && objectId().isErased())
        ++m_position;
}

KvString KvDbIterator::name() const
{
    return nameOf(objectId());
}

std::unique_ptr<KvDbIterator> KvDbDictionary::newIterator() const
{
    return std::make_unique<KvDbIterator>(imp().members);
}

bool KvDbDictionary::isEmpty() const
{
    return KvDbIterator(imp().members).done();
}

bool KvDbDictionary::has(KvDbObjectId id) const
{
    const KvDbObject* member = findObject(id);
    // An object that exists but is filed under another owner does not count, nor does an erased
    // one.
    return member && !member->isErased() && member->ownerId() == objectId();
}

Korv::ErrorStatus KvDbDictionary::getAt(const KvString& name, KvDbObjectId& id) const
{
    return lookUp(*this, name, false, id);
}

Korv::ErrorStatus KvDbDictionary::nameAt(KvDbObjectId id, KvString& name) const
{
    // On failure the caller's name is left as it was.
    if (!has(id))
        return Korv::kNoSuchName;
    name = nameOf(id);
    return Korv::kOk;
}

Korv::ErrorStatus KvDbDictionary::setName(const KvString& oldName, const KvString& newName)
{
    KvDbObjectId id;
    // Checked before the lookup, so a dictionary that cannot be written reports that even when the
    // old name is missing too.
    if (const Korv::ErrorStatus status = checkWritable(*this))
        return status;
    if (const Korv::ErrorStatus status = getAt(oldName, id))
        return status;
    return rename(id, newName);
}

Korv::ErrorStatus KvDbBlockTable::newIterator(std::unique_ptr<KvDbBlockTableIterator>& iterator) const
{
    iterator = std::make_unique<KvDbIterator>(imp().members);
    return Korv::kOk;
}

Korv::ErrorStatus KvDbBlockTable::getAt(const KvString& name, KvDbObjectId& id, bool includeErased) const
{
    return lookUp(*this, name, includeErased, id);
}

bool KvDbBlockTable::has(const KvString& name) const
{
    return !findMember(objectId(), name).isNull();
}
