#include "core/Definitions.h"

#include "core/Commands.h"
#include "core/Contents.h"
#include "core/Overrides.h"
#include "core/PathAccess.h"
#include "core/References.h"

#include <QImageReader>
#include <QPainter>
#include <QPdfDocument>

#include <cmath>

using namespace korvel;

namespace {

constexpr double kMillimetresPerInch = 25.4;
constexpr double kMillimetresPerMetre = 1000;

struct ImageFormat {
    const wchar_t* description;
    const wchar_t* extensions;
};

constexpr ImageFormat kImageFormats[] = {
    {L"PNG image", L"png"}, {L"JPEG image", L"jpg,jpeg"}, {L"TIFF image", L"tif,tiff"},
    {L"BMP image", L"bmp"}, {L"GIF image", L"gif"},       {L"TGA image", L"tga"},
};

const DefinitionState& dataOf(const KvDbObject* definition)
{
    return *stateOf<DefinitionState>(definition);
}

// For what is only learnt from the disk, and is no change to the drawing.
DefinitionState& findingsOf(const KvDbObject& definition)
{
    return std::get<DefinitionState>(definition.imp().state.data);
}

void describePixels(QImage::Format format, DefinitionState& image)
{
    constexpr int kOpaqueColourDepth = 24;
    const QPixelFormat pixel = QImage::toPixelFormat(format);
    image.depth = format == QImage::Format_RGB32 ? kOpaqueColourDepth : pixel.bitsPerPixel();
    if (format == QImage::Format_Invalid)
        image.organization = KvDbRasterImageDef::kUnknownOrganization;
    else if (image.depth == 1)
        image.organization = KvDbRasterImageDef::kBitonal;
    else if (pixel.colorModel() == QPixelFormat::Indexed)
        image.organization = KvDbRasterImageDef::kPalette;
    else if (pixel.colorModel() == QPixelFormat::Grayscale)
        image.organization = KvDbRasterImageDef::kGreyscale;
    else
        image.organization = KvDbRasterImageDef::kTrueColour;
}

// Reads only the file's header.
Korv::ErrorStatus inspectImage(DefinitionState& image)
{
    QImageReader reader(toQt(image.activePath));
    const QSize size = reader.size();
    if (size.isEmpty())
        return Korv::kBadDrawing;
    image.fileType = QString::fromLatin1(reader.format()).toUpper().toStdWString();
    image.pixels = {static_cast<double>(size.width()), static_cast<double>(size.height())};
    describePixels(reader.imageFormat(), image);
    return Korv::kOk;
}

// The page that the item names, from 0; negative when it names none.
int pageIndex(const DefinitionState& pdf)
{
    return pdf.item.empty() ? 0 : std::max(toQt(pdf.item).toInt(), 0) - 1;
}

bool loadPdf(QPdfDocument& document, const DefinitionState& pdf)
{
    return document.load(toQt(pdf.activePath)) == QPdfDocument::Error::None;
}

Korv::ErrorStatus inspectPdf(const DefinitionState& pdf)
{
    QPdfDocument document;
    if (!loadPdf(document, pdf))
        return Korv::kBadDrawing;
    return pageIndex(pdf) >= 0 && pageIndex(pdf) < document.pageCount() ? Korv::kOk : Korv::kInvalidInput;
}

// Finds the file, unless it is still where it was, and learns its type if it may be read.
Korv::ErrorStatus locate(const KvDbObject& definition, DefinitionState& data)
{
    DefinitionState fresh{.path = data.path, .item = data.item, .unloaded = data.unloaded, .zombie = data.zombie};
    fresh.activePath = data.activePath.empty() || !stampOf(data.activePath)
                           ? findFile(data.path, definition.database()->imp().folder)
                           : data.activePath;
    data = std::move(fresh);

    const Korv::ErrorStatus status = checkReadable(data.activePath);
    if (status != Korv::kFileMissing && status != Korv::kFileBlocked) {
        const KvString extension = inCapitals(extensionOf(data.activePath));
        data.fileType = extension.empty() ? L"?" : extension;
    }
    return status == Korv::kOk && KvDbRasterImageDef::cast(&definition) ? inspectImage(data) : status;
}

Korv::ErrorStatus tryToLoad(const KvDbObject& definition, DefinitionState& data)
{
    const Korv::ErrorStatus planned = plannedFailure(Call::kLoad);
    Korv::ErrorStatus status = locate(definition, data);
    if (status == Korv::kOk && KvDbPdfDefinition::cast(&definition))
        status = inspectPdf(data);
    if (status == Korv::kBadDrawing || status == Korv::kInvalidInput)
        say(inQuotes(nameOf(definition.objectId())) + L" is not loaded: " +
            (status == Korv::kBadDrawing ? explain(status) : L"the file has no such page") + L".");
    data.unloaded = false;
    data.loaded = status == Korv::kOk && planned == Korv::kOk;
    return planned ? planned : status;
}

// Qt tells a resolution only by decoding the image, so that waits until somebody asks, and is not done for a huge one.
KvVector2d dotsPerMetre(const KvDbObject& definition)
{
    constexpr double kMostPixelsDecoded = 16e6;
    constexpr int kUntouched = 1;

    DefinitionState& data = findingsOf(definition);
    if (data.dotsPerMetre)
        return *data.dotsPerMetre;
    data.dotsPerMetre = KvVector2d{0, 0};
    const double pixelCount = data.pixels[0] * data.pixels[1];
    if (pixelCount == 0 || pixelCount > kMostPixelsDecoded || checkReadable(data.activePath) != Korv::kOk)
        return *data.dotsPerMetre;

    // A new image would get the screen's resolution, which hides that the file has none.
    QImageReader reader(toQt(data.activePath));
    if (reader.size() != QSizeF(data.pixels[0], data.pixels[1]).toSize())
        return *data.dotsPerMetre;
    QImage image(reader.size(), reader.imageFormat());
    image.setDotsPerMeterX(kUntouched);
    image.setDotsPerMeterY(kUntouched);
    if (!image.isNull() && reader.read(&image) && image.dotsPerMeterX() > kUntouched &&
        image.dotsPerMeterY() > kUntouched)
        data.dotsPerMetre = KvVector2d{1.0 * image.dotsPerMeterX(), 1.0 * image.dotsPerMeterY()};
    return *data.dotsPerMetre;
}

// Files store dots per metre, rounded; this finds the whole number of dots per inch that was meant, if any.
std::optional<double> wholeDotsPerInch(double perMetre)
{
    const double perInch = perMetre * kMillimetresPerInch / kMillimetresPerMetre;
    const double roundingError = kMillimetresPerInch / kMillimetresPerMetre;
    if (perInch < 1 || std::abs(perInch - std::round(perInch)) > roundingError)
        return std::nullopt;
    return std::round(perInch);
}

Korv::ErrorStatus setSource(KvDbObject& definition, const KvString& path)
{
    if (path.empty())
        return Korv::kInvalidInput;
    return edit<DefinitionState>(definition, [&](DefinitionState& data) {
        data.path = path;
        data.activePath.clear();
    });
}

Korv::ErrorStatus setActive(KvDbObject& definition, const KvString& path)
{
    if (path.empty())
        return Korv::kInvalidInput;
    return edit<DefinitionState>(definition, [&](DefinitionState& data) {
        data.activePath = fullPath(path, definition.database()->imp().folder);
    });
}

Korv::ErrorStatus loadOpen(KvDbObject& definition)
{
    const Korv::ErrorStatus status = checkWritable(definition);
    return status ? status : loadDefinition(definition);
}

void markUnloaded(DefinitionState& data)
{
    data.unloaded = true;
    data.loaded = false;
}

// Answers the first error.
template <class Action>
Korv::ErrorStatus forImagesNamed(const KvArray<KvString>& names, const Action& action)
{
    const KvDbDatabase* database = curDwg();
    Korv::ErrorStatus result = database ? checkLocked(*database) : Korv::kNoDatabase;
    if (result != Korv::kOk)
        return result;
    for (const KvString& name : names) {
        const KvDbObjectId id = findMember(dictionaryOf(*database, kImageKind), name);
        if (id.isNull())
            say(L"There is no image " + inQuotes(name) + L".");
        const Korv::ErrorStatus status = id.isNull() ? Korv::kNoSuchName : action(id);
        result = result ? result : status;
    }
    return result;
}

} // namespace

