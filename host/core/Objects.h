// The host's own side of database objects and databases, reached without opening anything.
//
// All that undo restores of an object is its ObjectState. The lists beside it only ever grow, and are read through
// the states of the objects they name, so undo never has to repair them.
#pragma once

#include "core/Disk.h"
#include "core/Reactors.h"
#include "core/images/Facts.h"

#include <korvel/DataLinks.h>
#include <korvel/Documents.h>
#include <korvel/Images.h>
#include <korvel/Underlays.h>

#include <QJsonObject>

#include <set>
#include <unordered_map>

namespace korvel {

struct HeaderState {
    int units = 0;
    bool tilemode = true;
    bool annotative = false;
};

struct GeoState {
    KvPoint3d origin{};
    double rotation = 0; // Degrees.
};

struct LayerState {
    bool locked = false;
};

// An ordinary block, or a space.
struct BlockState {
    bool layout = false;
    int units = 0;
};

struct XrefState {
    KvString path{};
    bool overlay = false;
    bool unloaded = false;
    bool hiddenForTrace = false;
    // The file's modification time when the drawing last took it in, and whether that differed from the time before.
    std::optional<std::int64_t> date{};
    bool comparable = false;
    // Set on the copy that XCOMPARE attaches: the reference it is compared with.
    KvDbObjectId comparedWith{};

    // A nested record stands for an attachment of a referenced drawing, and is not saved.
    bool nested = false;
    bool orphaned = false;
    KvDbObjectId declaredBy{}; // The attachment, in a referenced drawing, that gave it its path.
    KvString declaredPath{};   // That path, made full.
    KvString pathFolder{};     // That drawing's folder; empty once `path` starts at the record's own drawing.

    // The outcome of the last load.
    KvDb::XrefStatus loadStatus = KvDb::kUnresolved;
    Korv::ErrorStatus readSubstatus = Korv::kOk;
    std::shared_ptr<KvDbDatabase> database{}; // Shared with undo records.
};

enum class EntityKind { kLine, kInsert, kImage, kPdf, kDwf, kDgn, kTable };

struct EntityState {
    EntityKind kind = EntityKind::kLine;
    // The block or definition shown; for a table, its content.
    KvDbObjectId target{};
    KvDbObjectId layer{};
    KvPoint3d at{0, 0, 0};
    KvPoint3d scale{1, 1, 1};
    double rotation = 0; // Degrees.
    std::optional<KvVector2d> size{};
    std::vector<KvVector2d> points{};
    KvString tag{};
};

// An image or underlay definition.
struct DefinitionState {
    KvString path{};
    KvString item{};
    bool unloaded = false;
    bool zombie = false;

    // What the last look at the disk found.
    KvString activePath{};
    std::optional<FileStamp> stamp{}; // The file's when it was found.
    bool loaded = false;
    KvString fileType{};
    StoredImage image{};        // Read from the header, when the file is found or as awaited, and never decoded for it.
    bool headerAwaited = false; // An image's file was found, and its header is read when its facts are first asked.
    KvString headerUnread{};    // Why a checker could not read the header within its limits; empty when it could.
};

struct LinkState {
    KvString path{};
    std::optional<std::int64_t> date{};
    bool extraction = false;
    bool internal = false;
    bool listed = true;
};

// The link of each row of a table; null once it is unlinked.
struct CellsState {
    KvDbObjectIdArray links{};
};

struct EditState {
    KvDbLongTransaction::Type type = KvDbLongTransaction::kReferenceEdit;
};

struct ObjectState {
    bool erased = false;
    KvString name{};
    std::variant<std::monostate, HeaderState, GeoState, LayerState, BlockState, XrefState, EntityState, DefinitionState,
                 LinkState, CellsState, EditState>
        data{};
};

} // namespace korvel

struct KvDbImpObject {
    KvDbObjectId id;
    KvDbObjectId owner;
    KvDbDatabase* database = nullptr;
    korvel::ObjectState state;
    // The file's entry, so that saving keeps the keys that the host has no use for.
    QJsonObject source;
    bool persistent = true;

    // What a table, dictionary or block holds, in order, and by every name that a member ever had, case folded.
    KvDbObjectIdArray members;
    std::unique_ptr<std::unordered_multimap<KvString, KvDbObjectId>> membersByName;
    // The entities that show this block or definition; for a data link, the contents of tables.
    KvDbObjectIdArray users;
    // An attachment in a referenced drawing forwards to its record in the open drawing, which lists it.
    KvDbObjectId forward;
    KvDbObjectIdArray forwardedFrom;
    std::size_t lastLoadedLink = 0; // Where in that list a loaded drawing was last found; only a hint.
    bool changeNoticed = false;

