/*
 * Runs work inside a modeless operation. The operation object lives until the work returns or
 * throws, so its scope covers the whole change.
 */
#include "operations/PaletteOperation.h"

#include "hostdb/ModelessOperation.h"
#include "hostdb/TextId.h"

void runPaletteOperation(const PaletteWork& work)
{
    if (KvApDocument* document = kvapCurrentDocument())
        runPaletteOperation(*document, work);
}

// Calls may nest, as when SetUnderLaySavedPath() relinks.
void runPaletteOperation(KvApDocument& document, const PaletteWork& work)
{
    const Pelvo::ModelessOperation operation(document, Pelvo::kExternalReferencesName, paletteOperationLocalName(),
                                             /*keepUndo=*/true);
    work(document);
}

std::wstring paletteOperationLocalName()
{
    return LoadText(TextId::kExternalReferences);
}
