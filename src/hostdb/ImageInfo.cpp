/*
 * Takes a snapshot of a raster image definition and later writes the edited parts back to the
 * drawing. First update fills the fields; the setters then change them in memory and, if asked,
 * mark the change as pending. Finally processChanges applies what is marked. Between the two only
 * the definition's id is kept, so the definition is opened again for writing.
 */
#include "hostdb/ImageInfo.h"

#include "hostdb/Dictionary.h"
#include "hostdb/RasterImage.h"

namespace FvxUtil {

namespace {

void closeDefinition(KvDbRasterImageDef* definition)
{
    definition->subClose();
    definition->close();
}

// The images go first: one that stays needs its definition.
bool detach(KvDbRasterImageDef& definition)
{
    bool allErased = true;
    for (const KvDbObjectId& userId : definition.persistentReactors()) {
        // The class is read from the id, so reactors that are not images are never opened for
        // writing.
        const KvRxClass* userClass = userId.objectClass();
        if (!userClass || !userClass->isDerivedFrom(KvDbRasterImage::desc()))
            continue;
        const KvDbObjectPointer<KvDbRasterImage> image(userId, KvDb::kWrite);
        // The &= does not stop at a failure: the remaining images are still erased, but the
        // definition then stays.
        allErased &= image && image->erase() == Korv::kOk;
    }
    return allErased && definition.erase() == Korv::kOk;
}

} // namespace

void ImageInfo::clear()
{
    ImageInfo empty;
    empty.m_previousName = std::move(m_previousName);
    *this = std::move(empty);
}

bool ImageInfo::update(const KvDbRasterImageDef* definition, const wchar_t* name, long xrefIndex, bool reset)
{
    // Stays false on the early return, when the other fields still hold their earlier values.
    m_valid = false;
    if (!definition || !definition->sourceFileName())
        return false;

    setName(Util::MakeWideString(name), /*mark=*/false);
    m_xrefIndex = xrefIndex;
    if (reset)
        m_changeFields = 0;

    m_id = definition->objectId();
    m_savedPath = definition->sourceFileName();
    m_activePath = RasterImageDef::ActiveFileName(definition);
    m_fileType = Util::MakeWideString(definition->fileType());
    m_entityCount = definition->entityCount(&m_locked);
    m_size = definition->size();
    m_organization = definition->organization();
    m_colorDepth = definition->colorDepth();
    m_baseUnits = definition->resolutionUnits();

    // Pixels times size per pixel times the unit factor: 1000 pixels at 0.1 with a factor of 0.1
    // give 10. Without units the factor is 1, giving 100.
    const KvVector2d perPixel = definition->resolutionPerPixel();
    const double factor = m_baseUnits == KvDbRasterImageDef::kNoUnits
                              ? 1.0
                              : UktUtils::convertUnits(KvDbRasterImageDef::kMillimetres, m_baseUnits);
    m_baseUnitSize = {m_size[0] * perPixel[0] * factor, m_size[1] * perPixel[1] * factor};

    Status onDisk = kNotFound;
    if (readFileStatus())
        onDisk = m_fileType.empty() ? kBadFile : kUnloaded;
    // The size follows the file on disk, not the final status: a loaded image whose file is gone
    // is kLoaded with size 0.
    m_fileSize = onDisk == kUnloaded ? m_fileStatus.size : 0;
    m_status = definition->isLoaded() ? kLoaded : onDisk;
    m_valid = true;
    return true;
}

void ImageInfo::setName(const std::wstring& name, bool mark)
{
    // The copy is made before either member changes, so the argument may refer to m_name itself.
    m_previousName = std::exchange(m_name, std::wstring(name));
    markIf(mark, kNameChange);
}

void ImageInfo::setSavedPath(const std::wstring& path, bool mark)
{
    m_savedPath = path;
    markIf(mark, kSavedPathChange);
}

void ImageInfo::setActivePath(const std::wstring& path, bool mark)
{
    m_activePath = path;
    markIf(mark, kActivePathChange);
}

void ImageInfo::setStatus(int status, bool mark)
{
    wantStatus(status, mark, kStatusChange);
}

bool ImageInfo::processChanges() const
{
    bool succeeded = !isPending(kNameChange) || applyName();
    // A rename goes through the dictionary alone, so the definition is not opened for it.
    if (!isPending(~kNameChange))
        return succeeded;

    KvDbRasterImageDef* opened = nullptr;
    if (UktUtils::openRasterDef(opened, m_id, KvDb::kWrite) != Korv::kOk)
        return false;
    const std::unique_ptr<KvDbRasterImageDef, decltype(&closeDefinition)> definition(opened, closeDefinition);

    // Detaching makes pending path changes pointless, so they are skipped. It is tried even after
    // a failed rename, which still makes the result false.
    if (m_status == kDetached)
        return detach(*definition) && succeeded;
    if (isPending(kSavedPathChange | kActivePathChange))
        succeeded &= applyPaths(*definition);
    if (isPending(kStatusChange))
        succeeded &= applyStatus(*definition);
    return succeeded;
}

bool ImageInfo::applyName() const
{
    return Dictionary::Rename(ImageDictionary::GetOrCreate(m_id.database()), m_previousName, m_name);
}

bool ImageInfo::applyPaths(KvDbRasterImageDef& definition) const
{
    // Noted before the unload, so that only an image that was loaded is loaded again, now from the
    // new paths. Each step runs even if an earlier one failed.
    const bool wasLoaded = definition.isLoaded();
    bool succeeded = !wasLoaded || RasterImage::Unload(&definition) == Korv::kOk;
    if (isPending(kSavedPathChange))
        succeeded &= definition.setSourceFileName(m_savedPath) == Korv::kOk;
    if (isPending(kActivePathChange))
        succeeded &= definition.setActiveFileName(m_activePath) == Korv::kOk;
    if (wasLoaded)
        succeeded &= definition.load() == Korv::kOk;
    return succeeded;
}

bool ImageInfo::applyStatus(KvDbRasterImageDef& definition) const
{
    bool succeeded = true;
    // kLoaded unloads first as well, so an image that is already loaded gets read anew. Any other
    // status changes nothing here and counts as success.
    if (m_status == kUnloaded || m_status == kLoaded)
        succeeded &= RasterImage::Unload(&definition) == Korv::kOk;
    if (m_status == kLoaded)
        succeeded &= definition.load() == Korv::kOk;
    return succeeded;
}

} // namespace FvxUtil
