// What the palette does to raster images, each given by its definition.
#pragma once

#include <korvel/ObjectId.h>

#include <QString>

#include <vector>

namespace Attachment {
class FileData;
}

void ReloadRasterImage(const KvDbObjectId& definitionId);
void UnloadRasterImage(const KvDbObjectId& definitionId);
void DetachXrefImg(const KvDbObjectId& definitionId);
// Unloads a loaded image and loads any other.
void CycleXrefImgState(const KvDbObjectId& definitionId);
// Has the host check the files of those that are not loaded side by side, so that their loads that follow wait less.
void CheckUnloadedImagesAhead(const std::vector<KvDbObjectId>& definitionIds);

// `pathToSave` is the text to store, `savedPath` the chosen file's full path. On false the image keeps its old path.
bool SetRasterImageSavedPath(const KvDbObjectId& definitionId, const QString& pathToSave, const QString& savedPath);
// Lets the person choose the image's file, and names the image after it.
void RelinkXrefImg(const KvDbObjectId& definitionId);

bool IsXrefImgNotFound(Attachment::FileData& record);
