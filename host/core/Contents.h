// Adding to a drawing, each as an undoable change. The callers see to it that a name is free.
#pragma once

#include "core/Objects.h"

namespace korvel {

// Images and the three kinds of underlay.
struct DefinitionKind {
    EntityKind entityKind;
    const char* fileKey; // Of its entities in a drawing file, and an underlay's "kind" there.
    const wchar_t* dictionaryKey;
    const KvRxClass* (*definitionClass)();
    std::unique_ptr<KvDbObject> (*newDefinition)();
    std::unique_ptr<KvDbObject> (*newEntity)();
};

template <class T>
std::unique_ptr<KvDbObject> newObject()
{
    return std::make_unique<T>();
}

inline constexpr DefinitionKind kDefinitionKinds[] = {
    {EntityKind::kImage, "image", L"KORV_IMAGE_DICT", KvDbRasterImageDef::desc, newObject<KvDbRasterImageDef>,
     newObject<KvDbRasterImage>},
    {EntityKind::kPdf, "pdf", L"KORV_PDFDEFINITIONS", KvDbPdfDefinition::desc, newObject<KvDbPdfDefinition>,
     newObject<KvDbPdfReference>},
    {EntityKind::kDwf, "dwf", L"KORV_DWFDEFINITIONS", KvDbDwfDefinition::desc, newObject<KvDbDwfDefinition>,
     newObject<KvDbUnderlayReference>},
    {EntityKind::kDgn, "dgn", L"KORV_DGNDEFINITIONS", KvDbDgnDefinition::desc, newObject<KvDbDgnDefinition>,
     newObject<KvDbUnderlayReference>},
};
inline constexpr const DefinitionKind& kImageKind = kDefinitionKinds[0];

// Null for lines, inserts and tables.
const DefinitionKind* definitionKindOf(EntityKind kind);
// Null when the drawing has none, unless it is to be made.
KvDbObjectId dictionaryOf(const KvDbDatabase& database, const DefinitionKind& kind);
KvDbObjectId ensureDictionary(KvDbDatabase& database, const DefinitionKind& kind);
// The images, then the underlays.
KvDbObjectIdArray definitionsOf(const KvDbDatabase& database);

// The name itself when it is free; otherwise it with the first number that makes it so.
KvString unusedName(KvDbObjectId container, const KvString& name);
// Made when the drawing lacks it.
KvDbObjectId layerNamed(KvDbDatabase& database, const KvString& name);

// An ordinary block, or a reference that is not loaded yet.
KvDbObjectId addBlock(KvDbDatabase& database, ObjectState state);
// It is not loaded yet: see loadDefinition.
KvDbObjectId addDefinition(KvDbDatabase& database, const DefinitionKind& kind, ObjectState state);
KvDbObjectId addDataLink(KvDbDatabase& database, ObjectState state);
// On layer "0" unless it names another. `links` are those of a table's rows.
KvDbObjectId addEntity(KvDbObjectId block, EntityState entity, const KvDbObjectIdArray& links = {});

} // namespace korvel