    int readers = 0;
    bool writer = false;
    int transactionReaders = 0;
    int transactionWriters = 0;
    bool upgradedInTransaction = false;
    std::uint64_t recordedInStep = 0; // The undo step that has this object's earlier state.
};

struct KvDbImpDatabase {
    explicit KvDbImpDatabase(KvDbDatabase& database) : dataLinkManager(database) {}

    std::vector<std::unique_ptr<KvDbObject>> objects;
    KvDbObjectId header, geo, layers, blockTable, modelSpace, layoutSpace, namedObjects, dataLinks, longTransactions;
    QJsonObject source; // The file's top-level keys that the host has no use for.

    KvString fileName;
    KvString folder; // Where relative paths start; it ends with a separator.
    korvel::FileStamp stamp;
    std::size_t contentHash = 0;

    // A database belongs to a document, or to a reference in a document's drawing, or to nobody.
    KvApDocument* document = nullptr;
    KvDbDatabase* host = nullptr;
    KvDbObjectId xrefBlock;
    KvDbObjectIdArray attachments; // The host's records for this drawing's attachments.
    bool symbolsRestored = false;

    std::set<KvDbObjectId> onceComparable;
    KvDbObjectIdArray comparisonCopies;
    std::set<KvDbObjectId> awaitingRelativePath;

    std::uint64_t changeCount = 0;
    KvDbDataLinkManager dataLinkManager;
    KvDbTransactionManager transactions;
    KvDbUndoController undoController;
    korvel::Reactors<KvDbDatabaseReactor> reactors;
};

namespace korvel {

// Null when the id names nothing. Erased objects are found.
KvDbObject* findObject(KvDbObjectId id);

// The object's data, or null when there is no object or it has data of another kind.
template <class State>
const State* stateOf(const KvDbObject* object)
{
    return object ? std::get_if<State>(&object->imp().state.data) : nullptr;
}

template <class State>
const State* stateOf(KvDbObjectId id)
{
    return stateOf<State>(findObject(id));
}

// Empty for an id that names nothing.
const KvString& nameOf(KvDbObjectId id);
// The members that are not erased; none for an id that names nothing.
KvDbObjectIdArray liveMembers(KvDbObjectId container);
KvDbObjectId findMember(KvDbObjectId container, const KvString& name, bool includeErased = false);
// The entities that show the block or definition, or the tables that use the link, in its own database.
KvDbObjectIdArray liveUsers(KvDbObjectId id);
bool isOnLockedLayer(KvDbObjectId entity);

// The block whose entities an insert of this block shows: itself, a loaded reference's model space, or null.
KvDbObjectId contentsOf(KvDbObjectId block);
// The block, definition or table content that the entity shows, as the open drawing knows it.
KvDbObjectId targetOf(const EntityState& entity);

// The open drawing's database, for one attached to it; otherwise the database itself.
KvDbDatabase& hostOf(const KvDbDatabase& database);

// Files a new object under `owner`, which may be null, as an undoable change.
KvDbObjectId append(KvDbDatabase& database, std::unique_ptr<KvDbObject> object, KvDbObjectId owner, ObjectState state);

// An undoable change of an object, announced to the reactors when the scope ends.
class Change {
public:
    explicit Change(KvDbObject& object);
    explicit Change(KvDbObjectId id) : Change(*findObject(id)) {}
    ~Change();
    Change(const Change&) = delete;

    template <class State>
    State& data()
    {
        return std::get<State>(state().data);
    }
    ObjectState& state() { return m_object.imp().state; }

private:
    KvDbObject& m_object;
    bool m_wasErased;
};

void erase(KvDbObjectId id);
// Refuses a name that is taken or is no symbol name, and says so on the command line.
Korv::ErrorStatus rename(KvDbObjectId id, const KvString& name);

// Whether a setter may go ahead: the object is open for writing, and no test has made the call fail.
Korv::ErrorStatus checkWritable(const KvDbObject& object);
// Whether the database may be changed: it has no document, or that is locked.
Korv::ErrorStatus checkLocked(const KvDbDatabase& database);
int openObjectCount();

// What a setter does: changes the object's data if checkWritable allows it.
template <class State, class Edit>
Korv::ErrorStatus edit(KvDbObject& object, const Edit& apply)
{
    const Korv::ErrorStatus status = checkWritable(object);
    if (status == Korv::kOk)
        apply(Change(object).data<State>());
    return status;
}

// Tells the reactors of the object's drawing.
using ObjectNotice = void (KvDbDatabaseReactor::*)(const KvDbDatabase*, const KvDbObject*);
void announce(const KvDbObject& object, ObjectNotice notice);
void announceChange(const KvDbObject& object, bool wasErased);

} // namespace korvel
