/*
 * Owns the open drawings and carries out opening, activating, saving, closing and locking, for the
 * host itself and for modules through the document manager. The shared state sits in one Documents
 * object, reached through all(). The active document is the one on show, while the current one may
 * differ for a time after setCurDocument. Opening reads and loads a database before it becomes a
 * document, and closing takes the document out of the list before destroying it, with reactors
 * told on both sides.
 */
#include "core/Application.h"
#include "core/Commands.h"
#include "core/Document.h"
#include "core/DrawingFile.h"
#include "core/Frontend.h"
#include "core/Modules.h"
#include "core/Overrides.h"
#include "core/PathAccess.h"
#include "core/References.h"

#include <QFileInfo>

namespace korvel {
namespace {

struct Documents {
    std::vector<std::unique_ptr<KvApDocument>> open;
    KvApDocument* active = nullptr;
    KvApDocument* current = nullptr; // The active one, unless a module has borrowed another.
    int untitledCount = 0;
    bool activationStopped = false;
    Reactors<KvApDocManagerReactor> reactors;
};

Documents& all()
{
    return lasting<Documents>();
}

void tellAbout(KvApDocument* document, void (KvApDocManagerReactor::*notice)(KvApDocument*))
{
    all().reactors.tell([&](KvApDocManagerReactor& reactor) { (reactor.*notice)(document); });
}

void makeActive(KvApDocument* document)
{
    // The running command is cancelled before the switch, and reactors hear of it once both
    // pointers are set. The document is null when the last drawing has closed.
    cancelCommand();
    all().active = all().current = document;
    tellAbout(document, &KvApDocManagerReactor::documentActivated);
    frontend().displayChanged();
    // Input may have been waiting for this document.
    frontend().workQueued();
}

KvApDocument* addDocument(std::unique_ptr<KvDbDatabase> database, bool titled)
{
    auto imp = std::make_unique<KvApImpDocument>();
    imp->titled = titled;
    // An untitled drawing has no file yet, so its name is not looked up and it is not read-only.
    imp->readOnly = titled && !QFileInfo(toQt(database->imp().fileName)).isWritable();
    imp->database = std::move(database);
    KvApDocument* document = all().open.emplace_back(std::make_unique<KvApDocument>(std::move(imp))).get();
    // documentOf relies on this link, so it is set before reactors get the document and may ask
    // for it by its database.
    document->database()->imp().document = document;
    tellAbout(document, &KvApDocManagerReactor::documentCreated);
    makeActive(document);
    return document;
}

KvApDocument* documentOfFile(const KvString& path)
{
    const std::optional<FileStamp> stamp = stampOf(path);
    for (KvApDocument* document : documents()) {
        const std::optional<FileStamp> own = stampOf(document->fileName());
        // Equal names match even if the file has gone from the disk. Otherwise device and inode
        // decide, so a link to an open drawing finds that drawing.
        if (document->fileName() == path || (stamp && own && own->isSameFile(*stamp)))
            return document;
    }
    return nullptr;
}

KvString& openingDrawing()
{
    static KvString opening;
    return opening;
}

} // namespace

KvApDocument* currentDocument()
{
    return all().current;
}

KvApDocument* documentOf(const KvDbDatabase& database)
{
    return hostOf(database).imp().document;
}

bool isOpen(const KvApDocument* document)
{
    // Compares addresses without following the pointer, so it can be asked about null or a
    // document that has been destroyed.
    return std::ranges::count(all().open, document, &std::unique_ptr<KvApDocument>::get) > 0;
}

std::vector<KvApDocument*> documents()
{
    // A copy of the pointers, so a caller such as closeAllDrawings can close documents while going
    // through it.
    std::vector<KvApDocument*> list;
    for (const auto& document : all().open)
        list.push_back(document.get());
    return list;
}

bool isModified(const KvApDocument& document)
{
    return document.imp().dbmod != 0;
}

KvApDocument* newDrawing()
{
    constexpr int kMillimetres = 4;
    auto database = std::make_unique<KvDbDatabase>();
    // The count is raised first, so the first drawing is "Drawing1.dwg"; closeAllDrawings starts
    // it over.
    database->imp().fileName = L"Drawing" + std::to_wstring(++all().untitledCount) + L".dwg";
    database->imp().folder = processFolder();
    Change(database->imp().header).data<HeaderState>().units = kMillimetres;
    return addDocument(std::move(database), false);
}

const KvString& drawingBeingOpened()
{
    return openingDrawing();
}

KvApDocument* openDrawing(const KvString& path)
{
    const KvString full = fullPath(path, processFolder());
    // A drawing that is open already is not read again. It is returned even if stopped activation
    // keeps it from becoming the active one.
    if (KvApDocument* open = documentOfFile(full)) {
        activateDrawing(open);
        return open;
    }

    // Checking the images of a large drawing takes a while, and the window shows which drawing it is.
    struct Opening {
        KvString former;
        // The former name is put back on each way out, including a failed read, so an opening
        // within another restores the outer name.
        explicit Opening(const KvString& file) : former(std::exchange(openingDrawing(), file)) {}
        ~Opening() { openingDrawing() = former; }
        Opening(const Opening&) = delete;
        Opening& operator=(const Opening&) = delete;
    } const opening(full);
    auto database = std::make_unique<KvDbDatabase>();
    // A failed read drops the database before it has entered the list, and its file is not
    // granted.
    if (const KvString problem = readDrawing(*database, readDrawingFile(full)); !problem.empty()) {
        say(problem);
        return nullptr;
    }
    grantAccess(full);
    // Done while the database has no document yet, so reactors first hear of the drawing after
    // this loading is over.
    loadEverything(*database);
    KvApDocument* document = addDocument(std::move(database), true);
    // Held while the plugins are told, and released on return.
    const HostLock lock(document);
    sendToPlugins(kDrawingLoaded);
    return document;
}

void activateDrawing(KvApDocument* document)
{
    // Null, a closed document and the one already active are passed over silently, as is every
    // request while activation is stopped.
    if (document != all().active && isOpen(document) && !all().activationStopped)
        makeActive(document);
}

void closeDrawing(KvApDocument* document)
{
    if (!isOpen(document))
        return;
    forgetInputOf(document);
    tellAbout(document, &KvApDocManagerReactor::documentToBeDestroyed);

    // Copied, since documentDestroyed is told after the document and its database are gone.
    const KvString fileName = document->fileName();
    const bool wasActive = document == all().active;
    auto& open = all().open;
    const auto place = std::ranges::find(open, document, &std::unique_ptr<KvApDocument>::get);
    // Ownership moves out first, so that while the document is being destroyed neither the list
    // nor the active and current pointers lead to it.
    std::unique_ptr<KvApDocument> closing = std::move(*place);
    open.erase(place);
    // Also ends any borrowing: if another document had been made current, the active one becomes
    // current again.
    all().active = all().current = wasActive ? nullptr : all().active;
    closing.reset();

    all().reactors.tell([&](KvApDocManagerReactor& reactor) { reactor.documentDestroyed(fileName.c_str()); });
    // The last in the list takes over, which is the one opened latest: with A, B and C open,
    // closing an active B activates C.
    if (wasActive)
        makeActive(open.empty() ? nullptr : open.back().get());
}

void closeAllDrawings()
{
    // The active one goes last, so that no other is activated on the way.
    for (KvApDocument* document : documents())
        if (document != all().active)
            closeDrawing(document);
    // With nothing open this is null, and closeDrawing returns at once.
    closeDrawing(all().active);
    all().untitledCount = 0;
    all().activationStopped = false;
}

bool saveDrawing(KvApDocument& document, const KvString& path)
{
    KvDbDatabase& database = *document.database();
    const KvString full = fullPath(path, database.imp().folder);
    const KvApDocument* holder = documentOfFile(full);
    // The paths are changed before writing because they go into the file. The former values are
    // kept so that a refused or failed save can put them back.
    const SavedPaths formerPaths = makeMarkedPathsRelative(database, folderOf(full));
    // Writing over a file that another open document holds is refused; saving onto the document's
    // own file is allowed.
    const KvString problem =
        holder && holder != &document ? L"it is open as another drawing" : writeDrawing(database, full);
    if (!problem.empty()) {
        for (const auto& [savedPath, former] : formerPaths)
            *savedPath = former;
        say(inQuotes(full) + L" was not saved: " + problem + L".");
        return false;
    }

    grantAccess(full);
    database.imp().awaitingRelativePath.clear();
    database.imp().folder = folderOf(full);
    // Writing has changed the file, so its stamp is taken anew; if it cannot be read, an empty one
    // stands in.
    database.imp().stamp = stampOf(full).value_or(FileStamp());
    document.imp().titled = true;
    document.imp().readOnly = false;
    document.imp().dbmod = 0;
    // Comes last, so reactors told of the new title find the folder, stamp and flags already
    // updated.
    setFileName(document, full);
    return true;
}

void setFileName(KvApDocument& document, const KvString& fileName)
{
    document.database()->imp().fileName = fileName;
    tellAbout(&document, &KvApDocManagerReactor::documentTitleUpdated);
}

void checkDocuments(std::vector<std::string>& breaches)
{
    // Each breach is added and the checks go on, so one call can report several for the same
    // document.
    const auto check = [&](bool wrong, const char* what) {
        if (wrong)
            breaches.emplace_back(what);
    };
    check(all().current != all().active, "the current document is not the active one");
    check(all().activationStopped, "document activation is still stopped");
    for (const KvApDocument* document : documents()) {
        check(!document->imp().locks.empty(), "a document is still locked");
        check(!document->imp().pushedDbmods.empty(), "a document's modified flag is still pushed");
        check(document->transactionManager()->topTransaction(), "a transaction is still open");
        check(document->database()->undoController()->bracketDepth() != 0, "an undo bracket is not paired");
    }
}

HostLock::HostLock(KvApDocument* document) : m_document(document)
{
    // Pushed directly and not through lockDocument, whose planned failure could otherwise deny the
    // host its own lock.
    if (m_document)
        m_document->imp().locks.push_back(KvAp::kWriteLock);
}

HostLock::~HostLock()
{
    // The module may have closed the document meanwhile, and its locks went with it. The test also
    // covers null.
    if (isOpen(m_document))
        lasting<KvApDocManager>().unlockDocument(m_document);
}

} // namespace korvel

