/*
 * Holds the objects of all drawings in one table indexed by id, and governs how they are opened,
 * changed and found. A drawing owns its objects; the table only points to them. Access is counted
 * per object, separately for direct opens and for transactions, and a change is allowed when
 * either holds the object for writing. Changes run through Change, which tells reactors and
 * records undo before the state is altered and tells reactors again when it goes out of scope.
 * Names are found through an index that keeps outdated entries, so each hit is checked against the
 * current name.
 */
#include "core/Objects.h"

#include "core/Commands.h"
#include "core/Document.h"
#include "core/Overrides.h"
#include "core/References.h"

namespace korvel {
namespace {

// An id is an index into this. The slot of an object that is gone stays empty.
struct ObjectTable {
    // Slot 0 is taken by a null pointer from the start, so an id of value 0 finds nothing and the
    // first object gets 1.
    std::vector<KvDbObject*> byId{nullptr};
    int openCount = 0;
};

ObjectTable& table()
{
    return lasting<ObjectTable>();
}

void indexByName(const KvDbImpObject& member)
{
    const KvDbObject* container = findObject(member.owner);
    // Entities are left out of the index, so findMember does not find them by name.
    if (!container || std::holds_alternative<EntityState>(member.state.data))
        return;
    auto& index = container->imp().membersByName;
    if (!index)
        index = std::make_unique<std::unordered_multimap<KvString, KvDbObjectId>>();
    // Entries are added on append and on rename and are not removed, so an object may have
    // several, some under names it no longer bears.
    index->emplace(foldCase(member.state.name), member.id);
}

void noteChange(KvDbImpObject& object, bool appended)
{
    // A drawing loaded for another counts its changes at its host, while undo and the modified
    // flag need a document of its own.
    ++hostOf(*object.database).imp().changeCount;
    if (const KvApDocument* document = documentOf(*object.database)) {
        document->imp().history.record(object, appended);
        document->imp().dbmod |= kObjectsModified;
    }
}

bool isWritable(const KvDbImpObject& object)
{
    // An object that is not yet in a drawing may be changed freely, without being opened.
    return !object.database || object.writer || object.transactionWriters > 0;
}

// What a direct open and a transaction both demand.
Korv::ErrorStatus checkAccess(const KvDbObject* object, KvDbObjectId id, KvDb::OpenMode mode, bool openErased)
{
    if (id.isNull())
        return Korv::kNullId;
    if (const Korv::ErrorStatus failure = plannedFailure(Call::kOpen))
        return failure;
    if (!object)
        return Korv::kUnknownId;
    // The order of the checks decides which error a caller sees: an erased object in an unlocked
    // document gives kErased, not kNotLocked. Reading needs no lock.
    if (object->isErased() && !openErased)
        return Korv::kErased;
    return mode == KvDb::kWrite ? checkLocked(*object->database()) : Korv::kOk;
}

int& holdCount(KvDbImpObject& object, KvDb::OpenMode mode)
{
    // getObject raises the count and endTransaction lowers it, so both must pass the same mode for
    // the same hold.
    return mode == KvDb::kWrite ? object.transactionWriters : object.transactionReaders;
}

} // namespace

KvDbObject* findObject(KvDbObjectId id)
{
    const auto& byId = table().byId;
    return id.value() < byId.size() ? byId[id.value()] : nullptr;
}

const KvString& nameOf(KvDbObjectId id)
{
    const KvDbObject* object = findObject(id);
    // A reference is returned, so an unknown id needs a string that outlives the call.
    return object ? object->imp().state.name : lasting<const KvString>();
}

KvDbObjectIdArray liveMembers(KvDbObjectId container)
{
    KvDbObjectIdArray members;
    if (const KvDbObject* object = findObject(container))
        std::ranges::remove_copy_if(object->imp().members, std::back_inserter(members), &KvDbObjectId::isErased);
    return members;
}

KvDbObjectId findMember(KvDbObjectId container, const KvString& name, bool includeErased)
{
    const KvDbObject* object = findObject(container);
    if (!object || !object->imp().membersByName)
        return {};

    const KvString key = foldCase(name);
    KvDbObjectId erased;
    for (auto [entry, end] = object->imp().membersByName->equal_range(key); entry != end; ++entry) {
        const KvDbObjectId id = entry->second;
        // Skips entries left behind by a rename. After "Door" becomes "Gate" the index has both
        // "door" and "gate" for it; a search for "DOOR" reaches the first, but the current name no
        // longer matches.
        if (!std::ranges::equal(nameOf(id), key, {}, kvutToLower))
            continue;
        if (!id.isErased())
            return id;
        // The search goes on past an erased match, because a live object of the same name takes
        // precedence.
        erased = id;
    }
    return includeErased ? erased : KvDbObjectId();
}

KvDbObjectIdArray liveUsers(KvDbObjectId id)
{
    KvDbObjectIdArray users;
    const KvDbObject* object = findObject(id);
    if (!object)
        return users;
    for (const KvDbObjectId user : object->imp().users) {
        // An erased owner counts too, so a user inside an erased container is left out.
        if (user.isEffectivelyErased())
            continue;
        const auto* cells = stateOf<CellsState>(user);
        if (!cells)
            users.push_back(user);
        else if (std::ranges::count(cells->links, id) > 0)
            users.push_back(findObject(user)->ownerId());
    }
    return users;
}

bool isOnLockedLayer(KvDbObjectId entity)
{
    const auto* state = stateOf<EntityState>(entity);
    const auto* layer = state ? stateOf<LayerState>(state->layer) : nullptr;
    return layer && layer->locked;
}

KvDbObjectId contentsOf(KvDbObjectId block)
{
    if (!stateOf<XrefState>(block))
        return block;
    // A reference's contents are in its own drawing; while that is not loaded the result is null.
    const KvDbDatabase* database = loadedDatabase(block);
    return database ? database->imp().modelSpace : KvDbObjectId();
}

KvDbObjectId targetOf(const EntityState& entity)
{
    const KvDbObject* target = findObject(entity.target);
    // The forwarding id applies only while the target's drawing does not have its symbols
    // restored.
    if (!target || target->imp().forward.isNull() || target->database()->imp().symbolsRestored)
        return entity.target;
    return target->imp().forward;
}

KvDbDatabase& hostOf(const KvDbDatabase& database)
{
    // A drawing without a host is its own host, so callers need not tell the two cases apart.
    return database.imp().host ? *database.imp().host : const_cast<KvDbDatabase&>(database);
}

KvDbObjectId append(KvDbDatabase& database, std::unique_ptr<KvDbObject> object, KvDbObjectId owner, ObjectState state)
{
    KvDbImpObject& imp = object->imp();
    // The id is the index that the push_back below will fill: with three objects the table has
    // four slots, and the next id is 4. Nothing may be added to the table in between.
    imp.id = KvDbObjectId(table().byId.size());
    imp.owner = owner;
    imp.database = &database;
    imp.state = std::move(state);
    table().byId.push_back(object.get());
    // Ownership passes to the drawing here. `object` is empty from now on, while `imp` stays valid
    // because the object itself does not move.
    database.imp().objects.push_back(std::move(object));

    if (const KvDbObject* container = findObject(owner))
        container->imp().members.push_back(imp.id);
    indexByName(imp);
    noteChange(imp, true);
    // Reactors come last, so that they find the object by id, by name and among its owner's
    // members.
    announce(*findObject(imp.id), &KvDbDatabaseReactor::objectAppended);
    return imp.id;
}

void announce(const KvDbObject& object, ObjectNotice notice)
{
    hostOf(*object.database()).imp().reactors.tell([&](KvDbDatabaseReactor& reactor) {
        (reactor.*notice)(object.database(), &object);
    });
}

void announceChange(const KvDbObject& object, bool wasErased)
{
    // Only a flipped erased flag counts as erasing. The same notice reports an object brought
    // back, with the flag then false.
    if (object.isErased() == wasErased) {
        announce(object, &KvDbDatabaseReactor::objectModified);
        return;
    }
    hostOf(*object.database()).imp().reactors.tell([&](KvDbDatabaseReactor& reactor) {
        reactor.objectErased(object.database(), &object, object.isErased());
    });
}

Change::Change(KvDbObject& object) : m_object(object), m_wasErased(object.isErased())
{
    // An object outside a drawing has no reactors or history, so its changes pass silently.
    if (!object.database())
        return;
    announce(object, &KvDbDatabaseReactor::objectOpenedForModify);
    // Undo is noted here, before the caller gets to alter the state, so a Change must be created
    // before the first edit.
    noteChange(object.imp(), false);
}

Change::~Change()
{
    if (m_object.database())
        announceChange(m_object, m_wasErased);
}

void erase(KvDbObjectId id)
{
    // The temporary Change ends with this statement, so reactors have heard of the erasure when
    // the function returns. The object keeps its slot and its place among its owner's members.
    Change(id).state().erased = true;
}

Korv::ErrorStatus rename(KvDbObjectId id, const KvString& name)
{
    // The id must belong to an existing object; it is not checked.
    KvDbObject& object = *findObject(id);
    const auto refuse = [&](Korv::ErrorStatus status, const wchar_t* reason) {
        say(L"Cannot rename " + inQuotes(object.imp().state.name) + L": " + inQuotes(name) + L' ' + reason + L'.');
        return status;
    };
    if (const Korv::ErrorStatus status = ServicesHook::services()->validateSymbolName(name, false))
        return refuse(status, L"is not a valid name");
    // An erased object does not block its name. Finding the object itself is no conflict, which
    // allows a change of case alone, such as "door" to "Door".
    if (const KvDbObjectId holder = findMember(object.ownerId(), name); !holder.isNull() && holder != id)
        return refuse(Korv::kNameInUse, L"is already in use");

    Change change(object);
    change.state().name = name;
    // The index is updated before `change` goes out of scope, so a reactor told of the change can
    // already find the new name.
    indexByName(object.imp());
    return Korv::kOk;
}

Korv::ErrorStatus checkWritable(const KvDbObject& object)
{
    // A breach of the opening rules is recorded as well as returned; a planned failure is tried
    // only on an object that is open for writing.
    if (!isWritable(object.imp())) {
        recordBreach("a " + kvutToUtf8(object.isA()->name()) + " was changed while not open for writing");
        return Korv::kNotWritable;
    }
    return plannedFailure(Call::kChange);
}

Korv::ErrorStatus checkLocked(const KvDbDatabase& database)
{
    const KvApDocument* document = documentOf(database);
    // A drawing that belongs to no document needs no lock.
    return !document || document->lockMode() == KvAp::kWriteLock ? Korv::kOk : Korv::kNotLocked;
}

int openObjectCount()
{
    return table().openCount;
}

} // namespace korvel

