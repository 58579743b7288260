/*
 * Takes a snapshot of an underlay definition, lets the setters alter it in memory, and writes the
 * marked alterations back. The setters raise a change flag only when told to mark, and
 * processChanges acts on the flags that are raised. It opens the definition by the id that update
 * stored, so update has to come first. A new name goes to the dictionary, while a path or status
 * goes to the open definition, after which whatever shows it is marked for redrawing.
 */
#include "hostdb/UnderlayInfo.h"

#include "hostdb/Regeneration.h"
#include "hostdb/Underlay.h"
#include "model/Strings.h"

#include <algorithm>

namespace FvxUtil {

namespace {

// False for no name and for more than two, of which the first two are taken all the same.
bool ParseReferenceName(std::wstring_view fullName, std::wstring& xrefName, std::wstring& itemName)
{
    const std::vector<std::wstring> names = Util::Tokens(fullName, L'|');
    xrefName.clear();
    itemName.clear();
    // "Survey" leaves xrefName empty, while "Site|Survey" fills both.
    if (names.size() == 1) {
        itemName = names[0];
    } else if (names.size() > 1) {
        xrefName = names[0];
        itemName = names[1];
    }
    return names.size() == 1 || names.size() == 2;
}

bool isOnLockedLayer(const KvDbObjectId& entityId)
{
    const KvDbObjectPointer<KvDbEntity> entity(entityId, KvDb::kRead);
    if (!entity)
        return false;
    const KvDbObjectPointer<KvDbLayerTableRecord> layer(entity->layerId(), KvDb::kRead);
    return layer && layer->isLocked();
}

bool detach(KvDbUnderlayDefinition& definition)
{
    // While the entities are still there to tell which blocks show them.
    regenOwnerBlock(&definition);

    KvDbObjectIdArray entityIds;
    // If the entities cannot be listed, this starts as false and the definition is kept.
    bool allErased = UnderlayRef::getEntities(&definition, entityIds) == Korv::kOk;
    for (const KvDbObjectId& entityId : entityIds) {
        const KvDbObjectPointer<KvDbEntity> entity(entityId, KvDb::kWrite);
        // The right side runs even after a failure, so one entity that cannot be erased does not
        // keep the others from being tried.
        allErased &= entity && entity->erase() == Korv::kOk;
    }
    // An entity that stays needs its definition.
    if (!allErased)
        return false;

    if (definition.isLoaded())
        definition.unload();
    return definition.erase() == Korv::kOk;
}

} // namespace

UnderlayInfo::UnderlayInfo(const KvRxClass* definitionClass)
    : m_definitionClass(definitionClass), m_dictionaryKey(KvDbUnderlayDefinition::dictionaryKey(definitionClass))
{
}

void UnderlayInfo::clear()
{
    // Everything returns to its initial value except the class, the key derived from it, and the
    // two previous names, which are carried over.
    UnderlayInfo empty(m_definitionClass);
    empty.m_previousName = std::move(m_previousName);
    empty.m_previousItemName = std::move(m_previousItemName);
    *this = std::move(empty);
}

bool UnderlayInfo::update(const KvDbUnderlayDefinition* definition, const wchar_t* fullName,
                          const KvDbObjectId& xrefBlockId, bool reset)
{
    // Stays false if there is no definition, whatever older values the other fields still hold.
    m_valid = false;
    if (!definition)
        return false;

    // The name is only being read here, so it must not count as a change to write back.
    setName(Util::MakeWideString(fullName), /*mark=*/false);
    m_xrefBlockId = xrefBlockId;
    if (reset)
        m_changeFields = 0;

    m_id = definition->objectId();
    m_savedPath = Util::MakeWideString(definition->getSourceFileName());
    definition->getActiveFileName(m_activePath);
    m_locked = AreEntitiesLocked(definition);
    m_entityCount = entityCount(definition);

    // The disk is asked even for a loaded definition, because the file's size is taken from the
    // same reading. Being loaded still decides the status: a loaded underlay whose file is gone is
    // kLoaded, not kNotFound.
    const Status onDisk = readFileStatus() ? kUnloaded : kNotFound;
    m_fileSize = m_fileStatus.size;
    m_status = definition->isLoaded() ? kLoaded : onDisk;
    m_valid = true;
    return true;
}

int UnderlayInfo::entityCount(const KvDbUnderlayDefinition* definition)
{
    return UnderlayRef::getEntityCount(definition);
}

bool UnderlayInfo::AreEntitiesLocked(const KvDbUnderlayDefinition* definition)
{
    KvDbObjectIdArray entityIds;
    // Entities that cannot be listed count as locked.
    return UnderlayRef::getEntities(definition, entityIds) != Korv::kOk ||
           std::ranges::any_of(entityIds, isOnLockedLayer);
}

void UnderlayInfo::setName(const std::wstring& fullName, bool mark)
{
    // The copy is made before either member changes, so fullName may refer to m_name or
    // m_previousName.
    m_previousName = std::exchange(m_name, std::wstring(fullName));
    // Must precede the parsing, which overwrites m_itemName; applyName looks up the dictionary
    // entry by this old name.
    m_previousItemName = m_itemName;
    std::wstring xrefName;
    ParseReferenceName(m_name, xrefName, m_itemName);
    markIf(mark, kNameChange);
}

void UnderlayInfo::setSavedPath(const std::wstring& path, bool mark)
{
    m_savedPath = path;
    markIf(mark, kSavedPathChange);
}

void UnderlayInfo::setStatus(int status, bool mark)
{
    wantStatus(status, mark, kStatusChange);
}

bool UnderlayInfo::processChanges()
{
    bool succeeded = !isPending(kNameChange) || applyName();
    // A change of name alone needs no open definition and no redrawing.
    if (!isPending(~kNameChange))
        return succeeded;

    const KvDbObjectPointer<KvDbUnderlayDefinition> definition(m_id, KvDb::kWrite);
    if (!definition)
        return false;
    // Detaching makes a new path or status pointless, so neither is applied. It is carried out
    // even if the renaming failed, though the result is then false.
    if (m_status == kDetached)
        return detach(*definition) && succeeded;

    const bool changesPath = isPending(kSavedPathChange);
    const bool changesStatus = isPending(kStatusChange) && (m_status == kUnloaded || m_status == kLoaded);
    // The path goes first, so that a load asked for by the status reads the new file. If the path
    // is changed on a loaded underlay that is to be unloaded, it is loaded once here and then
    // unloaded.
    if (changesPath)
        succeeded &= applySavedPath(*definition);
    if (changesStatus)
        succeeded &= applyStatus(*definition);
    // Done even after a failed step, since the underlay may have been unloaded on the way.
    if (changesPath || changesStatus)
        succeeded &= regenEntities(definition.object()) == Korv::kOk;
    return succeeded;
}

Korv::ErrorStatus UnderlayInfo::regenEntities(const KvDbUnderlayDefinition* definition) const
{
    regenOwnerBlock(definition);
    KvDbObjectIdArray entityIds;
    const Korv::ErrorStatus status = UnderlayRef::getEntities(definition, entityIds);
    MarkModified(entityIds);
    // For an underlay in an attached drawing, the references to that drawing are marked as well,
    // and their status takes the place of the listing's.
    return m_xrefBlockId.isNull() ? status : BlockTableRecord::RegenBlockReferences(m_xrefBlockId);
}

bool UnderlayInfo::applyName() const
{
    const KvDbDatabase* database = m_id.database();
    // Without a database there is no entry to rename, and that counts as success.
    return !database || UnderlayDictionary::SetName(*database, m_dictionaryKey, m_previousItemName, m_itemName);
}

bool UnderlayInfo::applySavedPath(KvDbUnderlayDefinition& definition) const
{
    const bool wasLoaded = definition.isLoaded();
    if (wasLoaded)
        definition.unload();
    const bool stored = definition.setSourceFileName(m_savedPath) == Korv::kOk;
    // The load is tried before the stored result is looked at, so an underlay that was loaded is
    // loaded again even when the new path was refused.
    return (!wasLoaded || definition.load() == Korv::kOk) && stored;
}

bool UnderlayInfo::applyStatus(KvDbUnderlayDefinition& definition) const
{
    // A loaded definition that is to be loaded is unloaded first, which turns the request into a
    // reload.
    if (m_status == kUnloaded || definition.isLoaded())
        definition.unload();
    return m_status == kUnloaded || definition.load() == Korv::kOk;
}

} // namespace FvxUtil
