// Drawing references: loading them with all that they attach, and unloading, detaching and binding them.
//
// Every reference, nested or not, has one record in the open drawing, which holds the referenced drawing's database.
// The attachments of that database forward to records of the open drawing in turn. No link is ever made to an
// ancestor, so following them always ends.
#pragma once

#include "core/Objects.h"

namespace korvel {

KvDb::XrefStatus statusOf(const XrefState& xref);
// Null unless the reference is loaded.
KvDbDatabase* loadedDatabase(KvDbObjectId reference);
// The drawing's own database, then those of its loaded references.
std::vector<KvDbDatabase*> loadedDatabases(KvDbDatabase& host);
// The references whose drawings attach this one.
KvDbObjectIdArray parentsOf(KvDbObjectId reference);
// The inserts of a block in its own drawing and, for a reference, in the loaded drawings that attach it.
KvDbObjectIdArray insertsOf(KvDbObjectId block);
// The full path of the reference's file; empty when it is not found.
KvString locateReference(KvDbObjectId reference);

// Loads the references, images and underlays of a drawing just read.
void loadEverything(KvDbDatabase& host);
// Reads the file again and tries the nested references that are not loaded; answers why the file could not be read.
Korv::ErrorStatus loadReference(KvDbObjectId reference);
void setReferenceUnloaded(KvDbObjectId reference, bool unloaded);

// Adds a reference of the drawing's own and loads it; a nested reference of that name becomes the drawing's own.
// Null, with nothing changed, when any other block has the name.
KvDbObjectId addReference(KvDbDatabase& host, const KvString& name, const KvString& path, bool overlay);

// Each says on the command line why it refuses.
Korv::ErrorStatus detachReference(KvDbObjectId reference);
// Makes the reference an ordinary block. What comes with it is named after it, unless `keepNames`.
Korv::ErrorStatus bindReference(KvDbObjectId reference, bool keepNames);
// Whether nothing but the open drawing has a hold on the reference; says otherwise that it cannot be `done`.
bool isFreeToRemove(KvDbObjectId reference, const KvString& done);
// Erases a block or definition with the entities that show it, unless one lies on a locked layer.
Korv::ErrorStatus eraseWithUsers(KvDbObjectId id);

// The copy that the comparison under way has attached, or null.
KvDbObjectId comparisonCopy(const KvDbDatabase& host);
// Makes the marked paths relative to the folder, without an undo step; answers what they were.
using SavedPaths = std::vector<std::pair<KvString*, KvString>>;
SavedPaths makeMarkedPathsRelative(KvDbDatabase& host, const KvString& folder);

} // namespace korvel