using namespace korvel;

bool KvDbObjectId::isValid() const
{
    return findObject(*this) != nullptr;
}

bool KvDbObjectId::isErased() const
{
    const KvDbObject* object = findObject(*this);
    return object && object->isErased();
}

bool KvDbObjectId::isEffectivelyErased() const
{
    // Climbs from the object through its owners, so one erased ancestor is enough. An unknown id
    // is not erased.
    for (const KvDbObject* object = findObject(*this); object; object = findObject(object->ownerId()))
        if (object->isErased())
            return true;
    return false;
}

KvDbDatabase* KvDbObjectId::database() const
{
    const KvDbObject* object = findObject(*this);
    return object ? object->database() : nullptr;
}

const KvRxClass* KvDbObjectId::objectClass() const
{
    const KvDbObject* object = findObject(*this);
    return object ? object->isA() : nullptr;
}

KvDbObject::KvDbObject() : m_imp(std::make_unique<KvDbImpObject>()) {}

KvDbObject::~KvDbObject()
{
    if (const int opens = m_imp->readers + m_imp->writer) {
        recordBreach("an object was still open when its drawing was destroyed");
        // The opens that were never closed are taken off the total, or openObjectCount would stay
        // too high for good.
        table().openCount -= opens;
    }
    // The slot is emptied, not removed: old ids then find nothing, and all other ids keep their
    // index.
    table().byId[m_imp->id.value()] = nullptr;
}