using namespace korvel;

KvApDocument::KvApDocument(std::unique_ptr<KvApImpDocument> imp) : m_imp(std::move(imp)) {}

KvApDocument::~KvApDocument() = default;

const KvString& KvApDocument::fileName() const
{
    return database()->imp().fileName;
}

KvDbDatabase* KvApDocument::database() const
{
    return m_imp->database.get();
}

KvAp::LockMode KvApDocument::lockMode() const
{
    if (m_imp->locks.empty())
        return KvAp::kUnlocked;
    // A write lock anywhere in the stack decides, so a read lock taken on top of it does not
    // weaken the answer.
    return std::ranges::count(m_imp->locks, KvAp::kWriteLock) > 0 ? KvAp::kWriteLock : KvAp::kReadLock;
}

bool KvApDocument::isQuiescent() const
{
    return activeCommand(this).empty();
}

bool KvApDocument::isReadOnly() const
{
    return m_imp->readOnly;
}

void KvApDocument::pushDbmod() const
{
    // Pushes nest: with the flag at 0 pushed, then changed to 1 and pushed again, the first pop
    // gives 1 and the second 0.
    m_imp->pushedDbmods.push_back(m_imp->dbmod);
}

void KvApDocument::popDbmod() const
{
    if (m_imp->pushedDbmods.empty()) {
        recordBreach("a document's modified flag was popped but not pushed");
        return;
    }
    m_imp->dbmod = m_imp->pushedDbmods.back();
    m_imp->pushedDbmods.pop_back();
}

