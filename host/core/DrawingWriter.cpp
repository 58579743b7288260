// Writes one entry a line, with the key that says what it is first. Each entry starts as the one that was read,
// so keys that the host has no use for survive.
#include "core/Contents.h"
#include "core/DrawingFile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>

namespace korvel {
namespace {

using Lines = QByteArrayList;

// QJsonDocument takes only an object or an array, so the value is wrapped in an array and the
// brackets are cut off again: [2.5] becomes 2.5.
QByteArray json(const QJsonValue& value)
{
    return QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact).sliced(1).chopped(1);
}

// The indent is that of the closing bracket, and entries stand two spaces deeper: with an indent
// of two, they get four.
QByteArray list(const Lines& entries, const QByteArray& indent)
{
    if (entries.isEmpty())
        return "[]";
    return "[\n" + indent + "  " + entries.join(",\n" + indent + "  ") + '\n' + indent + ']';
}

// QJsonObject keeps its keys sorted, so the order they had in the file is lost. That is why
// entry() handles its first key apart.
Lines members(const QJsonObject& object)
{
    Lines lines;
    for (auto member = object.begin(); member != object.end(); ++member)
        lines += json(member.key()) + ": " + json(member.value());
    return lines;
}

// The first key is removed from the rest, or it would be written twice. The last lines are
// finished JSON members and go in as they are.
QByteArray entry(QJsonObject keys, const char* firstKey, const QJsonValue& firstValue, const Lines& last = {})
{
    keys.remove(firstKey);
    return '{' + (members({{firstKey, firstValue}}) + members(keys) + last).join(", ") + '}';
}

// Takes the name that the object has now, not the one in its source, so a rename reaches the file.
QByteArray namedEntry(KvDbObjectId id, const QJsonObject& keys, const Lines& last = {})
{
    return entry(keys, "name", toQt(nameOf(id)), last);
}

// The entry as it was read, with these keys set.
QJsonObject sourceWith(KvDbObjectId id, const QJsonObject& keys)
{
    QJsonObject merged = findObject(id)->imp().source;
    for (auto key = keys.begin(); key != keys.end(); ++key)
        merged[key.key()] = key.value();
    return merged;
}

// Inserting an undefined value removes the key from a QJsonObject, so an object without a date
// does not keep the one in its source.
QJsonObject withDate(QJsonObject keys, std::optional<std::int64_t> date)
{
    keys.insert("date", date ? QJsonValue(static_cast<qint64>(*date)) : QJsonValue(QJsonValue::Undefined));
    return keys;
}

template <std::size_t N>
QJsonArray numbers(const std::array<double, N>& values)
{
    QJsonArray array;
    for (const double value : values)
        array.append(value);
    return array;
}

QJsonObject placement(const EntityState& entity)
{
    QJsonObject keys{{"at", numbers(entity.at)}, {"scale", numbers(entity.scale)}, {"rotation", entity.rotation}};
    if (entity.size)
        keys["size"] = numbers(*entity.size);
    return keys;
}

// Names come from the targets as they are now, so renaming a block also changes the inserts of it.
// placement() serves only entities without a source, which have no entry to start from.
Lines entities(KvDbObjectId block)
{
    Lines lines;
    for (const KvDbObjectId id : liveMembers(block)) {
        const EntityState& entity = *stateOf<EntityState>(id);
        const QJsonObject& source = findObject(id)->imp().source;
        const QJsonObject keys = source.isEmpty() ? placement(entity) : source;
        if (entity.kind == EntityKind::kLine) {
            lines += entry(keys, "line", keys["line"]);
        } else if (entity.kind == EntityKind::kTable) {
            QJsonArray names;
            // Links that are null, erased or unlisted drop out, as the reader refuses a name that
            // it cannot find. If none is left, the table gets an empty list and reads back as a
            // table without links.
            for (const KvDbObjectId link : stateOf<CellsState>(entity.target)->links)
                if (!link.isNull() && !link.isErased() && stateOf<LinkState>(link)->listed)
                    names.append(toQt(nameOf(link)));
            lines += entry(keys, "table", names);
        } else if (!entity.target.isErased()) {
            // An entity whose target is erased is not written at all. Without a definition kind it
            // is an insert.
            const DefinitionKind* kind = definitionKindOf(entity.kind);
            lines += entry(keys, kind ? kind->fileKey : "insert", toQt(nameOf(entity.target)));
        }
    }
    return lines;
}

Lines layers(const KvDbImpDatabase& database)
{
    Lines lines;
    // A layer that only entities name needs no entry.
    for (const KvDbObjectId id : liveMembers(database.layers))
        if (const QJsonObject& source = findObject(id)->imp().source; !source.isEmpty())
            lines += namedEntry(id, source);
    return lines;
}

// This and blocks() walk the same table, and the state decides the list: a reference that was
// bound has a BlockState and moves to the blocks.
Lines xrefs(const KvDbImpDatabase& database)
{
    Lines lines;
    for (const KvDbObjectId id : liveMembers(database.blockTable)) {
        const auto* xref = stateOf<XrefState>(id);
        if (!xref || xref->nested || !findObject(id)->imp().persistent)
            continue;
        const QJsonObject keys{{"path", toQt(xref->path)}, {"overlay", xref->overlay}, {"unloaded", xref->unloaded}};
        lines += namedEntry(id, withDate(sourceWith(id, keys), xref->date));
    }
    return lines;
}

Lines definitions(const KvDbDatabase& database, bool images)
{
    // Ids grow in the order of the file, in which the kinds of underlay may mix.
    std::map<KvDbObjectId, QByteArray> lines;
    for (const DefinitionKind& kind : kDefinitionKinds) {
        // Keeps only the image kind when images are wanted, and only the others when not.
        if ((&kind == &kImageKind) != images)
            continue;
        for (const KvDbObjectId id : liveMembers(dictionaryOf(database, kind))) {
            const DefinitionState& definition = *stateOf<DefinitionState>(id);
            QJsonObject keys = sourceWith(id, {{"path", toQt(definition.path)}, {"unloaded", definition.unloaded}});
            // Underlays of different kinds share one list, so each must tell its own; the reader
            // refuses one that does not.
            if (!images)
                keys["kind"] = kind.fileKey;
            if (!definition.item.empty())
                keys["item"] = toQt(definition.item);
            lines[id] = namedEntry(id, keys);
        }
    }
    Lines ordered;
    for (const auto& [id, line] : lines)
        ordered += line;
    return ordered;
}

Lines dataLinks(const KvDbDatabase& database)
{
    Lines lines;
    for (const KvDbObjectId id : database.getDataLinkManager()->dataLinks()) {
        const LinkState& link = *stateOf<LinkState>(id);
        QJsonObject keys = sourceWith(id, {{"path", toQt(link.path)}, {"extraction", link.extraction}});
        // Needs no key when false, since the reader takes an absent flag for false.
        if (link.internal)
            keys["internal"] = true;
        lines += namedEntry(id, withDate(keys, link.date));
    }
    return lines;
}

Lines blocks(const KvDbImpDatabase& database)
{
    Lines lines;
    for (const KvDbObjectId id : liveMembers(database.blockTable)) {
        const auto* block = stateOf<BlockState>(id);
        if (!block || block->layout)
            continue;
        // A bound reference still has the entry that it was read from.
        QJsonObject keys = findObject(id)->imp().source;
        // The entities are written anew below, and the other keys would describe a reference, not
        // a block.
        for (const char* key : {"entities", "path", "overlay", "unloaded", "date"})
            keys.remove(key);
        // The reader takes absent units for 0.
        if (block->units != 0)
            keys["units"] = block->units;
        // Passed as finished text, so that each entity gets its own line; json() would put them
        // all on one. A block's entry stands four spaces in, hence the indent.
        lines += namedEntry(id, keys, {"\"entities\": " + list(entities(id), "    ")});
    }
    return lines;
}

QByteArray drawingText(const KvDbDatabase& database)
{
    const KvDbImpDatabase& imp = database.imp();
    // Top-level keys that are not replaced below, such as geo, go back out as they were read.
    QJsonObject header = imp.source;
    header.remove("korvel");
    header["units"] = database.insunits();
    header["tilemode"] = database.tilemode();
    header["annotative"] = database.annotativeDwg();

    const std::pair<QByteArray, Lines> sections[] = {{"layers", layers(imp)},
                                                     {"xrefs", xrefs(imp)},
                                                     {"images", definitions(database, true)},
                                                     {"underlays", definitions(database, false)},
                                                     {"dataLinks", dataLinks(database)},
                                                     {"blocks", blocks(imp)},
                                                     {"model", entities(imp.modelSpace)},
                                                     {"layout", entities(imp.layoutSpace)}};
    Lines lists;
    for (const auto& [key, lines] : sections) {
        // The source still holds the lists as they were read, so they must go before
        // members(header) runs, or each would be written twice.
        header.remove(QString::fromLatin1(key));
        lists += '"' + key + "\": " + list(lines, "  ");
    }
    return "{\n  " + (Lines{"\"korvel\": 1"} + members(header) + lists).join(",\n  ") + "\n}\n";
}

} // namespace

KvString writeDrawing(const KvDbDatabase& database, const KvString& fullPath)
{
    // A path where nothing exists yet passes; something that exists must be a plain file, because
    // committing would replace it.
    if (const std::optional<FileStamp> stamp = stampOf(fullPath); stamp && !stamp->isPlainFile)
        return L"it is not a plain file";
    if (!fullPath.starts_with(L'/'))
        return L"it is not a place on this computer";

    const QByteArray text = drawingText(database);
    // QSaveFile writes to a temporary file, and commit() renames it over the old one. If a step
    // before that fails, the temporary file goes with this object and the old drawing stays.
    QSaveFile file(toQt(fullPath));
    // Unbuffered, so that a full disk shows before the old file is replaced.
    if (file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && file.write(text) == text.size() && file.commit())
        return {};
    return file.errorString().toStdWString();
}

} // namespace korvel
