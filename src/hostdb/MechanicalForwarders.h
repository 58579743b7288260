// Exported for the host's other modules: each function hands its arguments to the mechanical edition's add-in, and has
// a fixed answer for when the add-in or its function is absent. A void* is a value that only those two understand.
#pragma once

#include <korvel/ObjectId.h>
#include <korvel/Status.h>

class KvDbXrefGraph;

extern "C" {

// These answer 0 without the add-in.
int HasLock(KvDbObjectId blockId);
int HasAnyXRefFileLocks();
int IsQPXAvailable();
int IsKorvmAvailable();
int FixFilePaths(void* first, void* second, void* third, void* fourth, bool flag);
int LockXrefForMigration(KvDbObjectId blockId);
void PurgeAllLocks();

// These answer Korv::kNotAvailable without it.
Korv::ErrorStatus KvdbMechGetHostDwgXrefGraph(const KvDbDatabase* database, KvDbXrefGraph& graph, bool includeGhosts);
Korv::ErrorStatus KvedMechGetCurDwgXrefGraph(KvDbXrefGraph& graph, bool includeGhosts);

// These need the edition's main module as well. Without either, a version is -1 and the others answer 0.
int GetKvmeVersion(void* subject);
int GetCurrentKvmeVersion();
int SaveKvmFile(void* first, void* second);
int DowngradeSaveAsKorvelFile(void* first, void* second, bool flag);
void KvmePurgeProtectSwitch(bool on);
}
