// What the palette does to raster images, each given by its definition.
#pragma once

#include <korvel/ObjectId.h>

#include <QString>

namespace Attachment {
class FileData;
}

void ReloadRasterImage(const KvDbObjectId& definitionId);
void UnloadRasterImage(const KvDbObjectId& definitionId);
void DetachXrefImg(const KvDbObjectId& definitionId);
// Unloads a loaded image and loads any other.
void CycleXrefImgState(const KvDbObjectId& definitionId);

// `pathToSave` is the text to store, `savedPath` the chosen file's full path. On false the image keeps its old path.
bool SetRasterImageSavedPath(const KvDbObjectId& definitionId, const QString& pathToSave, const QString& savedPath);
// Lets the person choose the image's file, and names the image after it.
void RelinkXrefImg(const KvDbObjectId& definitionId);

bool IsXrefImgNotFound(Attachment::FileData& record);
