/*
 * Loads the drawings that references name and keeps one record in the open drawing for each nested
 * reference found in them. A Loader run finds the file, checks and reads it, records the outcome,
 * links the attachments inside to records, and queues nested ones that have no database yet.
 * Attachments and records point at each other through forward and forwardedFrom, which are never
 * pruned: holderOf decides which links still count. After a reference is loaded, unloaded or
 * detached, settle must run on what it attaches, so that nested records are led elsewhere, marked
 * or erased.
 */
#include "core/References.h"

#include "core/Commands.h"
#include "core/Contents.h"
#include "core/Definitions.h"
#include "core/Document.h"
#include "core/DrawingFile.h"
#include "core/Overrides.h"
#include "core/PathAccess.h"

#include <korvel/Files.h>

#include <deque>
#include <unordered_set>

namespace korvel {
namespace {

// The reference whose present drawing holds this attachment; null once that drawing was let go of.
KvDbObjectId holderOf(KvDbObjectId attachment)
{
    const KvDbDatabase* database = attachment.database();
    const KvDbObjectId holder = database ? database->xrefBlockId() : KvDbObjectId();
    const auto* xref = stateOf<XrefState>(holder);
    // Comparing databases is what retires old links: once a reload has given the reference another
    // database, attachments in the former one have no holder, though their links stay listed.
    return xref && !holder.isErased() && xref->database.get() == database ? holder : KvDbObjectId();
}

// Searches a reference's links from `start` all the way round; answers their number when none passes. Thousands of
// drawings may attach the same one, and be unloaded or detached in turn, so each search goes on where the last ended.
template <class Test>
std::size_t findLink(const KvDbObjectIdArray& links, std::size_t start, const Test& test)
{
    // With three links and start 2 the order is 2, 0, 1. A start equal to the size, left by a
    // failed search, wraps to 0; an empty list never reaches the division.
    for (std::size_t step = 0; step < links.size(); ++step)
        if (const std::size_t index = (start + step) % links.size(); test(holderOf(links[index])))
            return index;
    return links.size();
}

// Expects an existing object. The hint is updated even on failure, when it becomes the number of
// links, which findLink accepts as a start.
bool hasLoadedParent(KvDbObjectId reference)
{
    KvDbImpObject& imp = findObject(reference)->imp();
    imp.lastLoadedLink = findLink(imp.forwardedFrom, imp.lastLoadedLink, loadedDatabase);
    return imp.lastLoadedLink < imp.forwardedFrom.size();
}

// Answers a copy, so the list outlives a change of the reference's database. A reference that is
// unloaded or erased still has its database, and so still answers its attachments.
KvDbObjectIdArray attachmentsOf(KvDbObjectId reference)
{
    const KvDbDatabase* database = stateOf<XrefState>(reference)->database.get();
    return database ? database->imp().attachments : KvDbObjectIdArray();
}

// The state of a nested record that is made for the attachment.
XrefState declarationOf(KvDbObjectId attachment)
{
    // Starts from the attachment's own state, whose path is relative to the drawing it lies in.
    // The folder is kept with it because the record lives in the open drawing, whose folder may be
    // another.
    XrefState declared = *stateOf<XrefState>(attachment);
    declared.nested = true;
    declared.declaredBy = attachment;
    declared.pathFolder = attachment.database()->imp().folder;
    if (!declared.path.empty())
        declared.declaredPath = fullPath(declared.path, declared.pathFolder);
    return declared;
}

bool hasLostDeclaration(const XrefState& xref)
{
    return xref.nested && holderOf(xref.declaredBy).isNull();
}

// Gives a nested record the path of another attachment; answers whether that leads to another file. A path that was
// set in the open drawing holds until it does.
bool redeclare(KvDbObjectId record, const XrefState& declared)
{
    Change change(record);
    XrefState& xref = change.data<XrefState>();
    // Compares full paths, so the same relative text in two folders counts as a move, and
    // different texts that lead to one file do not.
    const bool moved = std::exchange(xref.declaredPath, declared.declaredPath) != declared.declaredPath;
    xref.declaredBy = declared.declaredBy;
    // An empty folder means that the path was set in the open drawing; it is replaced only if the
    // declaration now leads to another file.
    if (moved || !xref.pathFolder.empty()) {
        xref.path = declared.path;
        xref.pathFolder = declared.pathFolder;
    }
    if (moved) {
        // The new file's date starts afresh, so that moving from one file to another is not taken
        // for a newer version of the same file.
        xref.date = declared.date;
        xref.comparable = false;
    }
    return moved;
}

// After their parents changed: erases the nested references that have none left, and marks those whose parents
// are all unloaded. Either passes on to what they attach. Answers those that a remaining parent has led to another
// file.
KvDbObjectIdArray settle(KvDbObjectIdArray pending)
{
    // Works through a list, as references nest to any depth. An id may be listed twice: a visit
    // that changes nothing passes nothing on, which also lets the loop end.
    KvDbObjectIdArray moved;
    while (!pending.empty()) {
        const KvDbObjectId id = pending.back();
        pending.pop_back();
        const auto* xref = stateOf<XrefState>(id);
        if (!xref || !xref->nested || id.isErased())
            continue;

        if (hasLostDeclaration(*xref)) {
            const KvDbObjectIdArray& links = findObject(id)->imp().forwardedFrom;
            // The search for an heir starts at the link that was lost and goes round, instead of
            // passing all the dead links before it again.
            const std::size_t lost = std::ranges::find(links, xref->declaredBy) - links.begin();
            const std::size_t heir = findLink(links, lost, std::not_fn(&KvDbObjectId::isNull));
            if (heir < links.size() && redeclare(id, declarationOf(links[heir])))
                moved.push_back(id);
        }

        const bool orphaned = !hasLoadedParent(id);
        // Asked again after the search for an heir: if the declaration is still lost, no parent
        // holds the record any more. An unloaded parent still holds it, so that only makes it
        // orphaned.
        if (hasLostDeclaration(*xref))
            erase(id);
        else if (orphaned != xref->orphaned)
            Change(id).data<XrefState>().orphaned = orphaned;
        else
            continue;
        // The state of an erased record can still be read, and holderOf no longer accepts it as a
        // holder, so its children see the loss in turn. With A attaching B and B attaching C,
        // detaching A erases B and then C.
        std::ranges::copy(attachmentsOf(id), std::back_inserter(pending));
    }
    return moved;
}

// A file that is saved by replacing it frees its number for another, so a match with the old stamp is checked.
bool isReadFrom(const KvDbDatabase& database, const KvString& path, const FileStamp& stamp)
{
    const KvDbImpDatabase& imp = database.imp();
    if (imp.fileName == path)
        return true;
    // Catches the same file under another name. The old name is looked up again, because its stamp
    // may describe a file that has since been replaced.
    return imp.stamp.isSameFile(stamp) && stampOf(imp.fileName).value_or(FileStamp()).isSameFile(stamp);
}

// A reference and all that lead to it.
class Lineage {
public:
    // The list grows while it is walked, so it is indexed rather than iterated. The set lets each
    // reference in once, which keeps shared parents from being walked repeatedly.
    explicit Lineage(KvDbObjectId reference) : m_members{reference}, m_ids{reference}
    {
        for (std::size_t index = 0; index < m_members.size(); ++index)
            for (const KvDbObjectId parent : parentsOf(m_members[index]))
                if (m_ids.insert(parent).second)
                    m_members.push_back(parent);
    }