KvApDocument* KvApDocumentIterator::document() const
{
    // The position is checked against the list on each call, so one beyond the end gives null even
    // if documents were closed during the iteration.
    return m_position < all().open.size() ? all().open[m_position].get() : nullptr;
}

KvApDocManager* kvapDocManager()
{
    return offered<KvApDocManager>(Service::kDocumentManager);
}

KvApDocument* KvApDocManager::curDocument() const
{
    return currentDocument();
}

KvApDocument* KvApDocManager::document(const KvDbDatabase* database) const
{
    return database ? documentOf(*database) : nullptr;
}

std::unique_ptr<KvApDocumentIterator> KvApDocManager::newDocumentIterator() const
{
    return std::make_unique<KvApDocumentIterator>();
}

Korv::ErrorStatus KvApDocManager::setCurDocument(KvApDocument* document, KvAp::LockMode lock, bool activate)
{
    if (!isOpen(document))
        return Korv::kNoDocument;
    if (activate)
        activateDrawing(document);
    // Set even when activation was not asked for or is stopped, which is how the current document
    // comes to differ from the active one.
    all().current = document;
    const bool wantsLock = lock == KvAp::kWriteLock || lock == KvAp::kReadLock;
    // Other modes take no lock. If locking fails, the status says so but the document stays
    // current.
    return wantsLock ? lockDocument(document, lock, nullptr, nullptr, false) : Korv::kOk;
}

