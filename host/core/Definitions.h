// Loading images and underlays: finding the file and reading what it says of itself.
#pragma once

#include "core/Objects.h"

namespace korvel {

// An undoable change; answers why the file could not be loaded.
Korv::ErrorStatus loadDefinition(KvDbObject& definition);
// Finds the files of all the drawing's definitions, and loads those that are not unloaded.
void loadDefinitions(KvDbDatabase& database);
// Says on the command line why a loaded image or PDF page of the current drawing, shown from that file, has no picture
// now; nothing when none shows it. The page is from 0, and negative for an image.
void sayNoPicture(const KvString& path, int page, const KvString& reason);

} // namespace korvel