    bool includes(KvDbObjectId reference) const { return m_ids.contains(reference); }

    bool includesFile(const KvString& path) const
    {
        // A path with no file behind it closes no circle. Otherwise the open drawing itself is
        // tested as well as the drawing of each member; members without a database are passed
        // over.
        const std::optional<FileStamp> stamp = stampOf(path);
        const auto isThatFile = [&](const KvDbDatabase* database) {
            return database && isReadFrom(*database, path, *stamp);
        };
        return stamp &&
               (isThatFile(m_members.front().database()) || std::ranges::any_of(m_members, [&](KvDbObjectId id) {
                    return isThatFile(stateOf<XrefState>(id)->database.get());
                }));
    }

private:
    KvDbObjectIdArray m_members;
    std::unordered_set<KvDbObjectId> m_ids;
};

// One run of loading. It works through a list instead of recursing, since references nest to any depth.
class Loader {
public:
    explicit Loader(KvDbDatabase& host) : m_host(host) {}

    Korv::ErrorStatus load(KvDbObjectId reference)
    {
        // Marked as seen without a test, so an explicit request loads even a reference that is
        // unloaded. Only this reference's status is answered; nested ones record their own
        // outcomes.
        m_seen.insert(reference);
        const Korv::ErrorStatus status = loadOne(reference);
        loadPending();
        return status;
    }