namespace korvel {

Korv::ErrorStatus loadDefinition(KvDbObject& definition)
{
    return tryToLoad(definition, Change(definition).data<DefinitionState>());
}

void loadDefinitions(KvDbDatabase& database)
{
    for (const KvDbObjectId id : definitionsOf(database)) {
        KvDbObject& definition = *findObject(id);
        if (dataOf(&definition).unloaded)
            locate(definition, findingsOf(definition));
        else
            loadDefinition(definition);
    }
}

} // namespace korvel

KvDbObjectId KvDbRasterImageDef::imageDictionary(const KvDbDatabase* database)
{
    return database ? dictionaryOf(*database, kImageKind) : KvDbObjectId();
}

Korv::ErrorStatus KvDbRasterImageDef::createImageDictionary(KvDbDatabase* database, KvDbObjectId& id)
{
    const Korv::ErrorStatus status = database ? checkLocked(*database) : Korv::kNullPointer;
    if (status == Korv::kOk)
        id = ensureDictionary(*database, kImageKind);
    return status;
}

const wchar_t* KvDbRasterImageDef::sourceFileName() const
{
    return dataOf(this).path.c_str();
}

Korv::ErrorStatus KvDbRasterImageDef::setSourceFileName(const KvString& path)
{
    return setSource(*this, path);
}

