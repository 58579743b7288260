// What tells DWF, DGN and PDF underlays apart. The table lives until the module is unloaded.
#pragma once

#include "model/FileType.h"

#include <korvel/Runtime.h>

#include <array>

namespace FvxUtil {

struct UnderlayKind {
    Attachment::FileType::Enum fileType;
    const KvRxClass* definitionClass;
    KvString dictionaryKey;
};

// DWF, DGN, PDF: the order in which a drawing's underlays are listed.
const std::array<UnderlayKind, 3>& UnderlayKinds();
// Every type but DWF and DGN gives PDF.
const UnderlayKind& UnderlayKindOf(Attachment::FileType::Enum fileType);
// Null for a class that is, and derives from, none of the three.
const UnderlayKind* FindUnderlayKind(const KvRxClass* definitionClass);

} // namespace FvxUtil
