/*
 * Serves underlays through their definition object and the dictionary that lists it by name. The
 * record's file type decides both the type text and the dictionary key, so a record of another
 * kind has neither. A rename goes to the dictionary first, and the record follows only if that
 * succeeded.
 */
#include "palette/details/KvOCXRefOtherFileDetailController.h"

#include "hostdb/Underlay.h"
#include "hostdb/UnderlayKinds.h"
#include "model/FileData.h"
#include "operations/PaletteOperation.h"
#include "palette/details/DetailTexts.h"
#include "palette/details/KvOCXRefDetailContainerController.h"

#include "ui_XRefOtherFileDetail.h"

#include <korvel/Underlays.h>
#include <korvel/ui/Conversions.h>

namespace {

// Nothing for what is no underlay.
std::optional<TextId> underlayTypeText(const Attachment::FileData* record)
{
    // A null record is treated as kOtherFile, which falls to the default and gives nothing.
    switch (record ? record->FileType() : Attachment::FileType::kOtherFile) {
    case Attachment::FileType::kDwf:
        return TextId::kDwf;
    case Attachment::FileType::kDgn:
        return TextId::kDgn;
    case Attachment::FileType::kPdf:
        return TextId::kPdf;
    default:
        return std::nullopt;
    }
}

} // namespace

QWidget* KvOCXRefOtherFileDetailController::loadView()
{
    return viewWith<Ui::XRefOtherFileDetail>();
}

QString KvOCXRefOtherFileDetailController::type() const
{
    const std::optional<TextId> text = underlayTypeText(fileData());
    return text ? numberedText(*text) : QString();
}

QString KvOCXRefOtherFileDetailController::savedPath() const
{
    const KvDbObjectPointer<KvDbUnderlayDefinition> definition(objectId(), KvDb::kRead);
    const wchar_t* path = definition ? definition->getSourceFileName() : nullptr;
    return path ? wcharToNSString(path) : QString();
}

std::wstring KvOCXRefOtherFileDetailController::getDictionaryKey() const
{
    // The type text doubles as a guard: a value means that there is a record and that it is one of
    // the three underlay kinds.
    return underlayTypeText(fileData()) ? FvxUtil::UnderlayKindOf(fileData()->FileType()).dictionaryKey : L"";
}

void KvOCXRefOtherFileDetailController::rename(const std::wstring& oldName, const std::wstring& newName)
{
    runPaletteOperation([&](KvApDocument&) {
        const KvDbDatabase* database = objectId().database();
        if (database && FvxUtil::UnderlayDictionary::SetName(*database, getDictionaryKey(), oldName, newName))
            setDisplayName(newName);
        // The tree is refreshed even when the dictionary refused the name, and only after the
        // record's last use.
        container().refreshBriefView();
    });
}
