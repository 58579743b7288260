/*
 * After one external reference got a new path, offers to move the other broken ones of the same
 * drawing along. The old and the new folder become a FolderMove, and the broken drawings, images
 * and underlays are gathered as ids. Once the person agrees, each is looked for at the places the
 * move suggests, and its path changes when a file exists at one of them. The new path is saved as
 * full or relative, as the host's setting asks.
 */
#include "operations/KvApplySamePathToXRefs.h"

#include "hostdb/BlockTableIterator.h"
#include "hostdb/DatabaseUtil.h"
#include "hostdb/Dictionary.h"
#include "hostdb/KrxUtil.h"
#include "hostdb/PathKinds.h"
#include "hostdb/SysVar.h"
#include "hostdb/TextId.h"
#include "hostdb/Underlay.h"
#include "hostdb/UnderlayKinds.h"
#include "hostdb/Xref.h"
#include "hostdb/XrefPath.h"
#include "model/Strings.h"
#include "operations/ModuleResources.h"
#include "operations/PaletteOperation.h"

#include <korvel/Dialogs.h>
#include <korvel/Editor.h>
#include <korvel/Files.h>
#include <korvel/Images.h>
#include <korvel/Xrefs.h>

namespace {

constexpr wchar_t kImageDictionary[] = L"KORV_IMAGE_DICT";
constexpr short kRelativePathType = 1;

// Shows the host's progress bar for as long as the object lives, and the destructor puts the
// status bar back on each way out. A copy would put it back twice, so copying is off.
class ProgressMeter {
public:
    ProgressMeter(const KvString& label, std::size_t steps)
    {
        kvedSetStatusBarProgressMeter(label, 0, static_cast<int>(steps));
    }
    ~ProgressMeter() { kvedRestoreStatusBar(); }
    ProgressMeter(const ProgressMeter&) = delete;

