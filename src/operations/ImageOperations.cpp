/*
 * Loads, unloads, detaches and relinks raster images inside runPaletteOperation. Both ways of
 * giving an image a new file go through setPaths, whose result decides what may follow: a reload,
 * a project path entry or a new name in the image dictionary.
 */
#include "operations/ImageOperations.h"

#include "hostdb/RasterImage.h"
#include "model/Path.h"
#include "model/Strings.h"
#include "operations/FileChoosers.h"
#include "operations/PaletteOperation.h"

#include <korvel/Editor.h>

namespace {

using OpenImage = FvxUtil::ObjectPointer<KvDbRasterImageDef>;

// Both kinds of success count as set, but just kAtOnce leads on to the project path entry in
// relink and to the reload in SetRasterImageSavedPath.
enum class PathsSet { kAtOnce, kAtSecondAttempt, kNot };

// When both attempts fail, the definition gets its old paths back.
PathsSet setPaths(OpenImage& definition, const std::wstring& source, const std::wstring& active)
{
    using namespace FvxUtil::RasterImageDef;
    // The active name is tried after the source name was accepted, so a failed attempt can leave a
    // new source beside an old active name. Writing back the old pair at the end undoes such a
    // half change.
    const auto attempt = [&](const std::wstring& sourcePath, const std::wstring& activePath) {
        return SetSourceFileName(definition, sourcePath) == Korv::kOk &&
               SetActiveFileName(definition, activePath) == Korv::kOk;
    };
    // Both are read before the first attempt, which may overwrite them.
    const std::wstring oldSource = SourceFileName(definition);
    const std::wstring oldActive = ActiveFileName(definition);

    if (attempt(source, active))
        return PathsSet::kAtOnce;
    if (attempt(source, active))
        return PathsSet::kAtSecondAttempt;
    attempt(oldSource, oldActive);
    return PathsSet::kNot;
}

void relink(const KvDbObjectId& definitionId, const QString& chosenFile)
{
    OpenImage definition(definitionId, KvDb::kWrite);
    if (!definition)
        return;
    const std::wstring path = chosenFile.toStdWString();
    // Taken now, because setPaths replaces the source name it comes from.
    const std::wstring oldName =
        Util::Path::GetFileNameWithoutExtension(FvxUtil::RasterImageDef::SourceFileName(definition));

    // When "stone.png" replaces "brick.png", an image called "BRICK" becomes "stone", while one
    // called "Wall" takes the new file and keeps its name.
    const PathsSet result = setPaths(definition, path, path);
    if (result == PathsSet::kAtOnce)
        addFolderOfFileToProjectPath(chosenFile);
    // Unless the image is named after its old file, an entry of that name is another image's.
    if (result != PathsSet::kNot && Util::EqualNoCase(FvxUtil::ImageDictionary::NameAt(definitionId), oldName))
        FvxUtil::ImageDictionary::SetName(oldName, Util::Path::GetFileNameWithoutExtension(path));
}

} // namespace

void ReloadRasterImage(const KvDbObjectId& definitionId)
{
    runPaletteOperation([&](KvApDocument&) { FvxUtil::RasterImage::Reload(definitionId); });
}

void UnloadRasterImage(const KvDbObjectId& definitionId)
{
    runPaletteOperation([&](KvApDocument&) { FvxUtil::RasterImage::Unload(definitionId); });
}

void DetachXrefImg(const KvDbObjectId& definitionId)
{
    runPaletteOperation([&](KvApDocument&) { kvedImageDetach({FvxUtil::ImageDictionary::NameAt(definitionId)}); });
}

void CycleXrefImgState(const KvDbObjectId& definitionId)
{
    runPaletteOperation([&](KvApDocument&) {
        const std::wstring name = FvxUtil::ImageDictionary::NameAt(definitionId);
        KvDbObjectPointer<KvDbRasterImageDef> definition(definitionId, KvDb::kRead);
        if (!definition)
            return;
        const bool loaded = definition->isLoaded();
        // Closed before the calls below, which work on the same definition and would find it still
        // open.
        definition.close();

        if (loaded) {
            kvedImageUnload({name});
            FvxUtil::RasterImage::Unload(definitionId);
        } else {
            FvxUtil::RasterImage::Reload(definitionId);
        }
        kvedPrompt(L"");
    });
}

void CheckUnloadedImagesAhead(const std::vector<KvDbObjectId>& definitionIds)
{
    KvArray<KvString> paths;
    for (const KvDbObjectId& id : definitionIds) {
        const OpenImage definition(id, KvDb::kRead);
        if (definition && !definition->isLoaded())
            paths.push_back(FvxUtil::RasterImageDef::ActiveFileName(definition));
    }
    // A single file gains nothing from a check side by side.
    if (paths.size() > 1)
        kvedImageCheckAhead(paths);
}

bool SetRasterImageSavedPath(const KvDbObjectId& definitionId, const QString& pathToSave, const QString& savedPath)
{
    // Stays kNot when the callback does not run or the definition does not open, which makes the
    // answer false.
    PathsSet result = PathsSet::kNot;
    runPaletteOperation([&](KvApDocument&) {
        OpenImage definition(definitionId, KvDb::kWrite);
        if (!definition)
            return;
        // A picture that the person unloaded takes its new path and stays unloaded.
        const bool unloaded = FvxUtil::RasterImage::IsUnloaded(*definition.object());
        result = setPaths(definition, pathToSave.toStdWString(), savedPath.toStdWString());
        if (result == PathsSet::kAtOnce && !unloaded)
            FvxUtil::RasterImage::Reload(definition.object());
    });
    return result != PathsSet::kNot;
}

void RelinkXrefImg(const KvDbObjectId& definitionId)
{
    runPaletteOperation([&](KvApDocument&) {
        const QString chosenFile = SelectSingleImageImgFileForRelink();
        // Empty when the person cancels or the chooser is not available; the image then stays as
        // it was.
        if (chosenFile.isEmpty())
            return;
        // The definition is open for writing inside relink and closed again on its return, so the
        // reload can open it by its id.
        relink(definitionId, chosenFile);
        FvxUtil::RasterImage::Reload(definitionId);
        kvedPrompt(L"");
    });
}

bool IsXrefImgNotFound(Attachment::FileData& record)
{
    // A picture in memory needs no look at its file's status. For the others, each status but the
    // two unloaded ones counts as not found.
    if (record.InMemory())
        return false;
    const auto status = Attachment::GetFileDataStatus(record, /*alternativeForms=*/false);
    return status != Pelvo::FileDataStatus::kUnloaded && status != Pelvo::FileDataStatus::kUnloadedAlt;
}