const wchar_t* KvDbRasterImageDef::activeFileName() const
{
    return dataOf(this).activePath.c_str();
}

Korv::ErrorStatus KvDbRasterImageDef::setActiveFileName(const KvString& path)
{
    return setActive(*this, path);
}

const wchar_t* KvDbRasterImageDef::searchForActivePath()
{
    if (checkWritable(*this) != Korv::kOk)
        return nullptr;
    if (!isLoaded())
        locate(*this, findingsOf(*this));
    return dataOf(this).activePath.empty() ? nullptr : activeFileName();
}

bool KvDbRasterImageDef::isLoaded() const
{
    return dataOf(this).loaded;
}

Korv::ErrorStatus KvDbRasterImageDef::load()
{
    return loadOpen(*this);
}

Korv::ErrorStatus KvDbRasterImageDef::unload(bool)
{
    return edit<DefinitionState>(*this, markUnloaded);
}

const wchar_t* KvDbRasterImageDef::fileType() const
{
    return dataOf(this).fileType.c_str();
}

int KvDbRasterImageDef::entityCount(bool* locked) const
{
    const KvDbObjectIdArray users = liveUsers(objectId());
    if (locked)
        *locked = std::ranges::any_of(users, isOnLockedLayer);
    return static_cast<int>(users.size());
}

KvVector2d KvDbRasterImageDef::size() const
{
    return dataOf(this).pixels;
}

KvDbRasterImageDef::Organization KvDbRasterImageDef::organization() const
{
    return dataOf(this).organization;
}

int KvDbRasterImageDef::colorDepth() const
{
    return dataOf(this).depth;
}

KvDbRasterImageDef::Units KvDbRasterImageDef::resolutionUnits() const
{
    const double perMetre = dotsPerMetre(*this)[0];
    if (perMetre == 0)
        return kNoUnits;
    return wholeDotsPerInch(perMetre) ? kInches : kCentimetres;
}

KvVector2d KvDbRasterImageDef::resolutionPerPixel() const
{
    const auto perPixel = [&](double perMetre) {
        if (perMetre == 0)
            return size()[0] > 0 ? 1 / size()[0] : 0;
        const std::optional<double> perInch = wholeDotsPerInch(perMetre);
        return perInch ? kMillimetresPerInch / *perInch : kMillimetresPerMetre / perMetre;
    };
    const KvVector2d perMetre = dotsPerMetre(*this);
    return {perPixel(perMetre[0]), perPixel(perMetre[1])};
}

KvDbObjectId KvDbRasterImage::imageDefId() const
{
    return stateOf<EntityState>(this)->target;
}

double UktUtils::convertUnits(int from, int to)
{
    const auto millimetres = [](int units) {
        if (units == KvDbRasterImageDef::kInches)
            return kMillimetresPerInch;
        return units == KvDbRasterImageDef::kCentimetres ? 10.0 : 1.0;
    };
    return millimetres(from) / millimetres(to);
}

Korv::ErrorStatus UktUtils::openRasterDef(KvDbRasterImageDef*& definition, KvDbObjectId id, KvDb::OpenMode mode)
{
    return kvdbOpenObject(definition, id, mode);
}

Korv::ErrorStatus kvedImageUnload(const KvArray<KvString>& names)
{
    return forImagesNamed(names, [](KvDbObjectId id) {
        markUnloaded(Change(id).data<DefinitionState>());
        return Korv::kOk;
    });
}

