// What we keep for each open drawing: a few flags and its request cache. It is made on first use and lives until the
// host has destroyed the document.
#pragma once

#include "hostdb/DataManager.h"
#include "hostdb/RequestCache.h"

template <class Data>
class DocDataBaseT {
public:
    virtual ~DocDataBaseT() = default;

    static kvap::DataManager<Data>& GetDocVars()
    {
        static kvap::DataManager<Data> manager;
        return manager;
    }
    static Data& Of(const KvApDocument& document) { return GetDocVars().docData(&document); }
};

namespace ovik_service {

class CDocData : public DocDataBaseT<CDocData> {
public:
    enum UndoSetup : int { kCustomObjErased = 1, kRefreshRequired = 2, kToggleRefreshRequired = 4 };

    std::int64_t DrawingCheckSum() const { return m_drawingCheckSum; }
    RequestCache& GetRequestCache() { return m_requestCache; }

    bool IsXrefUnlockInProgress() const { return m_xrefUnlockInProgress; }
    void SetXrefUnlockInProgress(bool inProgress) { m_xrefUnlockInProgress = inProgress; }
    bool IsInRefEdit() const { return m_inRefEdit; }
    void SetInRefEdit(bool editing) { m_inRefEdit = editing; }

    int GetUndoSetupMask() const { return m_undoSetupMask; }
    void SetUndoSetupMask(int mask) { m_undoSetupMask = mask; }
    bool IsUndoSetupCustomObjErased() const { return m_undoSetupMask & kCustomObjErased; }
    bool IsUndoSetupRefreshRequired() const { return m_undoSetupMask & (kRefreshRequired | kToggleRefreshRequired); }
    bool IsUndoSetupToggleRefreshRequired() const { return m_undoSetupMask & kToggleRefreshRequired; }
    void UndoSetupToggleRefresh() { m_undoSetupMask &= ~kToggleRefreshRequired; }

    // Adds an OvikTermXrefMap to the drawing, which neither saves it nor counts as modified.
    void setUpUndo();
    KvDbObjectId TermXrefMapId() const { return m_termXrefMapId; }
    bool IsTermXrefMapEmpty() const { return m_termXrefMapEmpty; }
    void SetTermXrefMapEmpty(bool empty) { m_termXrefMapEmpty = empty; }
    // Without a term map, these do nothing.
    void GetBeginItemInTermXrefMap(std::wstring& name, std::vector<std::wstring>& nestedNames) const;
    void EraseItemInTermXrefMap(const std::wstring& name);

private:
    std::int64_t m_drawingCheckSum = 0;
    bool m_xrefUnlockInProgress = false;
    bool m_termXrefMapEmpty = true;
    bool m_inRefEdit = false;
    int m_undoSetupMask = 0;
    RequestCache m_requestCache;
    KvDbObjectId m_termXrefMapId;
};

} // namespace ovik_service
