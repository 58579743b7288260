// Remembers, for each document, which changed drawing references the person has reloaded or compared, so that their
// rows stop asking for attention. The manager owns the only one.
#pragma once

#include "palette/reactors/AttachedEditorReactor.h"

#include <map>
#include <unordered_set>

class KvDwgXrefEditorReactor : public AttachedEditorReactor {
public:
    // In the current document.
    bool xrefIsHandledComparable(const KvDbObjectId& id) const;
    void addHandledComparable(const KvDbObjectId& id);

    // A later document may get the same address.
    void forgetDocument(const KvApDocument* document) { mMap.erase(document); }

    void xrefSubcommandReloadItem(KvDbDatabase* database, int activity, KvDbObjectId blockId) override;
    void commandEnded(const wchar_t* name) override;

private:
    std::map<const KvApDocument*, std::unordered_set<KvDbObjectId>> mMap;
};