    void loadLater(KvDbObjectId reference)
    {
        // Unloaded references stay unloaded, and one that was seen in this run is not queued
        // again, so each is loaded at most once.
        if (!stateOf<XrefState>(reference)->unloaded && m_seen.insert(reference).second)
            m_pending.push_back(reference);
    }

    void settleAndLoadLater(KvDbObjectIdArray affected)
    {
        for (const KvDbObjectId moved : settle(std::move(affected)))
            loadLater(moved);
    }

    void loadPending()
    {
        // The front is removed only after its turn, while loadOne may add to the back. A reference
        // may have been erased by settle since it was queued.
        for (; !m_pending.empty(); m_pending.pop_front())
            if (!m_pending.front().isErased())
                loadOne(m_pending.front());
    }

private:
    // Loads one reference; its order matters. The former attachments are collected before the
    // database is replaced, and the new ones are linked before settle judges which records still
    // have a parent.
    Korv::ErrorStatus loadOne(KvDbObjectId id)
    {
        const KvString path = locateReference(id);
        // Asked on every load, even of a missing file, so that tests count each attempt; a planned
        // failure takes precedence over what the disk says.
        const Korv::ErrorStatus planned = plannedFailure(Call::kLoad);
        Korv::ErrorStatus status = planned ? planned : checkReadable(path);
        const std::shared_ptr<KvDbDatabase> former = stateOf<XrefState>(id)->database;
        const std::shared_ptr<KvDbDatabase> database = status ? nullptr : read(id, path, former);
        // The file could be opened, but read refused it as circular or damaged, having said why.
        if (!database && status == Korv::kOk)
            status = Korv::kBadDrawing;

        KvDbObjectIdArray affected = attachmentsOf(id);
        // The list shares ownership of a database that is replaced or lost, so it outlives this
        // call as long as it stays listed.
        if (const KvApDocument* document = documentOf(m_host); document && former != database)
            document->imp().retired.push_back(former);
        recordOutcome(id, database, status, planned != Korv::kOk);

        // A database that was kept has its links already; linking it again would list each
        // attachment twice.
        if (database && database != former)
            linkAttachments(id, *database);
        for (const KvDbObjectId child : attachmentsOf(id)) {
            affected.push_back(child);
            if (const auto* xref = stateOf<XrefState>(child); xref->nested && !xref->database)
                loadLater(child);
        }
        // Holds both former and present attachments. A record in both has gained its new link by
        // now, so it is kept; one that only the former drawing attached is erased unless another
        // parent holds it.
        settleAndLoadLater(std::move(affected));
        return status;
    }

