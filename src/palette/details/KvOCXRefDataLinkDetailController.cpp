/*
 * Reads and writes a data link's name and path through the host's data link functions, always for
 * the row that objectId() stands for at that moment. The shared panel code calls rename() and
 * performSetSavedPath() when an edit is to be carried out.
 */
#include "palette/details/KvOCXRefDataLinkDetailController.h"

#include "hostdb/DataLink.h"
#include "operations/DataLinkOperations.h"
#include "operations/FileChoosers.h"
#include "palette/details/DetailTexts.h"
#include "palette/details/KvOCXRefDetailContainerController.h"

#include "ui_XRefDataLinkDetail.h"

#include <korvel/ui/Conversions.h>

QWidget* KvOCXRefDataLinkDetailController::loadView()
{
    return viewWith<Ui::XRefDataLinkDetail>();
}

QString KvOCXRefDataLinkDetailController::type() const
{
    return fileData() ? numberedText(TextId::kTypeDataLink) : QString();
}

QString KvOCXRefDataLinkDetailController::savedPath() const
{
    std::wstring path;
    return FvxUtil::DataLink::GetSavedFilePath(objectId(), path) == Korv::kOk ? wcharToNSString(path) : QString();
}

void KvOCXRefDataLinkDetailController::rename(const std::wstring& /*oldName*/, const std::wstring& newName)
{
    // The row's record takes the new name only once the link has it; the tree is rebuilt either
    // way.
    if (SetDatatLinkName(objectId(), wcharToNSString(newName)) == Korv::kOk)
        setDisplayName(newName);
    container().refreshBriefView();
}

bool KvOCXRefDataLinkDetailController::performSetSavedPath(const QString& foundPath, const QString& pathToSave)
{
    // The path to store goes first here, the reverse of this method's own order.
    return SetDatatLinkFilePath(objectId(), pathToSave, foundPath);
}

QString KvOCXRefDataLinkDetailController::selectFileFromDialog()
{
    return SelectSingleExcelFileFromDialog(savedPath(), {});
}
