// DWF, DGN and PDF underlays: their definitions and the entities that show them.
#pragma once

#include <korvel/Blocks.h>

// Rows of 0xAARRGGBB pixels, top first.
struct KvBitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

// The sheet or page that a loaded definition shows. It belongs to the definition.
class KvDbUnderlayItem {
public:
    explicit KvDbUnderlayItem(const KvDbObject& definition) : m_definition(definition) {}

    // Empty for a file that the host cannot draw.
    KvBitmap getThumbnail() const;

private:
    const KvDbObject& m_definition;
};

class KvDbUnderlayDefinition : public KvDbObject {
    KV_RUNTIME_CLASS(KvDbUnderlayDefinition)

    // The named-objects dictionary's key for the definitions of a class; empty for any other class.
    static KvString dictionaryKey(const KvRxClass* definitionClass);

    const wchar_t* getSourceFileName() const;
    // Refuses the empty path. Forgets the active path.
    Korv::ErrorStatus setSourceFileName(const KvString& path);
    // Fails, leaving `path` alone, when the file was not found.
    Korv::ErrorStatus getActiveFileName(KvString& path) const;
    const wchar_t* getItemName() const;

    bool isLoaded() const;
    // Answers kInvalidInput when the file lacks the item.
    Korv::ErrorStatus load(const wchar_t* password = nullptr);
    void unload();

    // Null unless loaded.
    const KvDbUnderlayItem* getUnderlayItem() const;
    Korv::ErrorStatus setUnderlayItem(const KvString& sourceFileName, const KvString& activeFileName,
                                      const KvDbUnderlayItem* item);

private:
    KvDbUnderlayItem m_item{*this};
};

class KvDbDwfDefinition : public KvDbUnderlayDefinition {
    KV_RUNTIME_CLASS(KvDbDwfDefinition)

    bool isDWFx() const;
};

class KvDbDgnDefinition : public KvDbUnderlayDefinition {
    KV_RUNTIME_CLASS(KvDbDgnDefinition)
};

class KvDbPdfDefinition : public KvDbUnderlayDefinition {
    KV_RUNTIME_CLASS(KvDbPdfDefinition)
};

class KvDbUnderlayReference : public KvDbEntity {
    KV_RUNTIME_CLASS(KvDbUnderlayReference)

    KvDbObjectId definitionId() const;
};

class KvDbPdfReference : public KvDbUnderlayReference {
    KV_RUNTIME_CLASS(KvDbPdfReference)
};

namespace Vendrosk::Korvel::Core::Xrefs::Utils {
// Works on an erased definition too.
Korv::ErrorStatus getUnderlayEntities(const KvDbUnderlayDefinition* definition, KvDbObjectIdArray& entities);
} // namespace Vendrosk::Korvel::Core::Xrefs::Utils