Korv::ErrorStatus kvedImageDetach(const KvArray<KvString>& names)
{
    return forImagesNamed(names, eraseWithUsers);
}

KvString VnHostImageAppServices::fileExtensions(int) const
{
    KvString list;
    for (const ImageFormat& format : kImageFormats)
        list += (list.empty() ? L"" : L";") + KvString(format.extensions);
    std::ranges::replace(list, L',', L';');
    return list;
}

KvString VnHostImageAppServices::filterText(int) const
{
    KvString text;
    for (const ImageFormat& format : kImageFormats)
        text += (text.empty() ? L"" : L";") + KvString(format.description) + L':' + format.extensions;
    return text;
}

const VnHostImageAppServices* getVnHostImageAppServices()
{
    return offered<VnHostImageAppServices>(Service::kImageServices);
}

KvString KvDbUnderlayDefinition::dictionaryKey(const KvRxClass* definitionClass)
{
    for (const DefinitionKind& kind : kDefinitionKinds)
        if (&kind != &kImageKind && kind.definitionClass() == definitionClass)
            return kind.dictionaryKey;
    return {};
}

const wchar_t* KvDbUnderlayDefinition::getSourceFileName() const
{
    return dataOf(this).path.c_str();
}

Korv::ErrorStatus KvDbUnderlayDefinition::setSourceFileName(const KvString& path)
{
    return setSource(*this, path);
}

Korv::ErrorStatus KvDbUnderlayDefinition::getActiveFileName(KvString& path) const
{
    if (dataOf(this).activePath.empty())
        return Korv::kFileMissing;
    path = dataOf(this).activePath;
    return Korv::kOk;
}

const wchar_t* KvDbUnderlayDefinition::getItemName() const
{
    return dataOf(this).item.empty() ? L"1" : dataOf(this).item.c_str();
}

bool KvDbUnderlayDefinition::isLoaded() const
{
    return dataOf(this).loaded;
}

Korv::ErrorStatus KvDbUnderlayDefinition::load(const wchar_t*)
{
    return loadOpen(*this);
}

void KvDbUnderlayDefinition::unload()
{
    edit<DefinitionState>(*this, markUnloaded);
}

const KvDbUnderlayItem* KvDbUnderlayDefinition::getUnderlayItem() const
{
    return isLoaded() ? &m_item : nullptr;
}

Korv::ErrorStatus KvDbUnderlayDefinition::setUnderlayItem(const KvString& sourceFileName,
                                                          const KvString& activeFileName, const KvDbUnderlayItem* item)
{
    const Korv::ErrorStatus status = item ? setSource(*this, sourceFileName) : Korv::kNullPointer;
    return status ? status : setActive(*this, activeFileName);
}

bool KvDbDwfDefinition::isDWFx() const
{
    return foldCase(extensionOf(dataOf(this).path)) == L"dwfx";
}

KvBitmap KvDbUnderlayItem::getThumbnail() const
{
    constexpr QSizeF kThumbnailSize(500, 360);

    const DefinitionState& data = dataOf(&m_definition);
    QPdfDocument document;
    if (!KvDbPdfDefinition::cast(&m_definition) || checkReadable(data.activePath) != Korv::kOk ||
        !loadPdf(document, data) || pageIndex(data) >= document.pageCount())
        return {};
    const QSize size = document.pagePointSize(pageIndex(data)).scaled(kThumbnailSize, Qt::KeepAspectRatio).toSize();
    if (size.isEmpty())
        return {};

    QImage paper(size, QImage::Format_ARGB32);
    paper.fill(Qt::white);
    QPainter(&paper).drawImage(0, 0, document.render(pageIndex(data), size));
    const auto* pixels = reinterpret_cast<const std::uint32_t*>(paper.constBits());
    return {size.width(), size.height(), {pixels, pixels + static_cast<qsizetype>(size.width()) * size.height()}};
}

KvDbObjectId KvDbUnderlayReference::definitionId() const
{
    return stateOf<EntityState>(this)->target;
}

Korv::ErrorStatus Vendrosk::Korvel::Core::Xrefs::Utils::getUnderlayEntities(const KvDbUnderlayDefinition* definition,
                                                                            KvDbObjectIdArray& entities)
{
    if (!definition)
        return Korv::kNullPointer;
    entities = liveUsers(definition->objectId());
    return Korv::kOk;
}
