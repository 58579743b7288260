/*
 * Adds and removes one command in whatever group the caller names, and holds the handler that
 * hides the palette.
 */
#include "plugin/XrefClose.h"

#include "hostdb/CommandUtil.h"
#include "hostdb/Guarded.h"
#include "hostdb/TextId.h"
#include "palette/XrefPalette.h"

#include <korvel/Documents.h>

namespace Command {
namespace {
constexpr wchar_t kGlobalName[] = L"EXTERNALREFERENCESCLOSE";
}

void XrefClose::add(const std::wstring& group)
{
    CommandUtil::add(group, kGlobalName, GetResourceInstance(), TextId::kClosePaletteCommand, entry,
                     /*dashHandler=*/nullptr, /*flags=*/0);
}

void XrefClose::remove(const std::wstring& group)
{
    CommandUtil::remove(group, kGlobalName);
}

void XrefClose::entry()
{
    Util::Guarded([] {
        const KvApDocument* document = kvapCurrentDocument();
        // Without a current document there is no in-place edit to protect, so the palette is
        // hidden then too.
        if (!document || !CommandUtil::InRefEditState(*document, kGlobalName))
            HideXrefManager();
    });
}

} // namespace Command