    void step() { kvedSetStatusBarProgressMeterPos(++m_position); }

private:
    int m_position = 0;
};

KvString getXRefFileBaseName(const KvString& path)
{
    return KvApplySamePathToXRefs::getFileName(path);
}

// With its separator.
KvString getDir(const KvString& path)
{
    // "/a/b/c.dwg" has 10 characters and its file name 5, which leaves "/a/b/". A path that parses
    // without an extension has no file name here and is a folder as a whole. The bound keeps the
    // subtraction from wrapping below zero.
    return path.substr(0, path.size() - std::min(path.size(), getXRefFileBaseName(path).size()));
}

// The file of the drawing that holds the object.
KvString getHostDbFileName(const KvDbObjectId& id)
{
    const KvDbDatabase* database = id.database();
    if (!database)
        return {};
    const KvString workingFileEnding = L".kv$";
    KvString fileName = FvxUtil::GetDatabasePath(*database);
    // The length is tested first, as the start for substr would wrap for a name shorter than the
    // ending. "plan.kv$" matches, and the drawing's original file name is answered instead.
    const bool isWorkingFile =
        fileName.size() >= workingFileEnding.size() &&
        Util::EqualNoCase(fileName.substr(fileName.size() - workingFileEnding.size()), workingFileEnding);
    return isWorkingFile ? database->originalFileName() : fileName;
}

// Only a path that begins with a dot changes.
bool relativePathToFullPath(KvString& path, const KvString& drawingFile)
{
    if (path.empty() || drawingFile.empty())
        return false;
    // A path such as "Xrefs/a.dwg" counts as done and stays as it is; fullFolderOf puts "./" in
    // front to have it resolved too.
    if (path.front() != L'.')
        return true;
    CKvUiPathname drawing;
    CKvUiPathname full;
    if (drawing.Parse(drawingFile, /*allowWildcards=*/false) != 0 ||
        full.ParseRelative(path, drawing.GetParent(), /*allowWildcards=*/false) != 0)
        return false;
    // Written after both parses have succeeded, so that on false the caller still has the saved
    // path. With the drawing "/p/d.dwg", "./x/a.dwg" becomes "/p/x/a.dwg".
    path = full.GetFullPath();
    return true;
}

// The folder of one of the object's saved paths.
KvString folderOf(const KvString& savedPath, const KvDbObjectId& id)
{
    KvString path = savedPath;
    relativePathToFullPath(path, getHostDbFileName(id));
    return getDir(path);
}

// The same, but a relative path without a leading dot starts at the drawing's folder too, as it does for the host.
KvString fullFolderOf(const KvString& savedPath, const KvDbObjectId& id)
{
    // With the drawing "/p/d.dwg", "a.dwg" gives "/p/" here but an empty folder in folderOf.
    return folderOf(FvxUtil::IsPathAbsolute(savedPath) ? savedPath : L"./" + savedPath, id);
}

// A nested reference's relative path starts at the drawing that attaches it, and not at the one that lists it.
KvString savedPathOf(const KvDbBlockTableRecord& block)
{
    // Without a nested folder the block's own path name is already the saved path.
    if (block.nestedPathFolder().empty())
        return block.pathName();
    return FvxUtil::GetXrefPath(*block.database(), &block, nullptr, /*savedPathOnly=*/true);
}

// Empty for an object of another class.
template <class T>
KvDbObjectPointer<T> openToChange(const KvDbObjectId& id)
{
    // The id tells the class before the object is opened. The repair loop can therefore hand each
    // id to all three setters, and those for another class do nothing.
    const KvRxClass* objectClass = id.objectClass();
    if (!objectClass || !objectClass->isDerivedFrom(T::desc()))
        return {};
    // Callers test the pointer alone, so an object that cannot be upgraded for writing is closed
    // and looks like one that did not open.
    KvDbObjectPointer<T> object(id, KvDb::kRead);
    if (object && object->upgradeOpen() != Korv::kOk)
        object.close();
    return object;
}

KvString activePathOf(const KvDbRasterImageDef& definition)
{
    return Util::MakeWideString(definition.activeFileName());
}

KvString activePathOf(const KvDbUnderlayDefinition& definition)
{
    KvString path;
    definition.getActiveFileName(path);
    return path;
}

template <class Definition>
void appendBrokenDefs(const KvDbDatabase* database, KvDbObjectIdArray& ids, const KvString& dictionaryName)
{
    KvDbObjectIdArray definitionIds;
    KvApplySamePathToXRefs::getDefs<Definition>(database, definitionIds, dictionaryName);
    for (const KvDbObjectId& id : definitionIds) {
        const KvDbObjectPointer<Definition> definition(id, KvDb::kRead);
        // A definition counts as broken when it has no active path, whatever its source name says.
        if (definition && activePathOf(*definition).empty())
            ids.push_back(id);
    }
}

// Where the file of that saved path lies after the move; empty when it is at none of its places.
KvString newPlaceOf(const FolderMove& move, const KvString& oldPath, const KvDbObjectId& id)
{
    const KvString fileName = KvApplySamePathToXRefs::getFileName(oldPath);
    if (fileName.empty())
        return {};
    // The folder is tried as it is spelt and then in full, each in the move's own order, and the
    // first file that exists wins. After a move from "/old/" to "/new/", "/old/x/a.dwg" is looked
    // for at "/new/x/a.dwg".
    for (const auto spelling : {folderOf, fullFolderOf})
        for (const KvString& place : move.placesFor(spelling(oldPath, id), fileName))
            if (PathFileExists(place.c_str()))
                return place;
    return {};
}

// The host checks the images at their new places side by side, and each repair then takes its file's verdict.
void checkImagesAhead(const KvDbObjectIdArray& candidates, const FolderMove& move)
{
    KvArray<KvString> places;
    for (const KvDbObjectId& id : candidates) {
        const KvRxClass* objectClass = id.objectClass();
        if (!objectClass || !objectClass->isDerivedFrom(KvDbRasterImageDef::desc()))
            continue;
        const KvDbObjectPointer<KvDbRasterImageDef> definition(id, KvDb::kRead);
        if (definition)
            places.push_back(newPlaceOf(move, Util::MakeWideString(definition->sourceFileName()), id));
    }
    kvedImageCheckAhead(places);
}

} // namespace

void applySamePathToOtherXRefs(const KvDbObjectId& repairedId, const KvString& oldPath, const KvString& newPath,
                               const KvString& /*foundPath*/)
{
    // With the drawing "/p/d.dwg", a repair from "a.dwg" to "Xrefs/a.dwg" gives "/p/" and
    // "/p/Xrefs/". As spelt, the old folder is empty and gives no swap; the full folders give one
    // from "/p" to "/p/Xrefs".
    const KvString oldFolder = fullFolderOf(oldPath, repairedId);
    const KvString newFolder = fullFolderOf(newPath, repairedId);
    FolderMove move(folderOf(oldPath, repairedId), folderOf(newPath, repairedId));
    // As they are spelt, "a.dwg" and "Xrefs/a.dwg" show no folder that could be swapped.
    if (move.isEmpty())
        move = FolderMove(oldFolder, newFolder);
    if (move.isEmpty())
        return;
    // newPlaceOf asks with both spellings of a folder, so the move has to know both. A swap that
    // it already holds is not added again.
    move.addSpelling(oldFolder, newFolder);
    KvApplySamePathToXRefs::applySamePathToOtherXRefs(repairedId, move);
}

