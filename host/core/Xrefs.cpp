// The functions through which modules work with drawing references.
#include "core/Commands.h"
#include "core/Document.h"
#include "core/Frontend.h"
#include "core/References.h"

#include <korvel/Xrefs.h>

using namespace korvel;

namespace {

// Finds the reference, checks the lock, and runs the action on it.
template <class Action>
Korv::ErrorStatus withReferenceNamed(const KvString& name, bool quiet, KvDbDatabase* database, const Action& action)
{
    database = database ? database : curDwg();
    if (!database)
        return Korv::kNoDatabase;
    const KvDbObjectId id = findMember(database->blockTableId(), name);
    // A comparison copy has reference state too, but is treated as if no reference had that name.
    if (const auto* xref = stateOf<XrefState>(id); !xref || !xref->comparedWith.isNull()) {
        if (!quiet)
            say(L"There is no drawing reference " + inQuotes(name) + L".");
        return Korv::kNoSuchName;
    }
    // Checked after the name, so an unknown name gives kNoSuchName even in a drawing that is not
    // locked.
    const Korv::ErrorStatus status = checkLocked(*database);
    return status ? status : action(id);
}

// The checks come before any loading, and each has its own status. `quiet` silences only the
// message about a failed load; a refused check says nothing in either case.
Korv::ErrorStatus reload(KvDbObjectId id, bool quiet, KvDbDatabase& database)
{
    const auto* xref = stateOf<XrefState>(id);
    if (id.isNull())
        return Korv::kNullId;
    if (!xref || !xref->comparedWith.isNull())
        return Korv::kWrongClass;
    if (id.isErased())
        return Korv::kErased;
    if (id.database() != &database)
        return Korv::kForeignDatabase;
    if (const Korv::ErrorStatus status = checkLocked(database))
        return status;

    const Korv::ErrorStatus status = loadReference(id);
    if (status != Korv::kOk && !quiet)
        say(inQuotes(nameOf(id)) + L" was not reloaded: " + explain(status) + L".");
    // Reactors hear of a failed load too, but not of a reload that the checks refused.
    editorReactors().tell([&](KvEditorReactor& reactor) { reactor.xrefSubcommandReloadItem(&database, 0, id); });
    return status;
}

bool isComparable(KvDbObjectId id)
{
    // The order matters: the state is dereferenced without a test, so it may be reached only for a
    // block with a loaded database.
    return !id.isErased() && loadedDatabase(id) && stateOf<XrefState>(id)->comparable;
}

const KvDbDatabase* databaseOrCurrent(const KvApDocument* document)
{
    return document ? document->database() : curDwg();
}

} // namespace

// The pointer leads into the database's own string, so it must not be kept beyond a change of that
// name or the life of the database. Without a host there is no path and the answer is null.
const wchar_t* kvdbOriginalXrefFullPathFor(const KvDbDatabase* database)
{
    return database && database->imp().host ? database->imp().fileName.c_str() : nullptr;
}

// A failure does not stop the rest. If the second of three ids is erased, the third is still tried
// and the answer is kErased. An empty list gives kOk.
Korv::ErrorStatus kvedXrefReload(const KvDbObjectIdArray& blockIds, bool quiet, KvDbDatabase* database)
{
    database = database ? database : curDwg();
    if (!database)
        return Korv::kNoDatabase;
    Korv::ErrorStatus firstError = Korv::kOk;
    for (const KvDbObjectId id : blockIds) {
        const Korv::ErrorStatus status = reload(id, quiet, *database);
        firstError = firstError ? firstError : status;
    }
    return firstError;
}

Korv::ErrorStatus kvedXrefReload(const KvString& blockName, bool quiet, KvDbDatabase* database)
{
    // `database` may still be null here, as the default is filled in by the helper; the id that
    // was found knows the right one.
    return withReferenceNamed(blockName, quiet, database,
                              [&](KvDbObjectId id) { return reload(id, quiet, *id.database()); });
}

Korv::ErrorStatus kvedXrefUnload(const KvString& blockName, bool quiet, KvDbDatabase* database)
{
    return withReferenceNamed(blockName, quiet, database, [](KvDbObjectId id) {
        setReferenceUnloaded(id, true);
        return Korv::kOk;
    });
}

// `quiet` reaches only the lookup of the name; detachReference() is given the id alone.
Korv::ErrorStatus kvedXrefDetach(const KvString& blockName, bool quiet, KvDbDatabase* database)
{
    return withReferenceNamed(blockName, quiet, database, detachReference);
}

