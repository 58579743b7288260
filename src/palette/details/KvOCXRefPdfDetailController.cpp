/*
 * Adds to the underlay panel what a PDF has besides: a page thumbnail, a file chooser and a way to
 * store a new path.
 */
#include "palette/details/KvOCXRefPdfDetailController.h"

#include "operations/FileChoosers.h"
#include "operations/PdfOperations.h"

#include "ui_XRefPdfDetail.h"

#include <korvel/Underlays.h>
#include <korvel/ui/Conversions.h>

QWidget* KvOCXRefPdfDetailController::loadView()
{
    return viewWith<Ui::XRefPdfDetail>();
}

QPixmap KvOCXRefPdfDetailController::preview() const
{
    const KvDbObjectPointer<KvDbUnderlayDefinition> definition(objectId(), KvDb::kRead);
    // A definition may have no underlay item at hand; the preview is then null, as it is without a
    // definition.
    const KvDbUnderlayItem* page = definition ? definition->getUnderlayItem() : nullptr;
    return page ? Bitmap2NSImage(page->getThumbnail()) : QPixmap();
}

bool KvOCXRefPdfDetailController::performSetSavedPath(const QString& foundPath, const QString& pathToSave)
{
    return SetUnderLaySavedPath(objectId(), pathToSave, foundPath);
}

QString KvOCXRefPdfDetailController::selectFileFromDialog()
{
    return SelectSinglePdfFileFromDialog(savedPath(), {});
}