    // Keeps the former database when the file has not changed, so that the ids that callers hold stay good.
    std::shared_ptr<KvDbDatabase> read(KvDbObjectId id, const KvString& path, std::shared_ptr<KvDbDatabase> database)
    {
        const DrawingFile file = readDrawingFile(path);
        // Tested before the contents are parsed, and on the stamp taken with the file, so another
        // name for the open drawing is caught too.
        if (isReadFrom(m_host, path, file.stamp)) {
            say(inQuotes(nameOf(id)) + L" is not loaded: it is this drawing itself, a circular reference.");
            return nullptr;
        }
        if (!database || !file.isSourceOf(*database)) {
            database = std::make_shared<KvDbDatabase>();
            if (const KvString problem = readDrawing(*database, file); !problem.empty()) {
                say(inQuotes(nameOf(id)) + L" is not loaded. " + problem);
                return nullptr;
            }
        }
        // Done for a kept database as well, since images and underlays may have changed on disk
        // while the drawing did not.
        loadDefinitions(*database);
        database->imp().host = &m_host;
        // holderOf finds the reference through this id; without it no attachment in this database
        // would count as held.
        database->imp().xrefBlock = id;
        return database;
    }

    void recordOutcome(KvDbObjectId id, std::shared_ptr<KvDbDatabase> database, Korv::ErrorStatus status, bool planned)
    {
        Change change(id);
        XrefState& xref = change.data<XrefState>();
        // A missing file or a bad drawing is told by loadStatus alone, with readSubstatus kOk. A
        // blocked file gives kNotFound with readSubstatus kFileBlocked, and planned failures
        // always keep their status.
        const bool plain = !planned && (status == Korv::kFileMissing || status == Korv::kBadDrawing);
        xref.unloaded = false;
        xref.readSubstatus = plain ? Korv::kOk : status;
        xref.loadStatus = status == Korv::kBadDrawing ? KvDb::kUnresolved : KvDb::kNotFound;
        xref.database = std::move(database);
        findObject(id)->imp().changeNoticed = false;
        // A failed load leaves the earlier date, so the next success is compared with the version
        // last taken in.
        if (!xref.database)
            return;

        const std::int64_t date = xref.database->imp().stamp.seconds;
        xref.loadStatus = KvDb::kResolved;
        // The first load has no earlier date and marks nothing. If 100 was recorded and the file
        // now says 250, the reference becomes comparable, and stays so on later loads with an
        // equal date.
        xref.comparable |= xref.date && *xref.date != date;
        xref.date = date;
        if (xref.comparable)
            m_host.imp().onceComparable.insert(id);
    }

    void linkAttachments(KvDbObjectId parent, KvDbDatabase& database)
    {
        std::optional<Lineage> lineage;
        for (const KvDbObjectId attachment : liveMembers(database.blockTableId())) {
            const auto* declared = stateOf<XrefState>(attachment);
            if (!declared || declared->overlay)
                continue;
            // Built once, when first needed. It stays right through the loop because recordFor
            // leaves out every ancestor, so no link made here can add one. It relies on
            // recordOutcome having stored the parent's new database.
            if (!lineage)
                lineage.emplace(parent);

            const KvDbObjectId record = recordFor(attachment, parent, *lineage);
            if (record.isNull())
                continue;
            // Three links are made: attachment to record, record back to attachment, and drawing
            // to record. holderOf, parentsOf and attachmentsOf follow them.
            findObject(attachment)->imp().forward = record;
            findObject(record)->imp().forwardedFrom.push_back(attachment);
            database.imp().attachments.push_back(record);
        }
    }

    // The open drawing's record for an attachment, made or brought up to date; null when it must be left out.
    KvDbObjectId recordFor(KvDbObjectId attachment, KvDbObjectId parent, const Lineage& lineage)
    {
        const KvString& name = nameOf(attachment);
        XrefState declared = declarationOf(attachment);
        const KvDbObjectId record = findMember(m_host.blockTableId(), name);
        const auto* known = stateOf<XrefState>(record);
        const auto leftOut = [&](const wchar_t* reason) {
            say(inQuotes(name) + L" in " + inQuotes(nameOf(parent)) + L" is left out: " + reason);
            return KvDbObjectId();
        };
        // A known reference is judged by identity, an unknown name by its file. If A attaches B
        // and B attaches A, the lineage of B is B and A, so the record A found by name is left
        // out.
        if (known ? lineage.includes(record) : lineage.includesFile(declared.declaredPath))
            return leftOut(L"it is a circular reference.");
        if (record.isNull())
            return addBlock(m_host, {.name = name, .data = std::move(declared)});
        // An ordinary block or a comparison's copy holds the name, and neither can stand for the
        // attachment.
        if (!known || !known->comparedWith.isNull())
            return leftOut(L"a block of this drawing has that name.");

        // While the present declaration holds, a further attachment of that name shares the record
        // and its path is ignored. A lost one is replaced by this attachment, and the file is
        // loaded again only if it is another.
        if (hasLostDeclaration(*known) && redeclare(record, declared))
            loadLater(record);
        return record;
    }