// Compares the file's stamp on disk with the one kept in the loaded database. Without a loaded
// database there is nothing to compare, so `changed` is false and the status is kNotApplicable.
Korv::ErrorStatus kvedXrefNotifyCheckFileChanged(KvDbObjectId blockId, bool& changed)
{
    changed = false;
    const KvDbDatabase* database = loadedDatabase(blockId);
    if (!database)
        return Korv::kNotApplicable;
    changed = stampOf(database->imp().fileName) != database->imp().stamp;
    // Kept on the block so that the next graph can flag its node with kNewerFileAvailable. It is
    // cleared again when the stamps agree.
    findObject(blockId)->imp().changeNoticed = changed;
    return Korv::kOk;
}

// The mark is kept in the database that the id belongs to, not in the current one; an id without a
// database is ignored.
void kvedMarkForDelayXRefRelativePathResolve(KvDbObjectId id)
{
    if (const KvDbDatabase* database = id.database())
        database->imp().awaitingRelativePath.insert(id);
}

void kvedUnmarkForDelayXRefRelativePathResolve(KvDbObjectId id)
{
    if (const KvDbDatabase* database = id.database())
        database->imp().awaitingRelativePath.erase(id);
}

bool kvedIsMarkedForDelayXRefRelativePathResolve(KvDbObjectId id)
{
    return id.database() && id.database()->imp().awaitingRelativePath.contains(id);
}

// Fills both arrays with one id each, the reference and its copy, at the same index. When no
// comparison is under way, it leaves them as they were.
bool kvdbComparedXref(KvDbObjectIdArray& compared, KvDbObjectIdArray& copies, const KvApDocument* document)
{
    const KvDbDatabase* database = databaseOrCurrent(document);
    const KvDbObjectId copy = database ? comparisonCopy(*database) : KvDbObjectId();
    if (copy.isNull())
        return false;
    compared = {stateOf<XrefState>(copy)->comparedWith};
    copies = {copy};
    return true;
}

bool kvdbComparableXref(KvDbObjectIdArray& comparable)
{
    comparable.clear();
    if (const KvDbDatabase* database = curDwg())
        std::ranges::copy_if(database->imp().onceComparable, std::back_inserter(comparable), isComparable);
    return !comparable.empty();
}

bool kvdbXrefIsComparable(const KvString& blockName, const KvApDocument* document)
{
    const KvDbDatabase* database = databaseOrCurrent(document);
    return database && isComparable(findMember(database->blockTableId(), blockName));
}

// True for the copy made by a comparison, since that is the block whose state names the other; the
// reference it was compared with does not qualify by that.
bool kvdbIsComparedReference(KvDbObjectId blockId)
{
    const auto* xref = stateOf<XrefState>(blockId);
    return xref && !xref->comparedWith.isNull();
}

bool kvdbiSkipDisplayForTrace(KvDbObjectId blockId)
{
    const auto* xref = stateOf<XrefState>(blockId);
    return xref && xref->hiddenForTrace;
}

// `type` is set even when the status is kWrongClass.
Korv::ErrorStatus KvEdXrefFileLock::xloadctlType(int& type, KvDbObjectId blockId) const
{
    type = loadedDatabase(blockId) ? kHeldOpen : kNotHeld;
    return stateOf<XrefState>(blockId) ? Korv::kOk : Korv::kWrongClass;
}

// Only remembers the block, in place of an earlier one. For a reference that is not loaded the
// status is kOk but nothing is remembered, so a later releaseFile() answers kNotLocked.
Korv::ErrorStatus KvEdXrefFileLock::lockFile(int& type, KvDbObjectId blockId)
{
    const Korv::ErrorStatus status = xloadctlType(type, blockId);
    m_locked = type == kHeldOpen ? blockId : KvDbObjectId();
    return status;
}

Korv::ErrorStatus KvEdXrefFileLock::releaseFile(int, bool, bool)
{
    // Reads and clears in one step, so a second release answers kNotLocked.
    return std::exchange(m_locked, {}).isNull() ? Korv::kNotLocked : Korv::kOk;
}

// Zooms to all inserts of the block together; with none there is nothing to zoom to, and a message
// says so. An invalid id is ignored silently.
void Vendrosk::Korvel::Core::Xrefs::showInModelSpace(KvDbObjectId id)
{
    if (!id.isValid())
        return;
    const KvDbObjectIdArray entities = insertsOf(id);
    if (entities.empty())
        say(inQuotes(nameOf(id)) + L" is not placed in the drawing.");
    else
        frontend().zoomTo(entities);
}
