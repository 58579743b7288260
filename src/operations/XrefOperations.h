// What the palette does to drawing references, each given by its block table record. Failures are silent unless a
// result says otherwise: the next refresh shows the state.
#pragma once

#include <korvel/ObjectId.h>

#include <QString>

// The values of "BINDTYPE".
enum XrefBindType : short { kBindAsBind = 0, kBindAsInsert = 1 };

void ReloadXrefDwg(const KvDbObjectId& blockId);
void UnloadXrefDwg(const KvDbObjectId& blockId);
void DetachXrefDwg(const KvDbObjectId& blockId);
void BindXrefDwg(const KvDbObjectId& blockId, short bindType);
// These make the reference an attachment or an overlay, and load it.
void AttachXrefDwg(const KvDbObjectId& blockId);
void OverlayXrefDwg(const KvDbObjectId& blockId);
// Loads an unloaded reference and unloads any other.
void ToggleXrefDwgState(const KvDbObjectId& blockId);
// From attachment to overlay to unloaded, and round again.
void CycleXrefDwgState(const KvDbObjectId& blockId);
// Unlike AttachXrefDwg, it reloads only an unloaded reference.
void MakeXrefAttached(const KvDbObjectId& blockId);

// `pathToSave` is the text to store, `savedPath` the chosen file's full path.
bool SetXrefSavedPath(const KvDbObjectId& blockId, const QString& pathToSave, const QString& savedPath);
// Lets the person choose the reference's file.
void RelinkXrefDwg(const KvDbObjectId& blockId);

bool IsXrefDwgNotFound(const KvDbObjectId& blockId);

// Queues the command that attaches a new drawing.
void AttachNewXref();
