// Loading images and underlays: finding the file and reading what it says of itself.
#pragma once

#include "core/Objects.h"

namespace korvel {

// An undoable change; answers why the file could not be loaded.
Korv::ErrorStatus loadDefinition(KvDbObject& definition);
// Finds the files of all the drawing's definitions, and loads those that are not unloaded.
void loadDefinitions(KvDbDatabase& database);

} // namespace korvel
