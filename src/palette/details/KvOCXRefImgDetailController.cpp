#include "palette/details/KvOCXRefImgDetailController.h"

#include "hostdb/Guarded.h"
#include "hostdb/RasterImage.h"
#include "model/FileData.h"
#include "operations/FileChoosers.h"
#include "operations/ImageOperations.h"
#include "operations/PaletteOperation.h"
#include "operations/ReferenceQueries.h"
#include "palette/details/DetailTexts.h"
#include "palette/details/KvOCXRefDetailContainerController.h"

#include "ui_XRefImgDetail.h"

#include <korvel/Files.h>
#include <korvel/ui/Workspace.h>

namespace {

using Definition = FvxUtil::ObjectPointer<KvDbRasterImageDef>;

} // namespace

QWidget* KvOCXRefImgDetailController::loadView()
{
    return viewWith<Ui::XRefImgDetail>();
}

void KvOCXRefImgDetailController::updateDetails()
{
    m_facts.clear();
    Util::Guarded([this] { readFacts(); });
    KvOCXRefDetailController::updateDetails();
}

void KvOCXRefImgDetailController::readFacts()
{
    const Definition definition(objectId(), KvDb::kRead);
    if (!definition)
        return;
    FvxUtil::ImageInfo snapshot;
    snapshot.update(definition.object(), fileData()->FileNameWithoutExtension().c_str(), /*xrefIndex=*/0,
                    /*reset=*/true);
    if (!m_facts.apply(snapshot))
        m_facts.clear();
}

QString KvOCXRefImgDetailController::type() const
{
    return fileData() ? imageFormatText(wcharToNSString(fileData()->FileName())) : QString();
}

QString KvOCXRefImgDetailController::savedPath() const
{
    const Definition definition(objectId(), KvDb::kRead);
    return definition ? wcharToNSString(FvxUtil::RasterImageDef::SourceFileName(definition)) : QString();
}

QPixmap KvOCXRefImgDetailController::preview() const
{
    // An image that is not loaded shows no picture, as an underlay that is not loaded shows no page.
    const Definition definition(objectId(), KvDb::kRead);
    if (!definition || !definition->isLoaded())
        return {};
    // The host spells the path out, so that the file we read is the very one that it lets us read.
    CVnUiPathname file;
    if (!fileData() || file.Parse(fileData()->FullFileName(), /*allowWildcards=*/true) != 0)
        return {};
    const QString path = wcharToNSString(file.GetFullPath());
    return KvFileManager::previewOfFileAtPath(path, PreviewWell::kPictureSize);
}

bool KvOCXRefImgDetailController::isEditable() const
{
    return isEditableDbObject(objectId());
}

bool KvOCXRefImgDetailController::isNameEditable() const
{
    return KvOCXRefDetailController::isNameEditable() && isEditable();
}

void KvOCXRefImgDetailController::rename(const std::wstring& oldName, const std::wstring& newName)
{
    if (!isEditable())
        return;
    runPaletteOperation([&, id = objectId()](KvApDocument&) {
        if (!FvxUtil::ImageDictionary::SetName(oldName, newName))
            return;
        setDisplayName(newName);
        // The picture is read again under its new name, unless the person unloaded it: then it stays so.
        if (const Definition definition(id, KvDb::kWrite);
            definition && !FvxUtil::RasterImage::IsUnloaded(*definition.object()))
            FvxUtil::RasterImage::Reload(definition.object());
        // The dictionary holds the new name even when the picture could not be read again, and the tree must say so.
        container().refreshBriefView();
    });
}

bool KvOCXRefImgDetailController::performSetSavedPath(const QString& foundPath, const QString& pathToSave)
{
    return SetRasterImageSavedPath(objectId(), pathToSave, foundPath);
}

QString KvOCXRefImgDetailController::selectFileFromDialog()
{
    return SelectSingleImageFileFromDialog(savedPath(), {});
}
