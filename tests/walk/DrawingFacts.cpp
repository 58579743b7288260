/*
 * Turns an open drawing into lists of text that can be compared with those of another moment. The
 * constructor goes once through the database's objects, and two helpers describe each one:
 * referenceFacts() for what makes it a reference, otherFacts() for load state, dates and entities.
 * Whether the first of these is empty decides if an object counts as a reference at all.
 * differences() then reports how two such lists deviate.
 */
#include "DrawingFacts.h"

#include "core/References.h"

#include <QDebug>

using namespace korvel;

namespace {

template <class... Values>
QString line(const Values&... values)
{
    // QDebug separates the values by spaces and quotes strings, so an empty name or one with
    // spaces stays visible. The temporary is gone at the end of its statement, and by then the
    // text is complete.
    QString text;
    (QDebug(&text) << ... << values);
    return text;
}

QString referenceFacts(const KvDbObject& object)
{
    const KvDbObjectId id = object.objectId();
    const QString name = toQt(nameOf(id));
    if (const auto* xref = stateOf<XrefState>(id))
        return line("drawing", name, toQt(xref->path), "overlay", xref->overlay, "unloaded", xref->unloaded, "inserts",
                    liveUsers(id).size());
    if (const auto* definition = stateOf<DefinitionState>(id))
        return line("image or underlay", name, toQt(definition->path), "unloaded", definition->unloaded, "entities",
                    liveUsers(id).size());
    // A link that is not listed counts as no reference and falls through to the empty text.
    if (const auto* link = stateOf<LinkState>(id); link && link->listed)
        return line("link", name, toQt(link->path), "tables", liveUsers(id).size());
    return {};
}

QString otherFacts(KvDbObjectId id)
{
    if (const auto* xref = stateOf<XrefState>(id))
        return line("nested", xref->nested, "status", statusOf(*xref), "date", xref->date.value_or(0), "parents",
                    parentsOf(id).size(), "all inserts", insertsOf(id).size());
    // Where the file of one that is not loaded lies is looked up again and again, and is no part of the drawing.
    if (const auto* definition = stateOf<DefinitionState>(id))
        return definition->loaded ? line("loaded from", toQt(definition->activePath)) : QString();
    if (const auto* link = stateOf<LinkState>(id))
        return line("date", link->date.value_or(0));
    if (const auto* entity = stateOf<EntityState>(id))
        return line("entity", toQt(entity->tag), "of", toQt(nameOf(entity->target)));
    if (const auto* cells = stateOf<CellsState>(id))
        return line("unlinked rows", std::ranges::count_if(cells->links, &KvDbObjectId::isNull));
    return {};
}

} // namespace

DrawingFacts::DrawingFacts(const KvApDocument& document)
{
    const KvDbImpDatabase& database = document.database()->imp();
    for (const auto& object : database.objects) {
        // Erased objects stay in the database, so they must be skipped for an erasure to show up
        // as a missing line.
        if (object->isErased())
            continue;
        const KvDbObjectId id = object->objectId();
        const QString name = toQt(nameOf(id));
        const QString reference = referenceFacts(*object);
        objects << (reference.isEmpty() ? name + ' ' : reference) + otherFacts(id);

        const auto* xref = stateOf<XrefState>(id);
        // The drawing's own references are persistent and not nested. Data extractions are kept
        // out of the titles but still go into the references.
        if (!reference.isEmpty() && object->imp().persistent && !(xref && xref->nested)) {
            if (const auto* link = stateOf<LinkState>(id); !link || !link->extraction)
                titles << name;
            references << reference;
        }
        const KvDbObjectId owner = object->imp().owner;
        // Only entities placed directly in model or layout space are listed, not those inside
        // another block.
        if (const auto* entity = stateOf<EntityState>(id);
            entity && (owner == database.modelSpace || owner == database.layoutSpace))
            tags << toQt(entity->tag);
    }
    // Makes the comparison independent of the order of objects in the database; the other lists
    // keep that order.
    references.sort();
}

QString differences(const QStringList& expected, const QStringList& actual)
{
    if (expected == actual)
        return {};
    QString text;
    // Each match uses up one line, so repeated lines count: expected a, a, b against actual a, b,
    // c gives "- a" and "+ c".
    QStringList surplus = actual;
    for (const QString& wanted : expected)
        if (!surplus.removeOne(wanted))
            text += "\n  - " + wanted;
    for (const QString& extra : std::as_const(surplus))
        text += "\n  + " + extra;
    return text.isEmpty() ? "\n  the order differs" : text;
}
