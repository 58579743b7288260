// A snapshot of one underlay definition, of the working database or of a drawing attached to it.
#pragma once

#include "hostdb/DefinitionInfo.h"

#include <korvel/Underlays.h>

namespace FvxUtil {

class UnderlayInfo : public DefinitionInfo {
public:
    enum Change : std::uint32_t { kNameChange = 1, kSavedPathChange = 2, kStatusChange = 4 };

    explicit UnderlayInfo(const KvRxClass* definitionClass);

    // Keeps only the class and the previous names.
    void clear();
    // `fullName` is "Survey", or "Site|Survey" in the drawing attached as Site. `reset` drops the pending changes.
    bool update(const KvDbUnderlayDefinition* definition, const wchar_t* fullName, const KvDbObjectId& xrefBlockId,
                bool reset);

    // Null for a definition of the working database.
    KvDbObjectId xrefBtrObjId() const { return m_xrefBlockId; }
    using DefinitionInfo::entityCount;
    static int entityCount(const KvDbUnderlayDefinition* definition);
    // True also when the host cannot list them.
    static bool AreEntitiesLocked(const KvDbUnderlayDefinition* definition);

    void setName(const std::wstring& fullName, bool mark);
    void setSavedPath(const std::wstring& path, bool mark);
    void setStatus(int status, bool mark);

    // Applies what is pending. A step that fails makes the answer false, but does not stop the others.
    bool processChanges();
    // Marks whatever shows the definition, so that the host draws it again.
    Korv::ErrorStatus regenEntities(const KvDbUnderlayDefinition* definition) const;

private:
    bool applyName() const;
    bool applySavedPath(KvDbUnderlayDefinition& definition) const;
    bool applyStatus(KvDbUnderlayDefinition& definition) const;

    const KvRxClass* m_definitionClass; // The host's.
    KvString m_dictionaryKey;
    std::wstring m_previousItemName;
    std::wstring m_itemName; // The name in the dictionary.
    KvDbObjectId m_xrefBlockId;
};

} // namespace FvxUtil
