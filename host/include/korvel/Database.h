// A drawing database, its reactors, and the application services that know which one is being worked on.
#pragma once

#include <korvel/Object.h>

#include <array>

struct KvDbImpDatabase;
class KvDbDataLinkManager;
class KvDbXrefGraph;

using KvPoint3d = std::array<double, 3>;
using KvVector2d = std::array<double, 2>;

// A date and time of day. The default one is the empty date.
class KvDbDate {
public:
    enum InitialValue { kEmptyDate = 1 };

    KvDbDate() = default;
    explicit KvDbDate(InitialValue) {}
    KvDbDate(short year, short month, short day, short hour, short minute, short second)
        : m_fields{year, month, day, hour, minute, second}
    {
    }

    short year() const { return m_fields[0]; }
    short month() const { return m_fields[1]; }
    short day() const { return m_fields[2]; }
    short hour() const { return m_fields[3]; }
    short minute() const { return m_fields[4]; }
    short second() const { return m_fields[5]; }
    bool operator==(const KvDbDate&) const = default;

private:
    std::array<short, 6> m_fields{};
};

// Also hears of the objects of the drawings attached to its database.
class KvDbDatabaseReactor : public KvRxObject {
public:
    virtual void objectAppended(const KvDbDatabase*, const KvDbObject*) {}
    virtual void objectUnAppended(const KvDbDatabase*, const KvDbObject*) {}
    virtual void objectReAppended(const KvDbDatabase*, const KvDbObject*) {}
    virtual void objectOpenedForModify(const KvDbDatabase*, const KvDbObject*) {}
    virtual void objectModified(const KvDbDatabase*, const KvDbObject*) {}
    virtual void objectErased(const KvDbDatabase*, const KvDbObject*, bool /*erased*/) {}
    virtual void goodbye(const KvDbDatabase*) {}
};

class KvDbUndoController {
public:
    // Switched on and off in pairs, which may nest.
    void setBracket(bool on) { m_depth += on ? 1 : -1; }
    int bracketDepth() const { return m_depth; }

private:
    int m_depth = 0;
};

class KvDbDatabase {
public:
    // How others may use a drawing file while it is being read.
    enum FileSharing : int { kShareReading = 1, kShareAll = 3 };

    // An empty drawing that belongs to no document.
    KvDbDatabase();
    ~KvDbDatabase();
    KvDbDatabase(const KvDbDatabase&) = delete;

    // Reads a file into an empty database, without loading what it references.
    Korv::ErrorStatus readDwgFile(const KvString& path, FileSharing sharing, bool convertCodePage,
                                  const wchar_t* password);
    Korv::ErrorStatus getFilename(KvString& fileName) const;
    KvString originalFileName() const;

    KvDbObjectId blockTableId() const;
    KvDbObjectId namedObjectsDictionaryId() const;
    KvDbObjectId currentSpaceId() const;
    // For the database of an attached drawing, the block of that reference; otherwise null.
    KvDbObjectId xrefBlockId() const;
    // True while model space, and not a layout, is current.
    bool tilemode() const;
    int insunits() const;
    bool annotativeDwg() const;

    KvDbDataLinkManager* getDataLinkManager() const;
    KvDbTransactionManager* transactionManager() const;
    // Null for a database without a document.
    KvDbUndoController* undoController() const;

    // Takes the object over and leaves it open for writing; on failure it stays the caller's.
    Korv::ErrorStatus addObject(KvDbObjectId& id, KvDbObject* object);

    // For an attached drawing: give its symbols their own names, and those they have in the open drawing.
    Korv::ErrorStatus restoreOriginalXrefSymbols();
    Korv::ErrorStatus restoreForwardingXrefSymbols();

    // Grows with every change to the drawing or to one attached to it, undo included.
    std::uint64_t changeCount() const;

    void addReactor(KvDbDatabaseReactor* reactor) const;
    void removeReactor(KvDbDatabaseReactor* reactor) const;

    // The host's own side of the database.
    KvDbImpDatabase& imp() const { return *m_imp; }

private:
    std::unique_ptr<KvDbImpDatabase> m_imp;
};

struct KvDrawingGlobals {
    // The space that a layout looks into through its viewports.
    KvDbObjectId viewedSpaceId;
};

const KvDrawingGlobals* getDefaultGlobals();

class KvDbHostApplicationServices {
public:
    // The current document's database; null without one.
    KvDbDatabase* workingDatabase() const;
    // Null without a working database.
    const KvDrawingGlobals* globals() const;
    Korv::ErrorStatus getXrefGraph(KvDbXrefGraph& graph, bool includeGhosts) const;

    bool isURL(const KvString& path) const;
    // Whether the file is a local copy of a remote one, whose URL then goes into the buffer.
    bool isRemoteFile(const KvString& fileName, wchar_t* url, std::size_t size) const;

    bool canDisplayMessages() const { return m_displayMessages; }
    void setDisplayMessages(bool display) { m_displayMessages = display; }

    // A name such as "en-US".
    KvString productLocale() const;

private:
    bool m_displayMessages = true;
};

// May be null.
KvDbHostApplicationServices* kvdbHostApplicationServices();
// The working database.
KvDbDatabase* curDwg();
// The platform's number for a locale name; its low ten bits are the primary language.
unsigned kvutLocaleIdentifier(const KvString& locale);

// Sets "DBMOD" of the database's document, or of the current one for null; answers the old value.
long kvdbSetDbmod(const KvDbDatabase* database, long value);

// What the names of the host's temporary write-block files contain.
inline constexpr wchar_t kTemporaryWblockMarker[] = L"kv$block";

class KvDbSymbolUtilities {
public:
    static const KvDbSymbolUtilities* servicesPtr106();

    Korv::ErrorStatus validateSymbolName(const KvString& name, bool allowVerticalBar) const;
    // The file's name without folder and extension, as a host text; null for a path that names no file.
    wchar_t* blockNameFromPath(const wchar_t* path) const;
    // Replaces the host text by one without blanks at its ends. Characters that a name may not hold stay.
    Korv::ErrorStatus adjustToSymbolName(wchar_t*& text, bool keepCase) const;
};

namespace ServicesHook {
inline const KvDbSymbolUtilities* services()
{
    return KvDbSymbolUtilities::servicesPtr106();
}
} // namespace ServicesHook

enum KvSymbolKind : int { kBlockSymbol = 1 };
Korv::ErrorStatus renameSymbol(KvDbDatabase* database, KvSymbolKind kind, const KvString& oldName,
                               const KvString& newName);
