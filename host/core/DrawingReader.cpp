/*
 * Turns the bytes of a drawing file into the objects of a database, stopping at the first thing
 * that is wrong. readDrawingFile() takes the stamp and the bytes, parse() makes JSON of them, and
 * Reader walks the tree through Value, which checks the shape of what it hands out. What they
 * refuse is thrown as Malformed, and readDrawing() turns it into a sentence. Names are looked up
 * at once, so definitions, links and blocks must be added before the entities that name them.
 */
#include "core/Commands.h"
#include "core/Contents.h"
#include "core/DrawingFile.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>

namespace korvel {
namespace {

// The writer puts the same 1 in its text by hand and readHeader() spells it in a message, so the
// three change together.
constexpr int kFormatVersion = 1;
// 536,870,912 bytes; a file of exactly this size is still accepted.
constexpr std::int64_t kLargestFile = std::int64_t{1} << 29;

struct Malformed {
    KvString problem;
};

// A value in the file. It knows the way that led to it, to say where something is wrong.
class Value {
public:
    // The parent is a bare pointer, so a Value must not outlive the one it came from. A chain such
    // as entry["at"].point() holds because temporaries last until the end of the full expression.
    explicit Value(QJsonValue json, const Value* parent = nullptr, const char* key = nullptr, qsizetype index = 0)
        : m_json(std::move(json)), m_parent(parent), m_key(key), m_index(index)
    {
    }

    [[noreturn]] void refuse(const KvString& problem) const
    {
        throw Malformed{(m_parent ? place() : L"the file") + L' ' + problem};
    }

    // An explicit null counts as present, so the checks below refuse it instead of taking the
    // default.
    bool isPresent() const { return !m_json.isUndefined(); }

    QJsonObject object() const
    {
        expect(m_json.isObject(), L"an object");
        return m_json.toObject();
    }

    Value operator[](const char* key) const { return Value(object().value(QLatin1String(key)), this, key); }

    KvString text() const
    {
        expect(m_json.isString(), L"a text");
        return m_json.toString().toStdWString();
    }

    KvString optionalText() const { return isPresent() ? text() : KvString(); }

    bool flag(bool fallback = false) const
    {
        expect(!isPresent() || m_json.isBool(), L"true or false");
        return m_json.toBool(fallback);
    }

    double number() const
    {
        expect(!isPresent() || m_json.isDouble(), L"a number");
        return m_json.toDouble();
    }

    // The bound keeps the cast defined and lies below 2^53, up to which doubles hold whole numbers
    // exactly. A fraction is cut off toward zero, so 4.9 gives 4. Absent stays distinct from 0.
    std::optional<std::int64_t> integer() const
    {
        constexpr double kLargest = 1e15;
        expect(std::abs(number()) < kLargest, L"a smaller number");
        return isPresent() ? std::optional(static_cast<std::int64_t>(number())) : std::nullopt;
    }

    // A list that is absent is empty.
    template <class Visit>
    void forEach(const Visit& visit) const
    {
        expect(!isPresent() || m_json.isArray(), L"a list");
        const QJsonArray list = m_json.toArray();
        for (qsizetype index = 0; index < list.size(); ++index)
            visit(Value(list[index], this, nullptr, index));
    }

    // The argument supplies what the file leaves out: with {1, 1, 1}, the list [2, 3] gives {2, 3,
    // 1}.
    KvPoint3d point(KvPoint3d point = {}) const
    {
        std::size_t count = 0;
        forEach([&](const Value& coordinate) {
            // Checked before the store, so a fourth number is refused and not written past the
            // end.
            expect(count < point.size(), L"two or three numbers");
            point[count++] = coordinate.number();
        });
        expect(!isPresent() || count >= 2, L"two or three numbers");
        return point;
    }

    KvVector2d pair() const
    {
        const KvPoint3d full = point();
        return {full[0], full[1]};
    }

private:
    // An absent value is reported as missing, so methods that allow absence must put that into the
    // condition.
    void expect(bool holds, const wchar_t* shape) const
    {
        if (!holds)
            refuse(isPresent() ? L"must be " + KvString(shape) : L"is missing");
    }

    // The parent adds its part first, then this one its key or index; the root is left out. The
    // position of the third entity in the first block gives blocks[0].entities[2].at. Must not be
    // called on the root, which has no parent to follow.
    KvString place() const
    {
        const KvString outer = m_parent->m_parent ? m_parent->place() : KvString();
        if (!m_key)
            return outer + L'[' + std::to_wstring(m_index) + L']';
        return outer + (outer.empty() ? L"" : L".") + kvutFromUtf8(m_key);
    }

    QJsonValue m_json;
    const Value* m_parent;
    const char* m_key;
    qsizetype m_index;
};

class Reader {
public:
    explicit Reader(KvDbDatabase& database) : m_database(database), m_imp(database.imp()) {}