void KvApplySamePathToXRefs::applySamePathToOtherXRefs(const KvDbObjectId& repairedId, const FolderMove& move)
{
    const ModuleResourceScope resources;
    const KvDbDatabase* database = repairedId.database();
    KvApDocument* document = database ? KrxUtil::GetDocFromDb(database) : nullptr;
    if (!document)
        return;

    KvDbObjectIdArray candidates;
    getBrokenDwgXRefs(database, candidates);
    getBrokenImgDefs(database, candidates);
    getBrokenUnderlayDefs(database, candidates);
    // The repaired reference may still look broken at this point, and it must not be moved a
    // second time.
    std::erase(candidates, repairedId);
    // Without candidates the person is not asked, and after a no all paths stay as they are.
    if (candidates.empty() || !promptApplySavedPathChangeToOthers(move.destination()))
        return;

    runPaletteOperation(*document, [&](KvApDocument&) {
        checkImagesAhead(candidates, move);
        ProgressMeter meter(kvutCurrentResourceText(TextId::kRepairingPaths), candidates.size());
        for (const KvDbObjectId& id : candidates) {
            meter.step();
            setXRefPath_dwg(id, move);
            setXRefPath_img(id, move);
            setXRefPath_underlay(id, move);
        }
    });
}

void KvApplySamePathToXRefs::getBrokenDwgXRefs(const KvDbDatabase* database, KvDbObjectIdArray& ids)
{
    // A null database gives a null id, with which no table opens and nothing is added.
    const KvDbObjectPointer<KvDbBlockTable> table(database ? database->blockTableId() : KvDbObjectId(), KvDb::kRead);
    if (!table)
        return;
    for (const KvDbBlockTableRecord* block :
         kvdb::ConstBlockTableIterator(*table, /*skipDeleted=*/true, /*openErased=*/false)) {
        // References with another status, such as unloaded ones, are left alone.
        if (block && block->isFromExternalReference() && block->xrefStatus() == KvDb::kNotFound)
            ids.push_back(block->objectId());
    }
}

void KvApplySamePathToXRefs::getBrokenImgDefs(const KvDbDatabase* database, KvDbObjectIdArray& ids)
{
    appendBrokenDefs<KvDbRasterImageDef>(database, ids, kImageDictionary);
}

void KvApplySamePathToXRefs::getBrokenUnderlayDefs(const KvDbDatabase* database, KvDbObjectIdArray& ids)
{
    // Each kind of underlay has a dictionary of its own, but their definitions are read through
    // one common class and so one template instance.
    for (const FvxUtil::UnderlayKind& kind : FvxUtil::UnderlayKinds())
        appendBrokenDefs<KvDbUnderlayDefinition>(database, ids, kind.dictionaryKey);
}

template <class Definition>
void KvApplySamePathToXRefs::getDefs(const KvDbDatabase* database, KvDbObjectIdArray& ids,
                                     const KvString& dictionaryName)
{
    FvxUtil::Dictionary::ForEach<Definition>(getDefDict(database, dictionaryName),
                                             [&](const Definition& entry) { ids.push_back(entry.objectId()); });
}

// The body of getDefs stands in this source, so others can link just the instances made here. A
// further definition class needs its own line.
template void KvApplySamePathToXRefs::getDefs<KvDbRasterImageDef>(const KvDbDatabase*, KvDbObjectIdArray&,
                                                                  const KvString&);
template void KvApplySamePathToXRefs::getDefs<KvDbUnderlayDefinition>(const KvDbDatabase*, KvDbObjectIdArray&,
                                                                      const KvString&);

KvDbObjectId KvApplySamePathToXRefs::getDefDict(const KvDbDatabase* database, const KvString& dictionaryName)
{
    // Stays null without a database or when the dictionary of named objects does not open.
    KvDbObjectId id;
    if (database) {
        const KvDbObjectPointer<KvDbDictionary> namedObjects(database->namedObjectsDictionaryId(), KvDb::kRead);
        if (namedObjects)
            namedObjects->getAt(dictionaryName, id);
    }
    return id;
}

