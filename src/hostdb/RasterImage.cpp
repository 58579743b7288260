/*
 * Finds raster image definitions through their database's image dictionary, and reads, renames,
 * unloads and reloads them. Callers name an image by open pointer, id, record or absolute path;
 * the latter forms are resolved to an id, and the id is opened as an ObjectPointer.
 * RasterImageDef::FileName settles which file a definition stands for, and the search by path
 * rests on it.
 */
#include "hostdb/RasterImage.h"

#include "hostdb/AutoDocLock.h"
#include "hostdb/BlockTableRecord.h"
#include "hostdb/DatabaseUtil.h"
#include "hostdb/Definitions.h"
#include "hostdb/PathKinds.h"
#include "hostdb/UpgradedOpen.h"

namespace FvxUtil {

namespace {

using DefinitionPointer = ObjectPointer<KvDbRasterImageDef>;

// Accepts the null that the path getters below pass when there is no definition.
std::wstring ToString(const wchar_t* text)
{
    return Util::MakeWideString(text);
}

KvDbObjectId dictionaryOf(const KvDbDatabase* database)
{
    return database ? KvDbRasterImageDef::imageDictionary(database) : KvDbObjectId();
}

KvDbObjectId definitionOf(const KvDbDatabase& database, const Attachment::FileData& record)
{
    const KvDbObjectId& id = record.KvdbObjectId();
    // A path search may open and search many definitions, so the record's own id is preferred.
    return id.isNull() ? RasterImageDef::ObjectId(record.AbsoluteFilePath(), database) : id;
}

} // namespace

namespace ImageDictionary {

bool Exists(const KvDbDatabase& database)
{
    return !dictionaryOf(&database).isNull();
}

KvDbObjectPointer<KvDbDictionary> Get(const KvDbDatabase& database)
{
    return {dictionaryOf(&database), KvDb::kRead};
}

std::wstring NameAt(const KvDbObjectId& definitionId)
{
    return Dictionary::NameAt(dictionaryOf(definitionId.database()), definitionId);
}

KvDbObjectId GetOrCreate(const KvDbDatabase* database)
{
    KvDbObjectId dictionaryId = dictionaryOf(database);
    if (!dictionaryId.isNull())
        return dictionaryId;
    KvDbDatabase* working = WorkingDatabase();
    const bool created = working && KvDbRasterImageDef::createImageDictionary(working, dictionaryId) == Korv::kOk;
    // The id counts only when the host reports success, so a value left by a failed attempt does
    // not get out.
    return created ? dictionaryId : KvDbObjectId();
}

bool SetName(const std::wstring& oldName, const std::wstring& newName)
{
    // Since this goes through GetOrCreate, a rename in a working database without an image
    // dictionary creates one first.
    const ObjectPointer<KvDbDictionary> dictionary(GetOrCreate(WorkingDatabase()), KvDb::kWrite);
    return dictionary && dictionary->setName(oldName, newName) == Korv::kOk;
}

Korv::ErrorStatus getDefinitions(const KvDbDatabase& database, std::vector<Attachment::FileData>& records)
{
    // Cleared before the test, so the caller finds no old records when the answer is kNullId.
    records.clear();
    if (!Exists(database))
        return Korv::kNullId;
    return Definitions::AppendRecords(dictionaryOf(&database), Attachment::FileType::kRasterImage, records);
}

} // namespace ImageDictionary

namespace RasterImageDef {

std::wstring FileName(KvDbRasterImageDef* definition)
{
    // A null definition leaves here with the empty text, so the code below may use the pointer
    // freely.
    if (std::wstring activePath = ActiveFileName(definition); !definition || !activePath.empty())
        return activePath;

    std::wstring savedPath = ToString(definition->sourceFileName());
    // An erased definition is not searched for, since the search would write to it. A definition
    // with an empty saved path is not stopped here and goes on to the search.
    if (definition->isErased() || (!savedPath.empty() && IsPathAbsolute(savedPath)))
        return savedPath;

    // The search records what it finds in the definition.
    const Pelvo::AutoDocLock lock(definition->objectId());
    // The upgrade comes after the lock and so is undone before the lock goes. If write access is
    // refused, the saved path is the answer and no search is made.
    const UpgradedOpen writable(*definition);
    return writable ? ToString(definition->searchForActivePath()) : savedPath;
}

std::wstring ActiveFileName(const KvDbRasterImageDef* definition)
{
    return ToString(definition ? definition->activeFileName() : nullptr);
}

std::wstring ActiveFileName(const DefinitionPointer& definition)
{
    return ActiveFileName(definition.object());
}

std::wstring SourceFileName(const DefinitionPointer& definition)
{
    return ToString(definition ? definition->sourceFileName() : nullptr);
}

Korv::ErrorStatus SetSourceFileName(DefinitionPointer& definition, const std::wstring& path)
{
    // Without an object the direct open has failed as well, so its status is the error to report.
    return definition ? definition->setSourceFileName(path) : definition.openStatus();
}

Korv::ErrorStatus SetActiveFileName(DefinitionPointer& definition, const std::wstring& path)
{
    return definition ? definition->setActiveFileName(path) : definition.openStatus();
}

KvDbObjectId ObjectId(const Util::AbsoluteFilePath& path, const KvDbDatabase& database)
{
    // The empty path names no file, although it equals the FileName of every image that was not found.
    if (path.str().empty())
        return {};
    // The match is by FileName and not by the saved path, so a relative image can be found by the
    // place where it was located. Each comparison may therefore run the host's search and change
    // the definition that it looks at.
    return Dictionary::Find<KvDbRasterImageDef>(
        dictionaryOf(&database), [&](KvDbRasterImageDef& definition) { return path == FileName(&definition); });
}

} // namespace RasterImageDef

namespace RasterImage {

Korv::ErrorStatus Unload(KvDbRasterImageDef* definition)
{
    return definition ? definition->unload(/*modifyDatabase=*/true) : Korv::kNullPointer;
}

Korv::ErrorStatus Unload(const KvDbObjectId& definitionId)
{
    // Opened for writing because the host's unload is asked to modify the database.
    const DefinitionPointer definition(definitionId, KvDb::kWrite);
    return definition ? Unload(definition.object()) : definition.openStatus();
}

Korv::ErrorStatus Unload(const KvDbDatabase& database, const Attachment::FileData& record)
{
    return Unload(definitionOf(database, record));
}

Korv::ErrorStatus Reload(KvDbRasterImageDef* definition)
{
    if (!definition)
        return Korv::kNullPointer;
    if (definition->isLoaded())
        Unload(definition);
    // The answer is the load's status alone.
    return definition->load();
}

// An image whose file was not found has no active path and so does not count as unloaded. The test
// uses ActiveFileName rather than FileName, so that asking starts no search and writes nothing.
bool IsUnloaded(const KvDbRasterImageDef& definition)
{
    // The host knows the type of every file that it was allowed to look into.
    return !definition.isLoaded() && !RasterImageDef::ActiveFileName(&definition).empty() &&
           !Util::MakeWideString(definition.fileType()).empty();
}

Korv::ErrorStatus Reload(const KvDbObjectId& definitionId)
{
    const DefinitionPointer definition(definitionId, KvDb::kWrite);
    return definition ? Reload(definition.object()) : definition.openStatus();
}

Korv::ErrorStatus Reload(const KvDbDatabase& database, const Attachment::FileData& record)
{
    return Reload(definitionOf(database, record));
}

Korv::ErrorStatus Reload(std::vector<Attachment::FileData>& records, std::vector<Korv::ErrorStatus>& statuses)
{
    const auto reload = [](KvDbRasterImageDef& definition, Attachment::FileData& record) {
        const UpgradedOpen writable(definition);
        if (!writable)
            return writable.status();
        // Set before the unload and the load, so the record has its current name even when either
        // fails. It is not reached when write access was refused.
        record.SetDisplayName(DisplayName(Definitions::XrefBlockOf(definition.objectId()), definition.objectId()));
        // Unlike the reload of one image, this reports an unload that failed.
        const Korv::ErrorStatus status = definition.isLoaded() ? Unload(&definition) : Korv::kOk;
        // An image that was not loaded starts with kOk and goes straight to the load. After a
        // failed unload the load is not tried.
        return status == Korv::kOk ? definition.load() : status;
    };
    // The host checks the files side by side, and each load then takes its file's verdict.
    KvArray<KvString> paths;
    // Every record's path goes in, in record order, before the first definition is reloaded.
    for (const Attachment::FileData& record : records)
        paths.push_back(record.AbsoluteFilePath().str());
    kvedImageCheckAhead(paths);
    return Definitions::ReloadEach<DefinitionPointer>(records, statuses, reload, RasterImageDef::FileName);
}

std::wstring DisplayName(const KvDbObjectId& xrefBlockId, const KvDbObjectId& definitionId)
{
    return QualifiedName(xrefBlockId, ImageDictionary::NameAt(definitionId));
}

std::wstring DisplayName(const Util::AbsoluteFilePath& path, const KvDbDatabase& database)
{
    const KvDbObjectId definitionId = RasterImageDef::ObjectId(path, database);
    // A path that matches no definition gives a null id here. When no block is found the name is
    // empty, which differs from the bare image name that the other overload can give.
    const auto xrefBlockId = Definitions::FindXrefBlock(database, definitionId);
    return xrefBlockId ? DisplayName(*xrefBlockId, definitionId) : std::wstring();
}

std::wstring SavedPath(const Util::AbsoluteFilePath& path, const KvDbDatabase& database)
{
    // The path given is the one where the file was found, while the answer is the one stored in
    // the definition, which may be relative. The temporary pointer lives until the text has been
    // copied out.
    return RasterImageDef::SourceFileName(DefinitionPointer(RasterImageDef::ObjectId(path, database), KvDb::kRead));
}

} // namespace RasterImage
} // namespace FvxUtil
