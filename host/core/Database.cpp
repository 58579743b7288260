/*
 * Sets up a database with its standing objects and answers questions about it, from its imp for
 * ids and file name and from the header object for drawing settings. Some answers depend on
 * whether a document holds the database. The free functions and the host services below start from
 * the current document instead, and have a plain answer ready for when there is none.
 */
#include "core/Document.h"
#include "core/DrawingFile.h"
#include "core/Overrides.h"
#include "core/PathAccess.h"

#include <korvel/Xrefs.h>

using namespace korvel;

namespace {

const HeaderState& headerOf(const KvDbDatabase& database)
{
    return *stateOf<HeaderState>(database.imp().header);
}

// Only a database that stands behind a reference block can switch, and only to the state it is not
// in: asking for the same state twice gets kNotApplicable the second time.
Korv::ErrorStatus setSymbolsRestored(KvDbImpDatabase& database, bool restored)
{
    if (database.xrefBlock.isNull() || database.symbolsRestored == restored)
        return Korv::kNotApplicable;
    database.symbolsRestored = restored;
    return Korv::kOk;
}

} // namespace

KvDbDatabase::KvDbDatabase() : m_imp(std::make_unique<KvDbImpDatabase>(*this))
{
    // Reads the block table's id when it is called, not here, so the block table must be appended
    // before the first space.
    const auto addSpace = [&](const wchar_t* name) {
        return append(*this, std::make_unique<KvDbBlockTableRecord>(), m_imp->blockTable,
                      {.name = name, .data = BlockState{.layout = true}});
    };
    m_imp->header = append(*this, std::make_unique<KvDbObject>(), {}, {.data = HeaderState()});
    m_imp->blockTable = append(*this, std::make_unique<KvDbBlockTable>(), {}, {});
    m_imp->modelSpace = addSpace(L"*Model");
    m_imp->layoutSpace = addSpace(L"*Layout");
    // The loop goes over the addresses of the fields, so each new dictionary's id lands in its own
    // field.
    for (KvDbObjectId* dictionary : {&m_imp->layers, &m_imp->namedObjects, &m_imp->dataLinks, &m_imp->longTransactions})
        *dictionary = append(*this, std::make_unique<KvDbDictionary>(), {}, {});
}

KvDbDatabase::~KvDbDatabase()
{
    // Told in the destructor's body, while the imp still exists, so a reactor can still ask the
    // database for its ids or file name.
    m_imp->reactors.tell([&](KvDbDatabaseReactor& reactor) { reactor.goodbye(this); });
}

// Reads only into a database that no document holds and that has no file name yet. The sharing
// mode, the flag and the last argument have no effect.
Korv::ErrorStatus KvDbDatabase::readDwgFile(const KvString& path, FileSharing, bool, const wchar_t*)
{
    if (m_imp->document || !m_imp->fileName.empty())
        return Korv::kNotApplicable;
    // An empty path stays empty, so that it is judged as such and not turned into a path in the
    // current folder.
    const KvString full = path.empty() ? path : fullPath(path, currentFolder());
    if (const Korv::ErrorStatus status = checkReadable(full))
        return status;
    // readDrawing answers with a text that is empty on success. The text itself is dropped here,
    // and the caller learns only kBadDrawing.
    return readDrawing(*this, readDrawingFile(full)).empty() ? Korv::kOk : Korv::kBadDrawing;
}

Korv::ErrorStatus KvDbDatabase::getFilename(KvString& fileName) const
{
    // The caller's string is overwritten even when the answer is kNotApplicable; it is then empty.
    fileName = m_imp->fileName;
    return fileName.empty() ? Korv::kNotApplicable : Korv::kOk;
}

KvString KvDbDatabase::originalFileName() const
{
    // The stand-in makes no working copies.
    return m_imp->fileName;
}

KvDbObjectId KvDbDatabase::blockTableId() const
{
    return m_imp->blockTable;
}

KvDbObjectId KvDbDatabase::namedObjectsDictionaryId() const
{
    return m_imp->namedObjects;
}

KvDbObjectId KvDbDatabase::currentSpaceId() const
{
    return tilemode() ? m_imp->modelSpace : m_imp->layoutSpace;
}

KvDbObjectId KvDbDatabase::xrefBlockId() const
{
    return m_imp->xrefBlock;
}

