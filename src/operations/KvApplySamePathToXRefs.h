// When one missing file has been pointed at its new place, the others have often moved the same way. This works out
// which beginning of the path changed and offers to repair the drawing's other broken references likewise.
#pragma once

#include "operations/FolderMove.h"

#include <korvel/Object.h>

class KvDbUnderlayDefinition;

// `oldPath` and `newPath` are the saved paths of the reference just repaired.
void applySamePathToOtherXRefs(const KvDbObjectId& repairedId, const KvString& oldPath, const KvString& newPath,
                               const KvString& foundPath);

class KvApplySamePathToXRefs {
public:
    // Collects the other broken references, asks once, and repairs them as one undo step.
    static void applySamePathToOtherXRefs(const KvDbObjectId& repairedId, const FolderMove& move);

    // These append to `ids`.
    static void getBrokenDwgXRefs(const KvDbDatabase* database, KvDbObjectIdArray& ids);
    static void getBrokenImgDefs(const KvDbDatabase* database, KvDbObjectIdArray& ids);
    static void getBrokenUnderlayDefs(const KvDbDatabase* database, KvDbObjectIdArray& ids);
    // For KvDbRasterImageDef and KvDbUnderlayDefinition.
    template <class Definition>
    static void getDefs(const KvDbDatabase* database, KvDbObjectIdArray& ids, const KvString& dictionaryName);
    static KvDbObjectId getDefDict(const KvDbDatabase* database, const KvString& dictionaryName);

    static bool promptApplySavedPathChangeToOthers(const KvString& folder);

    // Each leaves an object of another kind alone.
    static void setXRefPath_dwg(const KvDbObjectId& id, const FolderMove& move);
    static void setXRefPath_img(const KvDbObjectId& id, const FolderMove& move);
    static void setXRefPath_underlay(const KvDbObjectId& id, const FolderMove& move);
    // The definition is open for writing.
    static void updateUnderlayPath(KvDbUnderlayDefinition* definition, const KvString& path);

    // The path to store, with the file's full path in `fullPath`; empty when there is no file at the new place.
    static KvString constructNewPathFileName(const FolderMove& move, const KvString& oldPath, const KvDbObjectId& id,
                                             KvString& fullPath);
    // The path to store for the full path, as "REFPATHTYPE" wants it.
    static KvString changeToRelativePath(const KvString& fullPath, const KvDbObjectId& id);
    // The folder of the drawing that holds the object, with its separator.
    static KvString getHostDbFileDir(const KvDbObjectId& id);
    // Empty for a path without an extension.
    static KvString getFileName(const KvString& path);
};