bool KvApplySamePathToXRefs::promptApplySavedPathChangeToOthers(const KvString& folder)
{
    VnHostTaskDialog dialog;
    // A dialog that cannot be loaded counts as a no, so nothing changes without the person's word.
    if (!dialog.loadFromFile(L"/KvTaskDialogs;component/TaskDialogs.xaml", L"Korv.ExternalReferenceApplyPath", nullptr,
                             0))
        return false;
    dialog.setContentText(folder);
    return dialog.showDialog({}) == kAnswerYes;
}

void KvApplySamePathToXRefs::setXRefPath_dwg(const KvDbObjectId& id, const FolderMove& move)
{
    auto block = openToChange<KvDbBlockTableRecord>(id);
    if (!block)
        return;
    KvString fullPath;
    const KvString path = constructNewPathFileName(move, savedPathOf(*block), id, fullPath);
    if (!path.empty())
        block->setPathName(path);
    // Closed before the reload, which works from the id. The reload follows even when no new place
    // was found and the path stayed.
    block.close();
    FvxUtil::Xref::Reload(id);
}

void KvApplySamePathToXRefs::setXRefPath_img(const KvDbObjectId& id, const FolderMove& move)
{
    const auto definition = openToChange<KvDbRasterImageDef>(id);
    if (!definition)
        return;
    KvString fullPath;
    const KvString path =
        constructNewPathFileName(move, Util::MakeWideString(definition->sourceFileName()), id, fullPath);
    if (path.empty())
        return;
    // The source name may be relative, while the active name takes the full path of the file that
    // was found. Both are set before the load, which needs them.
    definition->setSourceFileName(path);
    definition->setActiveFileName(fullPath);
    definition->load();
}

void KvApplySamePathToXRefs::setXRefPath_underlay(const KvDbObjectId& id, const FolderMove& move)
{
    const auto definition = openToChange<KvDbUnderlayDefinition>(id);
    if (!definition)
        return;
    KvString fullPath;
    updateUnderlayPath(
        definition.object(),
        constructNewPathFileName(move, Util::MakeWideString(definition->getSourceFileName()), id, fullPath));
}

void KvApplySamePathToXRefs::updateUnderlayPath(KvDbUnderlayDefinition* definition, const KvString& path)
{
    if (!definition || path.empty())
        return;
    const auto reload = [&] { return FvxUtil::UnderlayRef::Reload(definition, /*forceUnload=*/false); };
    // Each step waits for the success of the one before. The definition is reloaded with its new
    // source name, then its current item is set again under the new path, and a second reload
    // follows that.
    if (FvxUtil::UnderlayDef::SetSourceFileName(definition, path) == Korv::kOk && reload() == Korv::kOk &&
        definition->setUnderlayItem(path, path, definition->getUnderlayItem()) == Korv::kOk)
        reload();
}

KvString KvApplySamePathToXRefs::constructNewPathFileName(const FolderMove& move, const KvString& oldPath,
                                                          const KvDbObjectId& id, KvString& fullPath)
{
    const KvString place = newPlaceOf(move, oldPath, id);
    // The empty answer tells the setters to leave the saved path alone, and fullPath is then not
    // written.
    if (place.empty())
        return {};
    fullPath = place;
    return changeToRelativePath(place, id);
}

KvString KvApplySamePathToXRefs::changeToRelativePath(const KvString& fullPath, const KvDbObjectId& id)
{
    if (KvRxVariablesDictionary::getInt16(SysVar::kRefPathType, kRelativePathType) != kRelativePathType)
        return fullPath;
    // An unnamed drawing has no folder of its own to start from. The full path is saved for now,
    // and the object is marked so that the host can make it relative later.
    if (!IsCurrentDwgNamed()) {
        kvedMarkForDelayXRefRelativePathResolve(id);
        return fullPath;
    }
    VnXREFString relativePath;
    return AttachUtil::ConstructRelativePath(fullPath, getHostDbFileDir(id), relativePath) ? relativePath : fullPath;
}

KvString KvApplySamePathToXRefs::getHostDbFileDir(const KvDbObjectId& id)
{
    return getDir(getHostDbFileName(id));
}

KvString KvApplySamePathToXRefs::getFileName(const KvString& path)
{
    CVnUiPathname parsed;
    // A path that parses without an extension is taken for a folder, and newPlaceOf gives up on
    // it.
    if (parsed.Parse(path, /*allowWildcards=*/false) == 0)
        return parsed.GetExtension().empty() ? KvString() : parsed.GetBasename();
    // A path that does not parse is cut after its last separator of either kind, so "C:\x\a.dwg"
    // still gives "a.dwg"; without a separator the whole text is the name.
    const std::size_t separator = path.find_last_of(L"/\\");
    return separator == KvString::npos ? path : path.substr(separator + 1);
}