KvDbObjectId KvDbObject::objectId() const
{
    return m_imp->id;
}

KvDbObjectId KvDbObject::ownerId() const
{
    return m_imp->owner;
}

KvDbDatabase* KvDbObject::database() const
{
    return m_imp->database;
}

bool KvDbObject::isErased() const
{
    return m_imp->state.erased;
}

bool KvDbObject::isAZombie() const
{
    const auto* definition = stateOf<DefinitionState>(this);
    return definition ? definition->zombie : isKindOf(KvDbZombieObject::desc());
}

Korv::ErrorStatus KvDbObject::close()
{
    // Only direct opens are closed here. An object held by a transaction alone gives kNotOpen, as
    // endTransaction releases that hold.
    if (m_imp->writer) {
        m_imp->writer = false;
    } else if (m_imp->readers > 0) {
        --m_imp->readers;
    } else {
        recordBreach("a " + kvutToUtf8(isA()->name()) + " was closed while not open");
        return Korv::kNotOpen;
    }
    --table().openCount;
    return Korv::kOk;
}

Korv::ErrorStatus KvDbObject::upgradeOpen()
{
    if (isWritable(*m_imp))
        return Korv::kBusyWriting;
    if (const Korv::ErrorStatus status = checkAccess(this, objectId(), KvDb::kWrite, true))
        return status;

    // A sole direct reader becomes the writer, so the total of open objects stays the same.
    // Otherwise a transaction's read hold is raised to writing. Without one, two direct readers
    // give kBusyReading and none gives kNotOpen.
    if (m_imp->readers == 1) {
        m_imp->readers = 0;
        m_imp->writer = true;
    } else if (m_imp->transactionReaders > 0) {
        ++m_imp->transactionWriters;
        m_imp->upgradedInTransaction = true;
    } else {
        return m_imp->readers > 1 ? Korv::kBusyReading : Korv::kNotOpen;
    }
    return Korv::kOk;
}

