/*
 * Finds underlay definitions through the dictionary that each kind has among a database's named
 * objects, and reads their paths, names them, and unloads or reloads them. Every reload ends in
 * the private reload function, which loads the file again and then marks the entities, the blocks
 * and, for an attached drawing, the drawing references that show it. A single reload makes its own
 * UnderlayRegeneration, while a batch shares one among its records. The forms that take an id open
 * the definition themselves; those that take a pointer depend on the caller's open.
 */
#include "hostdb/Underlay.h"

#include "hostdb/BlockTableRecord.h"
#include "hostdb/Definitions.h"
#include "hostdb/PathKinds.h"
#include "hostdb/Regeneration.h"
#include "hostdb/UnderlayKinds.h"
#include "hostdb/UpgradedOpen.h"
#include "model/Path.h"

#include <korvel/Files.h>

namespace FvxUtil {

namespace {

using DefinitionPointer = KvDbObjectPointer<KvDbUnderlayDefinition>;

KvDbObjectId dictionaryAt(const KvDbDictionary& namedObjects, const KvString& key)
{
    KvDbObjectId dictionaryId;
    return namedObjects.getAt(key, dictionaryId) == Korv::kOk ? dictionaryId : KvDbObjectId();
}

// An exception from the load becomes a status, so one bad underlay does not break off a batch.
Korv::ErrorStatus loadWithoutThrowing(KvDbUnderlayDefinition& definition)
{
    try {
        return definition.load();
    } catch (...) {
        // Not kInvalidInput, which people are told means that the file lacks the page.
        return Korv::kUnsupported;
    }
}

Korv::ErrorStatus reload(KvDbUnderlayDefinition& definition, bool forceUnload, UnderlayRegeneration& regeneration)
{
    if (!kvdbHostApplicationServices())
        return Korv::kMissingObject;
    // Without the unload a loaded definition would keep its present content. forceUnload does this
    // even when the definition does not report itself as loaded.
    if (forceUnload || definition.isLoaded())
        definition.unload();
    // A failed load returns before anything is marked as modified.
    if (const Korv::ErrorStatus status = loadWithoutThrowing(definition); status != Korv::kOk)
        return status;

    const KvDbHostApplicationServices* services = kvdbHostApplicationServices();
    if (!services)
        return Korv::kMissingObject;
    definition.assertWriteEnabled(/*autoUndo=*/true, /*recordModified=*/true);
    // This comes before the entities are listed, so the inserts of the owner blocks are marked
    // even if the listing fails.
    regeneration.markOwnerBlocks(definition);

    KvDbObjectIdArray entityIds;
    if (const Korv::ErrorStatus status = UnderlayRef::getEntities(&definition, entityIds); status != Korv::kOk)
        return status;
    MarkModified(entityIds);

    // A definition in another database belongs to an attached drawing. The working drawing shows
    // its entities only through references, so marking the entities is not enough and the
    // references above them must be marked too.
    if (definition.database() != services->workingDatabase())
        regeneration.markAttachedDrawing(*services, definition.database());
    return Korv::kOk;
}

} // namespace

namespace UnderlayDictionary {

KvDbObjectId GetDictId(const KvString& key, const KvDbDatabase* database)
{
    if (key.empty() || !database)
        return {};
    const KvDbObjectPointer<KvDbDictionary> namedObjects(database->namedObjectsDictionaryId(), KvDb::kRead);
    return namedObjects ? dictionaryAt(*namedObjects, key) : KvDbObjectId();
}

bool Has(const KvString& key, const KvDbObjectId& definitionId, const KvDbDatabase* database)
{
    return Dictionary::Has(GetDictId(key, database ? database : definitionId.database()), definitionId);
}

bool SetName(const KvDbDatabase& database, const KvString& key, const std::wstring& oldName,
             const std::wstring& newName)
{
    return Dictionary::Rename(GetDictId(key, &database), oldName, newName);
}

Korv::ErrorStatus getDefinitions(const KvDbDatabase& database, std::vector<Attachment::FileData>& records)
{
    // Emptied first, so a database whose named objects do not open leaves no old records behind.
    records.clear();
    const KvDbObjectPointer<KvDbDictionary> namedObjects(database.namedObjectsDictionaryId(), KvDb::kRead);
    if (namedObjects)
        for (const UnderlayKind& kind : UnderlayKinds())
            Definitions::AppendRecords(dictionaryAt(*namedObjects, kind.dictionaryKey), kind.fileType, records);
    // The status tells only whether the named objects opened. A kind that has no dictionary is not
    // an error.
    return namedObjects.openStatus();
}

} // namespace UnderlayDictionary

namespace UnderlayDef {

std::wstring FileName(const KvDbUnderlayDefinition* definition)
{
    KvString path;
    // A null definition skips both calls and gives an empty path.
    if (definition && definition->getActiveFileName(path) != Korv::kOk)
        path = Util::MakeWideString(definition->getSourceFileName());
    return path;
}

Korv::ErrorStatus SetSourceFileName(KvDbUnderlayDefinition* definition, const std::wstring& path)
{
    return definition ? definition->setSourceFileName(path) : Korv::kNullPointer;
}

KvDbObjectId ObjectId(const KvString& key, const Util::AbsoluteFilePath& path, const KvDbDatabase& database)
{
    // FileName is compared as it stands, without a folder to complete a relative one; the overload
    // below does that.
    return Dictionary::Find<KvDbUnderlayDefinition>(
        UnderlayDictionary::GetDictId(key, &database),
        [&](const KvDbUnderlayDefinition& definition) { return path == FileName(&definition); });
}

KvDbObjectId ObjectId(const KvString& key, const KvDbDatabase* database, const std::wstring& path,
                      const std::wstring& folder)
{
    return Dictionary::Find<KvDbUnderlayDefinition>(
        UnderlayDictionary::GetDictId(key, database), [&](const KvDbUnderlayDefinition& definition) {
            const std::wstring fileName = FileName(&definition);
            // With the folder C:\Jobs, a definition saved as Plans\Survey.pdf matches the path
            // C:\Jobs\Plans\Survey.pdf, in upper or lower case. An absolute file name ignores the
            // folder.
            return Util::EqualNoCase(path,
                                     IsPathAbsolute(fileName) ? fileName : Util::CombineRelative(folder, fileName));
        });
}

} // namespace UnderlayDef

namespace UnderlayRef {

std::wstring DisplayName(const KvString& key, const KvDbObjectId& xrefBlockId, const KvDbObjectId& definitionId)
{
    std::wstring name = Dictionary::NameAt(UnderlayDictionary::GetDictId(key, definitionId.database()), definitionId);
    // A definition that has no name in the dictionary gives an empty text, and not a drawing's
    // name with nothing after it.
    return name.empty() ? std::wstring() : QualifiedName(xrefBlockId, std::move(name));
}

std::wstring DisplayName(const KvDbObjectId& xrefBlockId, const std::wstring& path, const KvDbObjectId& definitionId)
{
    const DefinitionPointer definition(definitionId, KvDb::kRead);
    if (!definition)
        return {};
    const std::wstring item = Util::MakeWideString(definition->getItemName());
    // Only the file name is taken from the path, and the item comes from the definition:
    // C:\Jobs\Survey.pdf with item 1 becomes "Survey - 1" before the drawing's name is added.
    return QualifiedName(xrefBlockId, Util::Path::GetFileNameWithoutExtension(path) + L" - " + item);
}

std::wstring DisplayName(const KvString& key, const Util::AbsoluteFilePath& path, const KvDbDatabase& database)
{
    const KvDbObjectId definitionId = UnderlayDef::ObjectId(key, path, database);
    const auto xrefBlockId = Definitions::FindXrefBlock(database, definitionId);
    // No xref block found means an empty name, and the definition is not looked up by its id.
    return xrefBlockId ? DisplayName(key, *xrefBlockId, definitionId) : std::wstring();
}

Korv::ErrorStatus Reload(KvDbUnderlayDefinition* definition, bool forceUnload)
{
    UnderlayRegeneration regeneration;
    return definition ? reload(*definition, forceUnload, regeneration) : Korv::kNullPointer;
}

bool IsUnloaded(const KvDbUnderlayDefinition& definition)
{
    KvString path;
    definition.getActiveFileName(path);
    // The result of getActiveFileName is not needed, because an empty path already answers false.
    // A file that is not granted also answers false, so a missing file does not pass for one that
    // was unloaded on purpose.
    return !definition.isLoaded() && !path.empty() && KvPathAccessList::getCache().isGranted(path);
}

Korv::ErrorStatus Reload(const KvDbObjectId& definitionId)
{
    if (definitionId.isNull())
        return Korv::kNullId;
    // The definition stays open for write until the reload has returned, as recording the
    // modification requires.
    const DefinitionPointer definition(definitionId, KvDb::kWrite);
    return definition ? Reload(definition.object(), /*forceUnload=*/false) : definition.openStatus();
}

Korv::ErrorStatus Reload(std::vector<Attachment::FileData>& records, std::vector<Korv::ErrorStatus>& statuses)
{
    // Shared by all the records: ten underlays in one block have its inserts marked once, and the
    // xref graph is built at most once.
    UnderlayRegeneration regeneration;
    const auto reloadOne = [&](KvDbUnderlayDefinition& definition, Attachment::FileData& record) {
        const KvDbObjectId id = definition.objectId();
        const KvString& key = UnderlayKindOf(record.FileType()).dictionaryKey;
        // Set before the definition is made writable, so the record has its name even when that or
        // the load fails.
        record.SetDisplayName(DisplayName(key, Definitions::XrefBlockOf(id), id));
        // Write access lasts for this one reload and is given up before the next record's turn.
        const UpgradedOpen writable(definition);
        return writable ? reload(definition, /*forceUnload=*/false, regeneration) : writable.status();
    };
    return Definitions::ReloadEach<DefinitionPointer>(records, statuses, reloadOne, UnderlayDef::FileName);
}

Korv::ErrorStatus Unload(const KvDbObjectId& definitionId)
{
    const DefinitionPointer definition(definitionId, KvDb::kWrite);
    if (definition)
        definition->unload();
    // The result is that of opening the definition; the unload itself adds nothing to it.
    return definition.openStatus();
}

Korv::ErrorStatus Unload(const KvDbDatabase& database, const Attachment::FileData& record)
{
    if (!record.KvdbObjectId().isNull())
        return Unload(record.KvdbObjectId());
    // When the search finds nothing, the null id goes on to the other overload, and the failed
    // open supplies the status.
    return Unload(
        UnderlayDef::ObjectId(UnderlayKindOf(record.FileType()).dictionaryKey, record.AbsoluteFilePath(), database));
}

Korv::ErrorStatus getEntities(const KvDbUnderlayDefinition* definition, KvDbObjectIdArray& entityIds)
{
    // With a null definition the list is left as the caller passed it.
    return definition ? Vendrosk::Korvel::Core::Xrefs::Utils::getUnderlayEntities(definition, entityIds)
                      : Korv::kNullPointer;
}

int getEntityCount(const KvDbUnderlayDefinition* definition)
{
    KvDbObjectIdArray entityIds;
    return getEntities(definition, entityIds) == Korv::kOk ? static_cast<int>(entityIds.size()) : 0;
}

} // namespace UnderlayRef
} // namespace FvxUtil
