#include "core/Selection.h"

#include "core/Application.h"
#include "core/Commands.h"
#include "core/Document.h"
#include "core/Frontend.h"
#include "core/Lasting.h"

using namespace korvel;

namespace {

struct SelectionSets : std::map<KvSelectionSet, KvDbObjectIdArray> {
    std::uint64_t lastNumber = 0;
};

SelectionSets& sets()
{
    return lasting<SelectionSets>();
}

KvSelectionSet newSet(KvDbObjectIdArray entities)
{
    return sets().emplace(KvSelectionSet{++sets().lastNumber}, std::move(entities)).first->first;
}

KvDbObjectIdArray* entitiesOf(KvSelectionSet set)
{
    const auto found = sets().find(set);
    return found == sets().end() ? nullptr : &found->second;
}

bool isEntity(KvDbObjectId id)
{
    return stateOf<EntityState>(id) && !id.isErased();
}

} // namespace

namespace korvel {

const KvDbObjectIdArray& pickedEntities(const KvApDocument& document)
{
    return document.imp().picked;
}

void pickEntities(KvApDocument& document, KvDbObjectIdArray entities)
{
    document.imp().picked = std::move(entities);
    if (&document != currentDocument())
        return;
    editorReactors().tell([](KvEditorReactor& reactor) { reactor.pickfirstModified(); });
    frontend().displayChanged();
}

void dropErasedFromSelection(KvApDocument& document)
{
    std::erase_if(document.imp().highlights, [](const auto& entry) { return !isEntity(entry.first); });
    KvDbObjectIdArray picked = document.imp().picked;
    if (std::erase_if(picked, std::not_fn(isEntity)) > 0)
        pickEntities(document, std::move(picked));
}

void setRolloverEntity(KvApDocument& document, KvDbObjectId entity)
{
    document.imp().rollover = entity;
}

std::vector<KvDbObjectIdArray> highlightedPaths(const KvApDocument& document)
{
    std::vector<KvDbObjectIdArray> paths;
    for (const auto& [entity, throughIt] : document.imp().highlights)
        paths.insert(paths.end(), throughIt.begin(), throughIt.end());
    return paths;
}

int freeSelectionSets()
{
    return static_cast<int>(std::erase_if(sets(), [](const auto&) { return true; }));
}

} // namespace korvel

Korv::ErrorStatus KvDbEntity::highlight(const KvDbFullSubentPath& path, bool) const
{
    const KvApDocument* document = documentOf(*database());
    if (!document || (!path.objectIds.empty() && path.objectIds.front() != objectId()))
        return Korv::kInvalidInput;
    document->imp().highlights[objectId()].insert(path.objectIds.empty() ? KvDbObjectIdArray{objectId()}
                                                                         : path.objectIds);
    return Korv::kOk;
}

Korv::ErrorStatus KvDbEntity::unhighlight(const KvDbFullSubentPath& path, bool) const
{
    const KvApDocument* document = documentOf(*database());
    if (!document)
        return Korv::kInvalidInput;
    if (path.objectIds.empty())
        document->imp().highlights.erase(objectId());
    else
        document->imp().highlights[objectId()].erase(path.objectIds);
    return Korv::kOk;
}

bool kvedIsHighlightedForRollover(const KvDbFullSubentPath& path)
{
    const KvApDocument* document = currentDocument();
    return document && !path.objectIds.empty() && path.objectIds.front() == document->imp().rollover;
}

int kvedSSGetFirst(KvSelectionSet& picked)
{
    const KvApDocument* document = currentDocument();
    if (!document)
        return Korv::kResultError;
    picked = newSet(document->imp().picked);
    return Korv::kResultNormal;
}

int kvedSSSetFirst(const KvSelectionSet* picked, const KvSelectionSet*)
{
    KvApDocument* document = currentDocument();
    if (!document || (picked && !entitiesOf(*picked)))
        return Korv::kResultError;
    KvDbObjectIdArray entities = picked ? *entitiesOf(*picked) : KvDbObjectIdArray();
    if (entities != document->imp().picked)
        pickEntities(*document, std::move(entities));
    return Korv::kResultNormal;
}

int kvedSSAdd(KvEntityName entity, const KvSelectionSet* existing, KvSelectionSet& result)
{
    KvDbObjectId id;
    if (kvdbGetObjectId(id, entity) != Korv::kOk || (existing && !entitiesOf(*existing)))
        return Korv::kResultError;
    result = existing ? *existing : newSet({});
    entitiesOf(result)->push_back(id);
    return Korv::kResultNormal;
}

int kvedSSLength(KvSelectionSet set, int& length)
{
    const KvDbObjectIdArray* entities = entitiesOf(set);
    length = entities ? static_cast<int>(entities->size()) : 0;
    return entities ? Korv::kResultNormal : Korv::kResultError;
}

int kvedSSName(KvSelectionSet set, int index, KvEntityName& entity)
{
    const KvDbObjectIdArray* entities = entitiesOf(set);
    const bool found = entities && index >= 0 && index < std::ssize(*entities) &&
                       kvdbGetEntityName(entity, (*entities)[index]) == Korv::kOk;
    return found ? Korv::kResultNormal : Korv::kResultError;
}

int kvedSSFree(KvSelectionSet set)
{
    return sets().erase(set) > 0 ? Korv::kResultNormal : Korv::kResultError;
}

Korv::ErrorStatus kvdbGetObjectId(KvDbObjectId& id, KvEntityName entity)
{
    id = KvDbObjectId(static_cast<std::uint64_t>(entity));
    return isEntity(id) ? Korv::kOk : Korv::kUnknownId;
}

Korv::ErrorStatus kvdbGetEntityName(KvEntityName& entity, KvDbObjectId id)
{
    entity = KvEntityName{id.value()};
    return isEntity(id) ? Korv::kOk : Korv::kUnknownId;
}