bool KvDbDatabase::tilemode() const
{
    return headerOf(*this).tilemode;
}

int KvDbDatabase::insunits() const
{
    return headerOf(*this).units;
}

bool KvDbDatabase::annotativeDwg() const
{
    return headerOf(*this).annotative;
}

KvDbDataLinkManager* KvDbDatabase::getDataLinkManager() const
{
    return &m_imp->dataLinkManager;
}

KvDbTransactionManager* KvDbDatabase::transactionManager() const
{
    return &m_imp->transactions;
}

// Null for a database without a document, so callers must test it.
KvDbUndoController* KvDbDatabase::undoController() const
{
    return m_imp->document ? &m_imp->undoController : nullptr;
}

Korv::ErrorStatus KvDbDatabase::restoreOriginalXrefSymbols()
{
    return setSymbolsRestored(*m_imp, true);
}

Korv::ErrorStatus KvDbDatabase::restoreForwardingXrefSymbols()
{
    return setSymbolsRestored(*m_imp, false);
}

std::uint64_t KvDbDatabase::changeCount() const
{
    // The count is kept by the host that hostOf names, not by this database's own imp.
    return hostOf(*this).imp().changeCount;
}

void KvDbDatabase::addReactor(KvDbDatabaseReactor* reactor) const
{
    m_imp->reactors.add(reactor);
}

void KvDbDatabase::removeReactor(KvDbDatabaseReactor* reactor) const
{
    m_imp->reactors.remove(reactor);
}

// Null means the current document. The old value comes back, so a caller can set 0, work, and then
// pass the old value in again to restore it. Without a document nothing is stored and the answer
// is 0, which cannot be told from an old value of 0.
long kvdbSetDbmod(const KvDbDatabase* database, long value)
{
    const KvApDocument* document = database ? documentOf(*database) : currentDocument();
    return document ? std::exchange(document->imp().dbmod, value) : 0;
}

KvDbDatabase* curDwg()
{
    const KvApDocument* document = currentDocument();
    return document ? document->database() : nullptr;
}

// One object serves all callers and is refreshed at each call, so a pointer kept from before shows
// the drawing of the latest call. After the current drawing changes, call again before reading it.
const KvDrawingGlobals* getDefaultGlobals()
{
    static KvDrawingGlobals globals;
    globals.viewedSpaceId = curDwg() ? curDwg()->imp().modelSpace : KvDbObjectId();
    return &globals;
}

KvDbHostApplicationServices* kvdbHostApplicationServices()
{
    return offered<KvDbHostApplicationServices>(Service::kApplicationServices);
}

KvDbDatabase* KvDbHostApplicationServices::workingDatabase() const
{
    return curDwg();
}

const KvDrawingGlobals* KvDbHostApplicationServices::globals() const
{
    // getDefaultGlobals gives an object even without a drawing, so the null answer has to be made
    // here.
    return curDwg() ? getDefaultGlobals() : nullptr;
}

Korv::ErrorStatus KvDbHostApplicationServices::getXrefGraph(KvDbXrefGraph& graph, bool includeGhosts) const
{
    return kvedGetCurDwgXrefGraph(graph, includeGhosts);
}

bool KvDbHostApplicationServices::isURL(const KvString& path) const
{
    return isUrl(path);
}

// False means either that the file has no remote address or that the address does not fit in the
// buffer.
bool KvDbHostApplicationServices::isRemoteFile(const KvString& fileName, wchar_t* url, std::size_t size) const
{
    const auto remote = overrides().remoteFiles.find(fileName);
    return remote != overrides().remoteFiles.end() && copyIfFits(remote->second, url, size);
}

KvString KvDbHostApplicationServices::productLocale() const
{
    return overrides().locale;
}

// Only the beginning of the locale counts, and its case matters: "ja-JP" gives 0x411, while "JA"
// or "de-DE" falls through to English.
unsigned kvutLocaleIdentifier(const KvString& locale)
{
    constexpr unsigned kEnglish = 0x409;
    constexpr std::pair<std::wstring_view, unsigned> kOthers[] = {{L"zh", 0x804}, {L"ja", 0x411}, {L"ko", 0x412}};
    for (const auto& [language, identifier] : kOthers)
        if (locale.starts_with(language))
            return identifier;
    return kEnglish;
}
