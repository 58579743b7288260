// The block table, its records (spaces, ordinary blocks, drawing references) and the entities in them.
#pragma once

#include <korvel/Object.h>

namespace KvDb {
enum XrefStatus : int {
    kNotXref = 0,
    kResolved = 1,
    kUnloaded = 2,
    kUnreferenced = 3, // A nested reference all of whose parents are unloaded.
    kNotFound = 4,
    kUnresolved = 5,
};
} // namespace KvDb

class KvDbBlockTable : public KvDbObject {
    KV_RUNTIME_CLASS(KvDbBlockTable)

    Korv::ErrorStatus newIterator(std::unique_ptr<KvDbBlockTableIterator>& iterator) const;
    // Names are compared without regard to case.
    Korv::ErrorStatus getAt(const KvString& name, KvDbObjectId& id, bool includeErased = false) const;
    bool has(const KvString& name) const;
};

class KvDbBlockTableRecord : public KvDbObject {
    KV_RUNTIME_CLASS(KvDbBlockTableRecord)

    const KvString& name() const;
    Korv::ErrorStatus setName(const KvString& name);
    bool isLayout() const;
    int blockInsertUnits() const;

    // The entities; for a loaded drawing reference, those of the referenced drawing's model space.
    std::unique_ptr<KvDbIterator> newIterator() const;

    // The inserts of this block, those in attached drawings included. Unless `directOnly`, also the inserts of
    // the blocks that hold them.
    Korv::ErrorStatus getBlockReferenceIds(KvDbObjectIdArray& ids, bool directOnly, bool forceValidity) const;
    Korv::ErrorStatus getErasedBlockReferenceIds(KvDbObjectIdArray& ids) const;
    std::unique_ptr<KvDbIterator> newBlockReferenceIterator() const;

    // True for attachments and overlays alike.
    bool isFromExternalReference() const;
    bool isFromOverlayReference() const;
    Korv::ErrorStatus setIsFromOverlayReference(bool overlay);
    bool isUnloaded() const;
    Korv::ErrorStatus setIsUnloaded(bool unloaded);

    const KvString& pathName() const;
    // Refuses the empty path.
    Korv::ErrorStatus setPathName(const KvString& path);
    // Where a relative saved path starts, ending with a separator, while it is the one that an attached drawing gave
    // this nested reference. Otherwise empty: the path starts at the folder of the record's own drawing.
    const KvString& nestedPathFolder() const;

    KvDb::XrefStatus xrefStatus() const;
    // Why the file could not be read, where the status does not say it all; otherwise 0.
    Korv::ErrorStatus xrefReadSubstatus() const;
    Korv::ErrorStatus clearAccessDeniedMark();
    // With `includeUnresolved`, also the database that the host keeps of a reference unloaded since it was read.
    KvDbDatabase* xrefDatabase(bool includeUnresolved = false) const;
};

class KvDbLayerTableRecord : public KvDbObject {
    KV_RUNTIME_CLASS(KvDbLayerTableRecord)

    bool isLocked() const;
};

// A whole entity, reached through the inserts that hold it: outermost first.
struct KvDbFullSubentPath {
    KvDbObjectIdArray objectIds;
};

inline const KvDbFullSubentPath kNullSubent{};

class KvDbEntity : public KvDbObject {
    KV_RUNTIME_CLASS(KvDbEntity)

    KvDbObjectId layerId() const;
    // The path begins with this entity. Unhighlighting kNullSubent clears every path through it.
    Korv::ErrorStatus highlight(const KvDbFullSubentPath& path, bool inAllViews) const;
    Korv::ErrorStatus unhighlight(const KvDbFullSubentPath& path, bool inAllViews) const;
};

class KvDbBlockReference : public KvDbEntity {
    KV_RUNTIME_CLASS(KvDbBlockReference)

    // For a nested attachment, its record in the open drawing.
    KvDbObjectId blockTableRecord() const;
};
