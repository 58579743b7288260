/*
 * Answers the block table's questions about ordinary blocks, layouts and external references, plus
 * a few about layers and entities. What a block is depends on the state it holds: BlockState for
 * an ordinary block or layout, XrefState for a reference. The methods look that state up on each
 * call, so the answers change as soon as a reference is bound or edited. Setters meant for
 * references answer kNotApplicable on other blocks.
 */
#include "core/References.h"

#include <unordered_set>

using namespace korvel;

namespace {

const XrefState* xrefOf(const KvDbBlockTableRecord* block)
{
    return stateOf<XrefState>(block);
}

template <class Edit>
Korv::ErrorStatus editXref(KvDbBlockTableRecord& block, const Edit& apply)
{
    // The test comes before the edit, so that apply is never run on a block without an XrefState.
    return xrefOf(&block) ? edit<XrefState>(block, apply) : Korv::kNotApplicable;
}

} // namespace

const KvString& KvDbBlockTableRecord::name() const
{
    return imp().state.name;
}

Korv::ErrorStatus KvDbBlockTableRecord::setName(const KvString& name)
{
    if (const Korv::ErrorStatus status = checkWritable(*this))
        return status;
    // The name of a nested reference is its parent's to give.
    if (isLayout() || (xrefOf(this) && xrefOf(this)->nested))
        return Korv::kNotApplicable;
    return rename(objectId(), name);
}

bool KvDbBlockTableRecord::isLayout() const
{
    const auto* block = stateOf<BlockState>(this);
    return block && block->layout;
}

int KvDbBlockTableRecord::blockInsertUnits() const
{
    // A referenced drawing's own units win, even when its status is not resolved, as long as its
    // database is held. Without either state the answer is 0.
    if (const KvDbDatabase* referenced = xrefDatabase(true))
        return referenced->insunits();
    const auto* block = stateOf<BlockState>(this);
    return block ? block->units : 0;
}

std::unique_ptr<KvDbIterator> KvDbBlockTableRecord::newIterator() const
{
    // The members are those of contentsOf, which need not be this record itself. If it leads to no
    // object, the iterator is empty and not null.
    const KvDbObject* contents = findObject(contentsOf(objectId()));
    return contents ? std::make_unique<KvDbIterator>(contents->imp().members)
                    : std::make_unique<KvDbIterator>(KvDbObjectIdArray());
}

Korv::ErrorStatus KvDbBlockTableRecord::getBlockReferenceIds(KvDbObjectIdArray& ids, bool directOnly, bool) const
{
    ids = insertsOf(objectId());
    if (directOnly)
        return Korv::kOk;

    // Follows the holders upwards. If C is inserted in B, and B in A, asking C gives its insert in
    // B and then B's insert in A. Each holder is expanded once, and this block counts as seen from
    // the start, so circular nesting ends.
    std::unordered_set<KvDbObjectId> seen{objectId()};
    // The array grows inside the loop, hence the index and the size read anew each round;
    // iterators would not survive the appending.
    for (std::size_t index = 0; index < ids.size(); ++index)
        if (const KvDbObjectId holder = findObject(ids[index])->ownerId(); seen.insert(holder).second)
            std::ranges::copy(insertsOf(holder), std::back_inserter(ids));
    return Korv::kOk;
}

Korv::ErrorStatus KvDbBlockTableRecord::getErasedBlockReferenceIds(KvDbObjectIdArray& ids) const
{
    ids.clear();
    // Relies on users keeping the ids of erased inserts; the caller's earlier contents are
    // dropped.
    std::ranges::copy_if(imp().users, std::back_inserter(ids), &KvDbObjectId::isErased);
    return Korv::kOk;
}

std::unique_ptr<KvDbIterator> KvDbBlockTableRecord::newBlockReferenceIterator() const
{
    return std::make_unique<KvDbIterator>(insertsOf(objectId()));
}

bool KvDbBlockTableRecord::isFromExternalReference() const
{
    return xrefOf(this) != nullptr;
}

bool KvDbBlockTableRecord::isFromOverlayReference() const
{
    return xrefOf(this) && xrefOf(this)->overlay;
}

Korv::ErrorStatus KvDbBlockTableRecord::setIsFromOverlayReference(bool overlay)
{
    return editXref(*this, [&](XrefState& xref) { xref.overlay = overlay; });
}

bool KvDbBlockTableRecord::isUnloaded() const
{
    return xrefOf(this) && xrefOf(this)->unloaded;
}

Korv::ErrorStatus KvDbBlockTableRecord::setIsUnloaded(bool unloaded)
{
    const Korv::ErrorStatus status = xrefOf(this) ? checkWritable(*this) : Korv::kNotApplicable;
    // This does not go through editXref, so writability is checked here before the reference is
    // changed.
    if (status == Korv::kOk)
        setReferenceUnloaded(objectId(), unloaded);
    return status;
}

const KvString& KvDbBlockTableRecord::pathName() const
{
    return xrefOf(this) ? xrefOf(this)->path : nameOf({});
}

Korv::ErrorStatus KvDbBlockTableRecord::setPathName(const KvString& path)
{
    if (path.empty())
        return Korv::kInvalidInput;
    return editXref(*this, [&](XrefState& xref) {
        xref.path = path;
        // The folder tells where the old relative path started. Left in place, it would be applied
        // to the new path.
        xref.pathFolder.clear();
        // These told of the old path's file.
        xref.date.reset();
        xref.comparable = false;
    });
}

const KvString& KvDbBlockTableRecord::nestedPathFolder() const
{
    return xrefOf(this) ? xrefOf(this)->pathFolder : nameOf({});
}

KvDb::XrefStatus KvDbBlockTableRecord::xrefStatus() const
{
    return xrefOf(this) ? statusOf(*xrefOf(this)) : KvDb::kNotXref;
}

Korv::ErrorStatus KvDbBlockTableRecord::xrefReadSubstatus() const
{
    const XrefState* xref = xrefOf(this);
    // The substatus explains the last load. Once the current status differs from what that load
    // recorded, it no longer applies and kOk is answered.
    return xref && statusOf(*xref) == xref->loadStatus ? xref->readSubstatus : Korv::kOk;
}

Korv::ErrorStatus KvDbBlockTableRecord::clearAccessDeniedMark()
{
    return editXref(*this, [](XrefState& xref) { xref.readSubstatus = Korv::kOk; });
}

KvDbDatabase* KvDbBlockTableRecord::xrefDatabase(bool includeUnresolved) const
{
    const XrefState* xref = xrefOf(this);
    // The pointer does not own the database. It is shared from the XrefState, so a caller must not
    // keep it beyond a change of that state, such as binding.
    return xref && (includeUnresolved || statusOf(*xref) == KvDb::kResolved) ? xref->database.get() : nullptr;
}

bool KvDbLayerTableRecord::isLocked() const
{
    // Taken without a null check: a layer record must hold a LayerState, as an entity below must
    // hold an EntityState.
    return stateOf<LayerState>(this)->locked;
}

KvDbObjectId KvDbEntity::layerId() const
{
    return stateOf<EntityState>(this)->layer;
}

KvDbObjectId KvDbBlockReference::blockTableRecord() const
{
    return targetOf(*stateOf<EntityState>(this));
}