    // Layers come before entities, because layerNamed() makes a layer that an entity names, and
    // freeName() would then refuse the layer's own entry.
    void read(const Value& root)
    {
        readHeader(root);
        root["layers"].forEach([&](const Value& entry) { readLayer(entry); });
        root["xrefs"].forEach([&](const Value& entry) { readXref(entry); });
        root["images"].forEach([&](const Value& entry) { readDefinition(entry, kImageKind); });
        root["underlays"].forEach([&](const Value& entry) { readDefinition(entry, underlayKind(entry["kind"])); });
        root["dataLinks"].forEach([&](const Value& entry) { readDataLink(entry); });

        // A block may insert one that comes after it.
        root["blocks"].forEach([&](const Value& entry) {
            const BlockState block{.units = units(entry["units"])};
            keep(addBlock(m_database, {.name = freeName(entry, m_imp.blockTable), .data = block}), entry);
        });
        // Each block has been added by now, still empty, so an insert can name any of them.
        root["blocks"].forEach([&](const Value& entry) {
            readEntities(entry["entities"], findMember(m_imp.blockTable, entry["name"].text()));
        });
        readEntities(root["model"], m_imp.modelSpace);
        readEntities(root["layout"], m_imp.layoutSpace);
        // Keeps the top-level keys that nothing here reads; the writer starts its header from
        // them.
        m_imp.source = root.object();
    }

private:
    static int units(const Value& value)
    {
        constexpr int kLastUnit = 20;
        const std::int64_t number = value.integer().value_or(0);
        if (number < 0 || number > kLastUnit)
            value.refuse(L"must be a unit from 0 to 20");
        return static_cast<int>(number);
    }

    // Images are left out by address, as they have their own list, so the kinds must be handled by
    // reference and not copied.
    static const DefinitionKind& underlayKind(const Value& value)
    {
        for (const DefinitionKind& kind : kDefinitionKinds)
            if (&kind != &kImageKind && value.text() == kvutFromUtf8(kind.fileKey))
                return kind;
        value.refuse(L"must be pdf, dwf or dgn");
    }

    // Blocks and xrefs share the block table, so a block may not repeat the name of an xref
    // either.
    static KvString freeName(const Value& entry, KvDbObjectId container)
    {
        KvString name = entry["name"].text();
        if (!findMember(container, name).isNull())
            entry.refuse(L"repeats the name " + inQuotes(name));
        return name;
    }

    // A layout counts as not found, so no entity can insert one. An xref has no BlockState and
    // passes.
    static KvDbObjectId named(const Value& name, KvDbObjectId container)
    {
        const KvDbObjectId id = findMember(container, name.text());
        const auto* block = stateOf<BlockState>(id);
        if (id.isNull() || (block && block->layout))
            name.refuse(L"names " + inQuotes(name.text()) + L", which the drawing does not have");
        return id;
    }

    static void keep(KvDbObjectId id, const Value& entry) { findObject(id)->imp().source = entry.object(); }

    // The version is checked before the database is changed. An absent version also differs from
    // 1, hence the two messages.
    void readHeader(const Value& root)
    {
        if (const Value version = root["korvel"]; version.integer() != kFormatVersion)
            version.refuse(version.isPresent() ? L"must be 1" : L"is missing");
        Change(m_imp.header).data<HeaderState>() = {units(root["units"]), root["tilemode"].flag(true),
                                                    root["annotative"].flag()};
        if (const Value geo = root["geo"]; geo.isPresent())
            m_imp.geo = append(m_database, newObject<KvDbObject>(), {},
                               {.data = GeoState{geo["origin"].point(), geo["rotation"].number()}});
    }

    void readLayer(const Value& entry)
    {
        const KvDbObjectId id = layerNamed(m_database, freeName(entry, m_imp.layers));
        Change(id).data<LayerState>().locked = entry["locked"].flag();
        keep(id, entry);
    }

    void readXref(const Value& entry)
    {
        XrefState xref{.path = entry["path"].text(),
                       .overlay = entry["overlay"].flag(),
                       .unloaded = entry["unloaded"].flag(),
                       .hiddenForTrace = entry["trace"].flag(),
                       .date = entry["date"].integer()};
        keep(addBlock(m_database, {.name = freeName(entry, m_imp.blockTable), .data = std::move(xref)}), entry);
    }

    void readDefinition(const Value& entry, const DefinitionKind& kind)
    {
        DefinitionState definition{.path = entry["path"].text(),
                                   .item = entry["item"].optionalText(),
                                   .unloaded = entry["unloaded"].flag(),
                                   .zombie = entry["zombie"].flag()};
        const KvString name = freeName(entry, dictionaryOf(m_database, kind));
        keep(addDefinition(m_database, kind, {.name = name, .data = std::move(definition)}), entry);
    }

