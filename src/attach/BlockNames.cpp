/*
 * Derives block names from paths through the host's symbol services, and numbers names until the
 * block table has no such entry.
 */
#include "attach/BlockNames.h"

#include "operations/LocalStrings.h"

#include <korvel/Blocks.h>
#include <korvel/Database.h>

Korv::ErrorStatus kvedXrefCreateBlockname(const wchar_t* path, wchar_t*& name)
{
    const KvDbSymbolUtilities& symbols = *ServicesHook::services();
    wchar_t* hostText = symbols.blockNameFromPath(path);
    if (hostText)
        symbols.adjustToSymbolName(hostText, /*keepCase*/ true);
    // The host's buffer is copied and freed before the name is checked, so a bad name does not
    // leave it behind.
    const CStdStr<wchar_t> derived(hostText);
    kvutDelBuffer(hostText);

    const Korv::ErrorStatus copied = kvutNewString(derived.c_str(), name);
    return symbols.validateSymbolName(derived, /*allowVerticalBar*/ false) == Korv::kOk ? copied : Korv::kBadSymbolName;
}

void xrefGenUniqueBlockname(CStdStr<wchar_t>& name, const KvDbDatabase* database, unsigned& counter,
                            const wchar_t* prefix)
{
    constexpr unsigned kLastNumberLookedUp = 32766;

    if ((!name.empty() && counter == 0 && !prefix) || !database)
        return;
    const KvDbObjectPointer<KvDbBlockTable> blocks(database->blockTableId(), KvDb::kRead);
    if (!blocks)
        return;

    const CStdStr<wchar_t> pattern = ResourceString(L"IDS_XATTACH_CPP_2");
    // With prefix "A" and counter 1 the first try is "A2". Number 32767 is taken without a look in
    // the table, which ends the search.
    do {
        ++counter;
        if (prefix)
            name.Format(L"%s%u", prefix, counter);
        else
            name.Format(pattern, counter);
    } while (counter <= kLastNumberLookedUp && blocks->has(name));
}