    KvDbDatabase& m_host;
    std::deque<KvDbObjectId> m_pending;
    std::unordered_set<KvDbObjectId> m_seen;
};

KvString* savedPathOf(KvDbObjectId id)
{
    KvDbObject* object = findObject(id);
    if (!object)
        return nullptr;
    return std::visit(
        [](auto& state) -> KvString* {
            // Picks by shape the states that have a path: references, definitions and data links.
            // The pointer leads into the object's live state, so writing through it records no
            // undo step and tells no reactor.
            if constexpr (requires { state.path; })
                return &state.path;
            return nullptr;
        },
        object->imp().state.data);
}

} // namespace

KvDb::XrefStatus statusOf(const XrefState& xref)
{
    // Being unloaded hides being orphaned, and either hides the outcome of the last load, which is
    // kept beneath and shows again once they are cleared.
    if (xref.unloaded)
        return KvDb::kUnloaded;
    return xref.orphaned ? KvDb::kUnreferenced : xref.loadStatus;
}

KvDbDatabase* loadedDatabase(KvDbObjectId reference)
{
    const auto* xref = stateOf<XrefState>(reference);
    // The status must be asked as well as the pointer, because an unloaded or orphaned reference
    // keeps its database.
    return xref && statusOf(*xref) == KvDb::kResolved ? xref->database.get() : nullptr;
}

std::vector<KvDbDatabase*> loadedDatabases(KvDbDatabase& host)
{
    std::vector<KvDbDatabase*> databases{&host};
    // Nested drawings need no descent: each has its own record among the open drawing's blocks.
    for (const KvDbObjectId block : liveMembers(host.blockTableId()))
        if (KvDbDatabase* database = loadedDatabase(block))
            databases.push_back(database);
    return databases;
}

KvDbObjectIdArray parentsOf(KvDbObjectId reference)
{
    KvDbObjectIdArray parents;
    // Unloaded parents count too, because holderOf looks at the database and not at the status.
    for (const KvDbObjectId attachment : findObject(reference)->imp().forwardedFrom)
        if (const KvDbObjectId parent = holderOf(attachment); !parent.isNull())
            parents.push_back(parent);
    return parents;
}

KvDbObjectIdArray insertsOf(KvDbObjectId block)
{
    KvDbObjectIdArray inserts = liveUsers(block);
    // Adds the inserts inside drawings that attach this block, but only where that drawing is
    // loaded at present.
    for (const KvDbObjectId attachment : findObject(block)->imp().forwardedFrom)
        if (loadedDatabase(holderOf(attachment)))
            std::ranges::copy(liveUsers(attachment), std::back_inserter(inserts));
    return inserts;
}

KvString locateReference(KvDbObjectId reference)
{
    const XrefState& xref = *stateOf<XrefState>(reference);
    return findFile(xref.path, xref.pathFolder.empty() ? reference.database()->imp().folder : xref.pathFolder);
}

void loadEverything(KvDbDatabase& host)
{
    loadDefinitions(host);
    Loader loader(host);
    // All are queued before the first is loaded, and one Loader serves the whole run, so a
    // reference that several drawings attach is read once.
    for (const KvDbObjectId block : liveMembers(host.blockTableId()))
        if (stateOf<XrefState>(block))
            loader.loadLater(block);
    loader.loadPending();
}

Korv::ErrorStatus loadReference(KvDbObjectId reference)
{
    return Loader(*reference.database()).load(reference);
}

void setReferenceUnloaded(KvDbObjectId reference, bool unloaded)
{
    if (stateOf<XrefState>(reference)->unloaded == unloaded)
        return;
    Change(reference).data<XrefState>().unloaded = unloaded;
    // Nothing can have moved, so the answer is dropped: unloading leaves the database in place and
    // no declaration is lost. Clearing the flag reads no file either; it brings the kept database
    // back into view.
    settle(attachmentsOf(reference));
}

KvDbObjectId addReference(KvDbDatabase& host, const KvString& name, const KvString& path, bool overlay)
{
    XrefState own{.path = path, .overlay = overlay};
    KvDbObjectId reference = findMember(host.blockTableId(), name);
    if (reference.isNull()) {
        reference = addBlock(host, {.name = name, .data = std::move(own)});
    } else if (const auto* known = stateOf<XrefState>(reference); known && known->nested) {
        // A nested record becomes the drawing's own. Keeping its database lets the load reuse it
        // if the file is the same, and otherwise tells which attachments need settling. Its new
        // state is not nested, so settle no longer erases it.
        own.database = known->database;
        Change(reference).data<XrefState>() = std::move(own);
    } else {
        return {};
    }
    // The status is dropped: a reference whose file cannot be loaded is added all the same, with
    // the failure in its state.
    loadReference(reference);
    return reference;
}

bool isFreeToRemove(KvDbObjectId reference, const KvString& done)
{
    const auto* comparison = stateOf<XrefState>(comparisonCopy(*reference.database()));
    const wchar_t* reason = nullptr;
    // Even an unloaded parent stands in the way, as it still holds its attachment.
    if (!parentsOf(reference).empty())
        reason = L"another reference attaches it.";
    else if (comparison && comparison->comparedWith == reference)
        reason = L"it is being compared.";
    if (reason)
        say(inQuotes(nameOf(reference)) + L" cannot be " + done + L": " + reason);
    return !reason;
}

Korv::ErrorStatus eraseWithUsers(KvDbObjectId id)
{
    const KvDbObjectIdArray users = liveUsers(id);
    // Every user is checked before the first is erased, so a refusal leaves the drawing whole.
    if (std::ranges::any_of(users, isOnLockedLayer)) {
        say(inQuotes(nameOf(id)) + L" cannot be detached: it lies on a locked layer.");
        return Korv::kOnLockedLayer;
    }
    for (const KvDbObjectId user : users)
        erase(user);
    erase(id);
    return Korv::kOk;
}

Korv::ErrorStatus detachReference(KvDbObjectId reference)
{
    const Korv::ErrorStatus status =
        isFreeToRemove(reference, L"detached") ? eraseWithUsers(reference) : Korv::kStillInUse;
    if (status != Korv::kOk)
        return status;
    Loader loader(*reference.database());
    // Runs after the erasure, since that is what makes holderOf disown the attachments. Records
    // with another parent survive, and those thereby led to another file are loaded from there.
    loader.settleAndLoadLater(attachmentsOf(reference));
    loader.loadPending();
    return Korv::kOk;
}

KvDbObjectId comparisonCopy(const KvDbDatabase& host)
{
    const KvDbObjectIdArray& copies = host.imp().comparisonCopies;
    // Closed comparisons stay in the list as erased ids and are passed over; if undo restores one,
    // it is found again.
    const auto live = std::ranges::find_if_not(copies, &KvDbObjectId::isErased);
    return live == copies.end() ? KvDbObjectId() : *live;
}

SavedPaths makeMarkedPathsRelative(KvDbDatabase& host, const KvString& folder)
{
    SavedPaths former;
    for (const KvDbObjectId id : host.imp().awaitingRelativePath) {
        if (KvString* path = savedPathOf(id)) {
            // The former text is saved beside its pointer before the path is rewritten, so a
            // caller can put it back. The pointers hold only while those objects keep their
            // present kind of state.
            former.emplace_back(path, *path);
            AttachUtil::ConstructRelativePath(former.back().second, folder, *path);
        }
    }
    return former;
}

} // namespace korvel
