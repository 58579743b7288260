// Unloading and detaching underlay definitions, with reports on the command line.
#pragma once

#include <korvel/ObjectId.h>
#include <korvel/StdString.h>

namespace Command {

// For the working database's definitions of one class; the reports call them by `typeText`.
class UnderlayCmd_CrossOs {
public:
    static void subCmdUnload(const KvDbObjectIdArray& ids, const CStdStr<wchar_t>& typeText,
                             const KvRxClass* definitionClass);
    // Definitions that are shown on a locked layer stay. It does nothing unless `proceed`.
    static void subCmdDetach(const KvDbObjectIdArray& ids, const CStdStr<wchar_t>& typeText,
                             const KvRxClass* definitionClass, bool proceed);
};

// All of these but the DWF unload refuse while a reference is edited in place.

class UnderlayDwf_CrossOs {
public:
    static void subCmdUnload(const KvDbObjectIdArray& ids);
    static void subCmdDetach(const KvDbObjectIdArray& ids);
};

class UnderlayDgn_CrossOs {
public:
    static void subCmdUnload(const KvDbObjectIdArray& ids);
    static void subCmdDetach(const KvDbObjectIdArray& ids);
};

class UnderlayPdf_CrossOs {
public:
    static void subCmdUnload(const KvDbObjectIdArray& ids);
    static void subCmdDetach(const KvDbObjectIdArray& ids);
};

} // namespace Command
