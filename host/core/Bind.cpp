// Binding: a referenced drawing's contents are copied into the open drawing, which then no longer needs its file.
#include "core/Commands.h"
#include "core/Contents.h"
#include "core/Document.h"
#include "core/References.h"

#include <korvel/Files.h>
#include <korvel/Xrefs.h>

namespace korvel {
namespace {

// Carries out one binding and is then discarded. m_copies maps ids of the source drawing to their
// counterparts in the host, so whatever an entity may point at must be entered there before the
// entity is copied.
class Binder {
public:
    Binder(KvDbObjectId reference, bool keepNames)
        : m_reference(reference),
          m_host(*reference.database()),
          m_source(stateOf<XrefState>(reference)->database),
          m_prefix(keepNames ? KvString() : nameOf(reference) + L" - ")
    {
    }

    void bind()
    {
        adoptAttachments();
        copyDefinitions();
        copyBlocks();
        // The reference turns into an ordinary block under the same id, so its inserts go on
        // pointing at it. This discards its XrefState and the share of the database held there;
        // m_source keeps the drawing alive for the copying that follows.
        Change(m_reference).state().data = BlockState{.units = m_source->insunits()};
        copyEntities(m_source->imp().modelSpace, m_reference);
        for (const KvDbObjectId insert : liveUsers(m_reference))
            const Change regenerated(insert);
    }

private:
    // Makes the object's relative path, which started at `folder`, lead to the same file from the open drawing.
    void rebase(KvDbObjectId id, KvString& path, const KvString& folder) const
    {
        if (path.empty() || isUrl(path) || !PathIsRelative(path.c_str()))
            return;
        // Full first, then relative to the host. From folder "C:\Jobs\Site", "..\Tree.dwg" becomes
        // "C:\Jobs\Tree.dwg" before the host's folder is considered.
        path = fullPath(path, folder);
        // The path is both input and output here, so a copy is passed as the input.
        if (documentOf(m_host)->imp().titled)
            AttachUtil::ConstructRelativePath(KvString(path), m_host.imp().folder, path);
        else
            kvedMarkForDelayXRefRelativePathResolve(id);
    }

    // What the bound drawing attached, the open drawing now attaches itself.
    void adoptAttachments()
    {
        for (const KvDbObjectId id : m_source->imp().attachments) {
            // These records already live in the host, so they map to themselves. One that is not
            // nested is the host's own attachment and keeps its path.
            m_copies[id] = id;
            if (!stateOf<XrefState>(id)->nested)
                continue;
            Change change(id);
            XrefState& xref = change.data<XrefState>();
            // A set pathFolder means that the path is relative to that folder and not to the
            // host's. It is cleared as the path is rebased, or the path would be resolved from the
            // wrong place.
            if (!xref.pathFolder.empty())
                rebase(id, xref.path, std::exchange(xref.pathFolder, {}));
            xref.nested = false;
        }
    }

    ObjectState copyOf(KvDbObjectId id, KvDbObjectId container) const
    {
        // Only name and data are taken over; a block's members are copied separately. With names
        // not kept, "Door" from the reference "Site" is tried as "Site - Door".
        return {.name = unusedName(container, m_prefix + nameOf(id)), .data = findObject(id)->imp().state.data};
    }

    template <class State>
    void keepCopy(KvDbObjectId original, KvDbObjectId copy)
    {
        m_copies[original] = copy;
        rebase(copy, Change(copy).data<State>().path, m_source->imp().folder);
    }

    void copyDefinitions()
    {
        for (const DefinitionKind& kind : kDefinitionKinds)
            for (const KvDbObjectId id : liveMembers(dictionaryOf(*m_source, kind)))
                keepCopy<DefinitionState>(id, addDefinition(m_host, kind, copyOf(id, dictionaryOf(m_host, kind))));
        for (const KvDbObjectId id : m_source->getDataLinkManager()->dataLinks())
            keepCopy<LinkState>(id, addDataLink(m_host, copyOf(id, m_host.imp().dataLinks)));
    }

    void copyBlocks()
    {
        KvDbObjectIdArray blocks = liveMembers(m_source->blockTableId());
        std::erase_if(blocks,
                      [](KvDbObjectId id) { return !stateOf<BlockState>(id) || stateOf<BlockState>(id)->layout; });
        // Every block gets its copy before any is filled. If A holds an insert of B and B comes
        // later in the table, B's copy must already be in m_copies when A's entities are copied.
        for (const KvDbObjectId id : blocks)
            m_copies[id] = addBlock(m_host, copyOf(id, m_host.blockTableId()));
        for (const KvDbObjectId id : blocks)
            copyEntities(id, m_copies[id]);
    }

    void copyEntities(KvDbObjectId from, KvDbObjectId to)
    {
        for (const KvDbObjectId id : liveMembers(from)) {
            EntityState entity = *stateOf<EntityState>(id);
            KvDbObjectIdArray links;
            // The links are looked up through the original target, so this has to come before the
            // target is replaced.
            if (const auto* cells = stateOf<CellsState>(entity.target))
                for (const KvDbObjectId link : cells->links)
                    links.push_back(m_copies[link]);

            // An id without a counterpart gives a null target. That drops an insert below, while
            // other kinds of entity are kept.
            entity.target = m_copies[targetOf(entity)];
            entity.layer = layerNamed(m_host, nameOf(entity.layer));
            // The insert of an overlay, or of a circular reference, showed nothing here.
            if (entity.kind != EntityKind::kInsert || !entity.target.isNull())
                findObject(addEntity(to, std::move(entity), links))->imp().source = findObject(id)->imp().source;
        }
    }

    KvDbObjectId m_reference;
    KvDbDatabase& m_host;
    std::shared_ptr<KvDbDatabase> m_source;
    KvString m_prefix;
    std::unordered_map<KvDbObjectId, KvDbObjectId> m_copies;
};

} // namespace

Korv::ErrorStatus bindReference(KvDbObjectId reference, bool keepNames)
{
    // Must come first: the Binder's constructor and bind use the reference's state and database
    // without checking them.
    if (!loadedDatabase(reference)) {
        say(inQuotes(nameOf(reference)) + L" cannot be bound: it is not loaded.");
        return Korv::kNotApplicable;
    }
    if (!isFreeToRemove(reference, L"bound"))
        return Korv::kStillInUse;
    Binder(reference, keepNames).bind();
    return Korv::kOk;
}

} // namespace korvel
