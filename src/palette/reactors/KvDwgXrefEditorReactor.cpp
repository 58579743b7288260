#include "palette/reactors/KvDwgXrefEditorReactor.h"

#include "hostdb/Guarded.h"

#include <korvel/Documents.h>
#include <korvel/Xrefs.h>

bool KvDwgXrefEditorReactor::xrefIsHandledComparable(const KvDbObjectId& id) const
{
    const auto handled = mMap.find(kvapCurrentDocument());
    return handled != mMap.end() && handled->second.contains(id);
}

void KvDwgXrefEditorReactor::addHandledComparable(const KvDbObjectId& id)
{
    mMap[kvapCurrentDocument()].insert(id);
}

void KvDwgXrefEditorReactor::xrefSubcommandReloadItem(KvDbDatabase*, int /*activity*/, KvDbObjectId blockId)
{
    Util::Guarded([&] { addHandledComparable(blockId); });
}

void KvDwgXrefEditorReactor::commandEnded(const wchar_t* name)
{
    if (!isCommand(name, L"XCOMPARE"))
        return;
    Util::Guarded([&] {
        KvDbObjectIdArray compared;
        KvDbObjectIdArray copies;
        if (kvdbComparedXref(compared, copies, nullptr))
            for (const KvDbObjectId& id : compared)
                addHandledComparable(id);
    });
}
