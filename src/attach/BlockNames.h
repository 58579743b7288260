// The names under which drawing files are attached.
#pragma once

#include <korvel/StdString.h>

class KvDbDatabase;

// The name that the host derives from a path. `name` is set even when it is no valid name, which answers
// kBadSymbolName; the caller frees it with kvutDelBuffer.
Korv::ErrorStatus kvedXrefCreateBlockname(const wchar_t* path, wchar_t*& name);

// Counts on from `counter` to the first numbered name that the block table lacks: the prefix and the number, or
// without a prefix our own pattern. A name that is given stays when there is neither a prefix nor a count, and so
// does any name when there is no block table to look in.
void xrefGenUniqueBlockname(CStdStr<wchar_t>& name, const KvDbDatabase* database, unsigned& counter,
                            const wchar_t* prefix);

// Orders names and paths so that those differing only in case are one.
struct CollatesBefore {
    bool operator()(const CStdStr<wchar_t>& a, const CStdStr<wchar_t>& b) const { return a.CollateNoCase(b) < 0; }
};
