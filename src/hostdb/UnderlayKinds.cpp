/*
 * Keeps one table of the underlay kinds and searches it by file type or by definition class.
 */
#include "hostdb/UnderlayKinds.h"

#include <korvel/Underlays.h>

namespace FvxUtil {

namespace {

UnderlayKind describe(Attachment::FileType::Enum fileType, const KvRxClass* definitionClass)
{
    return {fileType, definitionClass, KvDbUnderlayDefinition::dictionaryKey(definitionClass)};
}

} // namespace

const std::array<UnderlayKind, 3>& UnderlayKinds()
{
    // Built once, at the first call, so references and pointers into it stay valid between calls.
    static const std::array kinds{
        describe(Attachment::FileType::kDwf, KvDbDwfDefinition::desc()),
        describe(Attachment::FileType::kDgn, KvDbDgnDefinition::desc()),
        describe(Attachment::FileType::kPdf, KvDbPdfDefinition::desc()),
    };
    return kinds;
}

const UnderlayKind& UnderlayKindOf(Attachment::FileType::Enum fileType)
{
    for (const UnderlayKind& kind : UnderlayKinds())
        if (kind.fileType == fileType)
            return kind;
    // The fallback is the last row, so PDF has to stay last.
    return UnderlayKinds().back();
}

const UnderlayKind* FindUnderlayKind(const KvRxClass* definitionClass)
{
    // A null class fails the test on every row and ends at the null answer.
    for (const UnderlayKind& kind : UnderlayKinds())
        if (definitionClass && definitionClass->isDerivedFrom(kind.definitionClass))
            return &kind;
    return nullptr;
}

} // namespace FvxUtil