Korv::ErrorStatus KvDbObject::downgradeOpen()
{
    // A direct writer excludes direct readers, so going back to exactly one reader is right. An
    // upgrade within a transaction gives up just its extra write count and keeps the read hold.
    if (std::exchange(m_imp->writer, false))
        m_imp->readers = 1;
    else if (std::exchange(m_imp->upgradedInTransaction, false))
        --m_imp->transactionWriters;
    else
        return Korv::kNotWritable;
    return Korv::kOk;
}

Korv::ErrorStatus KvDbObject::erase()
{
    const Korv::ErrorStatus status = checkWritable(*this);
    if (status == Korv::kOk)
        Change(*this).state().erased = true;
    return status;
}

void KvDbObject::assertWriteEnabled(bool, bool recordModified)
{
    // Called for the breach it records; the status has nowhere to go, since this method returns
    // nothing.
    if (!isWritable(*m_imp))
        checkWritable(*this);
    else if (recordModified)
        const Change marked(*this);
}

KvDbObjectIdArray KvDbObject::persistentReactors() const
{
    return liveUsers(objectId());
}

void KvDbObject::setNonPersistent()
{
    m_imp->persistent = false;
}

Korv::ErrorStatus kvdbOpenObject(KvDbObject*& object, KvDbObjectId id, KvDb::OpenMode mode, bool openErased,
                                 const KvRxClass* wantedClass)
{
    // Cleared first, so that a failed open does not leave the caller with an old pointer.
    object = nullptr;
    KvDbObject* found = findObject(id);
    if (const Korv::ErrorStatus status = checkAccess(found, id, mode, openErased))
        return status;
    if (wantedClass && !found->isKindOf(wantedClass))
        return Korv::kWrongClass;

    KvDbImpObject& imp = found->imp();
    // Direct opens allow many readers or one writer. Holds by transactions are not considered
    // here.
    if (imp.writer)
        return Korv::kBusyWriting;
    if (mode == KvDb::kRead)
        ++imp.readers;
    else if (imp.readers > 0)
        return Korv::kBusyReading;
    else
        imp.writer = true;
    ++table().openCount;
    object = found;
    return Korv::kOk;
}

Korv::ErrorStatus KvDbDatabase::addObject(KvDbObjectId& id, KvDbObject* object)
{
    if (!object || object->database())
        return Korv::kInvalidInput;
    if (const Korv::ErrorStatus status = checkLocked(*this))
        return status;
    // The drawing takes ownership only at this point; after an earlier error the object is still
    // the caller's. It is added without an owner.
    id = append(*this, std::unique_ptr<KvDbObject>(object), {}, {});
    // The new object is left open for writing and counted as such, so the caller has to close it.
    object->imp().writer = true;
    ++table().openCount;
    return Korv::kOk;
}

Korv::ErrorStatus KvTransaction::getObject(KvDbObject*& object, KvDbObjectId id, KvDb::OpenMode mode, bool openErased)
{
    object = nullptr;
    KvDbObject* found = findObject(id);
    if (const Korv::ErrorStatus status = checkAccess(found, id, mode, openErased))
        return status;
    ++holdCount(found->imp(), mode);
    // The mode is kept with the id so that endTransaction lowers the count that was raised above.
    m_held.emplace_back(id, mode);
    object = found;
    return Korv::kOk;
}

KvTransaction* KvDbTransactionManager::startTransaction()
{
    // The stack owns the transaction, so the pointer is good until the endTransaction that removes
    // it.
    return m_stack.emplace_back(std::make_unique<KvTransaction>()).get();
}

Korv::ErrorStatus KvDbTransactionManager::endTransaction()
{
    if (m_stack.empty()) {
        recordBreach("a transaction was ended while there was none");
        return Korv::kNotApplicable;
    }
    for (const auto& [id, mode] : m_stack.back()->m_held) {
        // An object may have been destroyed since it was fetched; its emptied slot then gives null
        // and there is nothing to release.
        if (const KvDbObject* object = findObject(id)) {
            KvDbImpObject& imp = object->imp();
            --holdCount(imp, mode);
            // An upgrade has no entry in m_held, so it is undone with the last read hold. One read
            // and an upgrade make readers 1 and writers 1; the line above brings readers to 0, and
            // this brings writers to 0.
            if (imp.transactionReaders == 0 && std::exchange(imp.upgradedInTransaction, false))
                --imp.transactionWriters;
        }
    }
    m_stack.pop_back();
    return Korv::kOk;
}
