/*
 * Builds a drawing's objects and ties them together: the adding functions hand a new object to
 * append with its container and give back its id. A dictionary or layer that is lacking is made on
 * demand. addEntity also enters the entity among the users of what it refers to, so that its users
 * can later be found from there.
 */
#include "core/Contents.h"

namespace korvel {
namespace {

// A kind without a case here must have a row in kDefinitionKinds, since that row is used without a
// null test.
std::unique_ptr<KvDbObject> newEntity(EntityKind kind)
{
    switch (kind) {
    case EntityKind::kLine:
        return newObject<KvDbEntity>();
    case EntityKind::kInsert:
        return newObject<KvDbBlockReference>();
    case EntityKind::kTable:
        return newObject<KvDbTable>();
    default:
        return definitionKindOf(kind)->newEntity();
    }
}

// Only the last user is compared, which is enough for a table whose rows carry links A, B, A: its
// cells are new, so at the second A they are still last in A's list. An id that finds no object is
// passed over.
void addUser(KvDbObjectId used, KvDbObjectId user)
{
    const KvDbObject* object = findObject(used);
    if (object && (object->imp().users.empty() || object->imp().users.back() != user))
        object->imp().users.push_back(user);
}

} // namespace

const DefinitionKind* definitionKindOf(EntityKind kind)
{
    const auto* found = std::ranges::find(kDefinitionKinds, kind, &DefinitionKind::entityKind);
    return found == std::end(kDefinitionKinds) ? nullptr : found;
}

KvDbObjectId dictionaryOf(const KvDbDatabase& database, const DefinitionKind& kind)
{
    // An erased dictionary is passed over, so ensureDictionary then makes a new one.
    for (const KvDbObjectId id : findObject(database.namedObjectsDictionaryId())->imp().members)
        if (!id.isErased() && nameOf(id) == kind.dictionaryKey)
            return id;
    return {};
}

KvDbObjectId ensureDictionary(KvDbDatabase& database, const DefinitionKind& kind)
{
    if (const KvDbObjectId id = dictionaryOf(database, kind); !id.isNull())
        return id;
    return append(database, newObject<KvDbDictionary>(), database.namedObjectsDictionaryId(),
                  {.name = kind.dictionaryKey});
}

KvDbObjectIdArray definitionsOf(const KvDbDatabase& database)
{
    KvDbObjectIdArray definitions;
    for (const DefinitionKind& kind : kDefinitionKinds)
        std::ranges::copy(liveMembers(dictionaryOf(database, kind)), std::back_inserter(definitions));
    return definitions;
}

// The number follows the original name, not the last candidate: with "Plan" and "Plan1" taken, the
// answer is "Plan2". Nothing is reserved, so add the object before asking again.
KvString unusedName(KvDbObjectId container, const KvString& name)
{
    KvString candidate = name;
    for (int number = 1; !findMember(container, candidate).isNull(); ++number)
        candidate = name + std::to_wstring(number);
    return candidate;
}

KvDbObjectId layerNamed(KvDbDatabase& database, const KvString& name)
{
    if (const KvDbObjectId id = findMember(database.imp().layers, name); !id.isNull())
        return id;
    return append(database, newObject<KvDbLayerTableRecord>(), database.imp().layers,
                  {.name = name, .data = LayerState()});
}

KvDbObjectId addBlock(KvDbDatabase& database, ObjectState state)
{
    return append(database, newObject<KvDbBlockTableRecord>(), database.blockTableId(), std::move(state));
}

KvDbObjectId addDefinition(KvDbDatabase& database, const DefinitionKind& kind, ObjectState state)
{
    return append(database, kind.newDefinition(), ensureDictionary(database, kind), std::move(state));
}

KvDbObjectId addDataLink(KvDbDatabase& database, ObjectState state)
{
    return append(database, newObject<KvDbDataLink>(), database.imp().dataLinks, std::move(state));
}

KvDbObjectId addEntity(KvDbObjectId block, EntityState entity, const KvDbObjectIdArray& links)
{
    KvDbDatabase& database = *block.database();
    if (entity.layer.isNull())
        entity.layer = layerNamed(database, L"0");
    // Kind and target are copied out first, because the entity is moved into append and both are
    // needed afterwards.
    const EntityKind kind = entity.kind;
    const KvDbObjectId target = entity.target;
    const KvDbObjectId id = append(database, newEntity(kind), block, {.data = std::move(entity)});
    addUser(target, id);
    if (kind != EntityKind::kTable)
        return id;

    // The cells are owned by the table, so the table is appended first and gets its target
    // afterwards.
    const KvDbObjectId cells = append(database, newObject<KvDbLinkedTableData>(), id, {.data = CellsState{links}});
    Change(id).data<EntityState>().target = cells;
    for (const KvDbObjectId link : links)
        addUser(link, cells);
    return id;
}

} // namespace korvel