Korv::ErrorStatus KvApDocManager::lockDocument(const KvApDocument* document, KvAp::LockMode mode, const wchar_t*,
                                               const wchar_t*, bool)
{
    // A planned failure can make the lock fail for an open document; the stack is then left
    // untouched.
    const Korv::ErrorStatus status = isOpen(document) ? plannedFailure(Call::kLock) : Korv::kNoDocument;
    if (status == Korv::kOk)
        document->imp().locks.push_back(mode);
    return status;
}

Korv::ErrorStatus KvApDocManager::unlockDocument(const KvApDocument* document)
{
    if (!isOpen(document) || document->imp().locks.empty()) {
        recordBreach("a document was unlocked while not locked");
        return Korv::kNotLocked;
    }
    // Removes the lock taken last, whatever its mode, so locks have to be released in the reverse
    // order of taking.
    document->imp().locks.pop_back();
    return Korv::kOk;
}

Korv::ErrorStatus KvApDocManager::sendStringToExecute(KvApDocument* document, const KvString& text, bool activate, bool,
                                                      bool echo)
{
    if (!isOpen(document))
        return Korv::kNoDocument;
    queueInput(document, text, activate, echo);
    return Korv::kOk;
}

Korv::ErrorStatus KvApDocManager::openDocument(const KvString& path)
{
    return kvedSyncFileOpen(path, nullptr);
}

Korv::ErrorStatus KvApDocManager::stopDocumentActivation()
{
    // Stops are not counted: a second one reports kNotApplicable, and a single
    // allowDocumentActivation ends them both.
    return std::exchange(all().activationStopped, true) ? Korv::kNotApplicable : Korv::kOk;
}

Korv::ErrorStatus KvApDocManager::allowDocumentActivation()
{
    return std::exchange(all().activationStopped, false) ? Korv::kOk : Korv::kNotApplicable;
}

void KvApDocManager::addReactor(KvApDocManagerReactor* reactor)
{
    all().reactors.add(reactor);
}

void KvApDocManager::removeReactor(KvApDocManagerReactor* reactor)
{
    all().reactors.remove(reactor);
}

KvAxDocLock::KvAxDocLock(const KvDbDatabase* database, LockType)
{
    const KvApDocument* document = database ? documentOf(*database) : nullptr;
    // The document is remembered just when the lock was obtained, so that the destructor does not
    // release a lock that someone else holds.
    if (lasting<KvApDocManager>().lockDocument(document, KvAp::kWriteLock, nullptr, nullptr, false) == Korv::kOk)
        m_locked = document;
}

KvAxDocLock::~KvAxDocLock()
{
    if (m_locked)
        lasting<KvApDocManager>().unlockDocument(m_locked);
}

// Only a person's own choice of a file grants it; a module's does not.
Korv::ErrorStatus kvedSyncFileOpen(const KvString& path, const wchar_t*)
{
    // A relative path starts at the current drawing's folder here, whereas openDrawing would start
    // it at the process's. The full path is what gets checked and then opened.
    const KvString full = fullPath(path, currentFolder());
    if (!isGranted(full)) {
        say(inQuotes(path) + L" cannot be opened: " + explain(Korv::kFileBlocked) + L".");
        return Korv::kFileBlocked;
    }
    return openDrawing(full) ? Korv::kOk : Korv::kBadDrawing;
}

bool IsCurrentDwgNamed()
{
    return currentDocument() && currentDocument()->imp().titled;
}

bool kvedGetDocumentPrefixStr(const KvDbDatabase* database, KvString& prefix)
{
    if (!database || !documentOf(*database))
        return false;
    // For a database attached to a drawing this is the folder of the host drawing, not its own.
    prefix = hostOf(*database).imp().folder;
    return true;
}

bool kvedPendingFiberlessDocSwitch(const KvApDocument* document)
{
    // True while a borrowed document is current. With A active and B current, null, A and B give
    // true, and a third document C gives false.
    return all().current != all().active && (!document || document == all().current || document == all().active);
}