    void readDataLink(const Value& entry)
    {
        LinkState link{.path = entry["path"].text(),
                       .date = entry["date"].integer(),
                       .extraction = entry["extraction"].flag(),
                       .internal = entry["internal"].flag()};
        keep(addDataLink(m_database, {.name = freeName(entry, m_imp.dataLinks), .data = std::move(link)}), entry);
    }

    void readEntities(const Value& list, KvDbObjectId block)
    {
        list.forEach([&](const Value& entry) {
            EntityState entity{.at = entry["at"].point(),
                               .scale = entry["scale"].point({1, 1, 1}),
                               .rotation = entry["rotation"].number(),
                               .tag = entry["tag"].optionalText()};
            // Set only when given, so that no size stays distinct from a size of zero.
            if (const Value size = entry["size"]; size.isPresent())
                entity.size = size.pair();
            if (const Value layer = entry["layer"]; layer.isPresent())
                entity.layer = layerNamed(m_database, layer.text());
            KvDbObjectIdArray links;
            readWhatItShows(entry, entity, links);
            keep(addEntity(block, std::move(entity), links), entry);
        });
    }

    // The first key that fits decides: an entry with both insert and line is read as an insert. A
    // line leaves the kind as EntityState has it.
    void readWhatItShows(const Value& entry, EntityState& entity, KvDbObjectIdArray& links) const
    {
        if (const Value block = entry["insert"]; block.isPresent()) {
            entity.kind = EntityKind::kInsert;
            entity.target = named(block, m_imp.blockTable);
        } else if (const Value points = entry["line"]; points.isPresent()) {
            points.forEach([&](const Value& point) { entity.points.push_back(point.pair()); });
        } else if (const Value names = entry["table"]; names.isPresent()) {
            entity.kind = EntityKind::kTable;
            names.forEach([&](const Value& name) { links.push_back(named(name, m_imp.dataLinks)); });
        } else {
            const auto* kind = std::ranges::find_if(kDefinitionKinds, [&](const DefinitionKind& candidate) {
                return entry[candidate.fileKey].isPresent();
            });
            if (kind == std::end(kDefinitionKinds))
                entry.refuse(L"is no line, insert, image, underlay or table");
            entity.kind = kind->entityKind;
            entity.target = named(entry[kind->fileKey], dictionaryOf(m_database, *kind));
        }
    }

    KvDbDatabase& m_database;
    KvDbImpDatabase& m_imp;
};

// A top-level array is passed on, so that Value refuses it in its usual words.
QJsonValue parse(const QByteArray& bytes)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError) {
        const QByteArray before = bytes.left(error.offset);
        throw Malformed{
            ms_vswprintf(L"%s at line %d, column %d", {error.errorString().toStdWString(), before.count('\n') + 1,
                                                       before.size() - before.lastIndexOf('\n')})};
    }
    return document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array());
}

} // namespace

// The hash comes last, so it is only computed when path and stamp agree.
bool DrawingFile::isSourceOf(const KvDbDatabase& database) const
{
    const KvDbImpDatabase& read = database.imp();
    return path == read.fileName && stamp == read.stamp && qHash(bytes) == read.contentHash;
}

// The stamp is checked before opening, since opening a pipe could block. No more than the stamped
// size is read, so a file that grows meanwhile stays within the limit.
DrawingFile readDrawingFile(const KvString& fullPath)
{
    const std::optional<FileStamp> stamp = stampOf(fullPath);
    DrawingFile result{fullPath, stamp.value_or(FileStamp()), {}, {}};
    QFile file(toQt(fullPath));
    if (!stamp)
        result.problem = L"there is no such file";
    else if (!stamp->isPlainFile)
        result.problem = L"it is not a plain file";
    else if (stamp->size > kLargestFile)
        result.problem = L"it is too large";
    else if (!file.open(QFile::ReadOnly | QFile::Unbuffered))
        result.problem = file.errorString().toStdWString();
    else
        result.bytes = file.read(stamp->size);
    return result;
}

KvString readDrawing(KvDbDatabase& database, const DrawingFile& file)
{
    if (!file.problem.empty())
        return inQuotes(file.path) + L" cannot be read: " + file.problem + L'.';
    try {
        // The root Value is a temporary that lasts until read() returns, which is as long as its
        // children point to it.
        Reader(database).read(Value(parse(file.bytes)));
    } catch (const Malformed& malformed) {
        return inQuotes(file.path) + L" is not a drawing: " + malformed.problem + L'.';
    }
    KvDbImpDatabase& imp = database.imp();
    // Reached only after a complete read; isSourceOf() later compares against the path, stamp and
    // hash set here.
    imp.fileName = file.path;
    imp.folder = folderOf(file.path);
    imp.stamp = file.stamp;
    imp.contentHash = qHash(file.bytes);
    return {};
}

} // namespace korvel
