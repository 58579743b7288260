#include "core/Definitions.h"

#include "core/Commands.h"
#include "core/Contents.h"
#include "core/Overrides.h"
#include "core/PathAccess.h"
#include "core/References.h"
#include "core/images/Check.h"
#include "core/images/Pictures.h"

#include <cmath>

using namespace korvel;

namespace {

constexpr double kMillimetresPerInch = 25.4;
constexpr double kMillimetresPerCentimetre = 10;

struct ImageFormat {
    const wchar_t* description;
    const wchar_t* extensions;
};

constexpr ImageFormat kImageFormats[] = {
    {L"PNG image", L"png"}, {L"JPEG image", L"jpg,jpeg"}, {L"TIFF image", L"tif,tiff"},
    {L"BMP image", L"bmp"}, {L"GIF image", L"gif"},       {L"TGA image", L"tga"},
};

// Image types that the palette names and no installed reader reads: such a file is not damaged, only unread.
constexpr ImageFormat kUnreadImageFormats[] = {
    {L"FLIC animations", L"FLC,FLI"},
    {L"ECW images", L"ECW"},
    {L"MrSID images", L"SID"},
    {L"IG4 images", L"IG4"},
    {L"RLC images", L"RLC"},
    {L"BIL rasters", L"BIL"},
    {L"DOQ rasters", L"DOQ,NWS,NES,SES,SWS"},
    {L"DEM rasters", L"DEM"},
    {L"DTED rasters", L"DT0,DT1,DT2"},
    {L"ADF rasters", L"ADF"},
    {L"ASCII grids", L"ASC"},
    {L"FAST rasters", L"FST"},
    {L"NITF images", L"NTF"},
};

// Why an image that is no image that the libraries read is not loaded.
KvString unreadImageReason(const KvString& path)
{
    for (const ImageFormat& format : kUnreadImageFormats)
        if (hasExtensionIn(path, format.extensions))
            return L"no installed image reader reads " + KvString(format.description);
    return explain(Korv::kBadDrawing);
}

const DefinitionState& dataOf(const KvDbObject* definition)
{
    return *stateOf<DefinitionState>(definition);
}

// For what is only learnt from the disk, and is no change to the drawing.
DefinitionState& findingsOf(const KvDbObject& definition)
{
    return std::get<DefinitionState>(definition.imp().state.data);
}

// What a checker read of the file's header, none when it is no image or could not be read.
Korv::ErrorStatus takeHeader(DefinitionState& image, std::optional<StoredImage> facts)
{
    if (!facts || facts->pixels[0] <= 0 || facts->pixels[1] <= 0)
        return Korv::kBadDrawing;
    image.fileType = facts->fileType;
    image.image = std::move(*facts);
    return Korv::kOk;
}

// Reads only the file's header: a refresh may come here, and it must not wait for the pixels.
Korv::ErrorStatus inspectImage(DefinitionState& image)
{
    // A checker may have read it for the load that follows; where it could not, the load's verdict says why.
    const std::optional<images::LearntHeader> learnt = images::takeHeaderLearntAhead(image.activePath);
    if (learnt && learnt->isImage && !learnt->header)
        return Korv::kOk;
    return takeHeader(image, learnt ? learnt->header
                                    : images::learnHeader(image.activePath, image.stamp, &image.headerUnread));
}

// The page that the item names, from 0; negative when it names none.
int pageIndex(const DefinitionState& pdf)
{
    return pdf.item.empty() ? 0 : std::max(toQt(pdf.item).toInt(), 0) - 1;
}

// Why a file that was found cannot be loaded, for the command line.
struct Problem {
    Korv::ErrorStatus status = Korv::kOk;
    KvString reason{};
};

// The page is read in a checker, which a PDF that swells or hangs the PDF library takes with it.
Problem pdfProblem(const DefinitionState& pdf)
{
    const images::PdfFacts facts = images::learnPdf(pdf.activePath, pageIndex(pdf));
    switch (facts.opening) {
    case images::PdfOpening::kOpens:
        if (pageIndex(pdf) >= 0 && pageIndex(pdf) < facts.pages)
            return {};
        return {Korv::kInvalidInput, L"the file has no such page"};
    case images::PdfOpening::kNeedsPassword:
        return {Korv::kBadDrawing, L"the file needs a password"};
    case images::PdfOpening::kDamaged:
        break;
    case images::PdfOpening::kNotRead:
        return {Korv::kBadDrawing, facts.reason};
    }
    return {Korv::kBadDrawing, explain(Korv::kBadDrawing)};
}

// Finds the file, unless it is still where it was, and learns its type if it may be read; an image's facts too, unless
// its caller learns them elsewhere.
Korv::ErrorStatus locate(const KvDbObject& definition, DefinitionState& data, bool readsHeader = true)
{
    DefinitionState fresh{.path = data.path, .item = data.item, .unloaded = data.unloaded, .zombie = data.zombie};
    // Each look at the file costs a call to the file system, and a drawing may hold thousands: it is looked at once.
    if (fresh.stamp = data.activePath.empty() ? std::nullopt : stampOf(data.activePath); fresh.stamp) {
        fresh.activePath = data.activePath;
    } else if (std::optional<FoundFile> found = findStampedFile(data.path, definition.database()->imp().folder)) {
        fresh.activePath = std::move(found->path);
        fresh.stamp = found->stamp;
    }
    data = std::move(fresh);

    const Korv::ErrorStatus status = checkReadable(data.activePath, data.stamp);
    if (status != Korv::kFileMissing && status != Korv::kFileBlocked) {
        const KvString extension = inCapitals(extensionOf(data.activePath));
        data.fileType = extension.empty() ? L"?" : extension;
    }
    return status == Korv::kOk && readsHeader && KvDbRasterImageDef::cast(&definition) ? inspectImage(data) : status;
}

// Finds the file of what is not loaded, and leaves an image's header to be read when its facts are first asked: the
// tree asks of every row only whether the file has a type, the details ask the facts of the one selected, and a drawing
// may hold thousands of images that are not loaded.
Korv::ErrorStatus find(const KvDbObject& definition, DefinitionState& data)
{
    const Korv::ErrorStatus status = locate(definition, data, false);
    data.headerAwaited = status == Korv::kOk && KvDbRasterImageDef::cast(&definition);
    return status;
}

// The facts of the image's header, read now if they were left until asked. The file is looked at anew, since it may
// have changed since it was found.
const StoredImage& headerOf(const KvDbObject& image)
{
    DefinitionState& findings = findingsOf(image);
    if (std::exchange(findings.headerAwaited, false))
        takeHeader(findings, images::learnHeader(findings.activePath, &findings.headerUnread));
    return findings.image;
}

images::CheckJob checkJobOf(const KvString& path, const StoredImage& header)
{
    return {.path = path, .header = header, .pictureSide = images::loadPictureSide(1)};
}

// Only a load decodes an image's pixels, and it keeps only a picture of them.
Problem problemInFile(const KvDbObject& definition, const DefinitionState& data, Korv::ErrorStatus located)
{
    if (located == Korv::kBadDrawing && KvDbRasterImageDef::cast(&definition))
        return {located, data.headerUnread.empty() ? unreadImageReason(data.activePath) : data.headerUnread};
    if (located == Korv::kBadDrawing)
        return {located, explain(located)};
    // One that is not granted has a status of its own, which says why.
    if (located == Korv::kFileForbidden)
        return {located, L"the file's permissions do not let the host read it"};
    if (located != Korv::kOk)
        return {located};
    if (KvDbPdfDefinition::cast(&definition))
        return pdfProblem(data);
    if (KvDbRasterImageDef::cast(&definition)) {
        images::Verdict verdict = images::checkImage(checkJobOf(data.activePath, data.image));
        if (verdict.outcome != images::Outcome::kDecodes)
            return {Korv::kBadDrawing, std::move(verdict.reason)};
        // The canvas and the preview draw from the same pass, and decode nothing more while the file is unchanged.
        images::keepChecked(data.activePath, std::move(verdict));
    }
    return {};
}

Korv::ErrorStatus tryToLoad(const KvDbObject& definition, DefinitionState& data)
{
    const Korv::ErrorStatus planned = plannedFailure(Call::kLoad);
    const Problem problem = problemInFile(definition, data, locate(definition, data));
    if (!problem.reason.empty())
        say(inQuotes(nameOf(definition.objectId())) + L" is not loaded: " + problem.reason + L".");
    const Korv::ErrorStatus status = problem.status;
    data.unloaded = false;
    data.loaded = status == Korv::kOk && planned == Korv::kOk;
    return planned ? planned : status;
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

// Every file is found first, and the checkers read the images' headers and check their pixels side by side; then each
// definition is loaded in turn, with its file's header and verdict. An unloaded image's header waits until asked.
void loadDefinitions(KvDbDatabase& database)
{
    const KvDbObjectIdArray definitions = definitionsOf(database);
    const int pictureSide = images::loadPictureSide(definitions.size());
    std::vector<std::pair<KvDbObject*, std::unique_ptr<Change>>> toLoad;
    for (const KvDbObjectId id : definitions) {
        KvDbObject& definition = *findObject(id);
        if (dataOf(&definition).unloaded) {
            find(definition, findingsOf(definition));
            continue;
        }
        auto change = std::make_unique<Change>(definition);
        DefinitionState& data = change->data<DefinitionState>();
        if (KvDbRasterImageDef::cast(&definition) && locate(definition, data, false) == Korv::kOk)
            images::checkFileAhead(data.activePath, pictureSide);
        toLoad.emplace_back(&definition, std::move(change));
    }
    for (auto& [definition, change] : toLoad)
        tryToLoad(*definition, change->data<DefinitionState>());
}

void sayNoPicture(const KvString& path, int page, const KvString& reason)
{
    const KvDbDatabase* database = curDwg();
    if (!database)
        return;
    for (const KvDbObjectId id : definitionsOf(*database)) {
        const KvDbObject* definition = findObject(id);
        const bool isPdf = definition && KvDbPdfDefinition::cast(definition);
        if (!definition || !(isPdf || KvDbRasterImageDef::cast(definition)))
            continue;
        const DefinitionState& data = dataOf(definition);
        if (data.loaded && data.activePath == path && (isPdf ? pageIndex(data) == page : page < 0)) {
            say(inQuotes(nameOf(id)) + L" has no picture: " + reason + L".");
            return;
        }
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
        find(*this, findingsOf(*this));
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

// Until the header is read, the type that the file's name gives: the tree asks of every row whether there is one.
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
    return headerOf(*this).pixels;
}

KvDbRasterImageDef::Organization KvDbRasterImageDef::organization() const
{
    return headerOf(*this).organization;
}

int KvDbRasterImageDef::colorDepth() const
{
    return headerOf(*this).depth;
}

KvDbRasterImageDef::Units KvDbRasterImageDef::resolutionUnits() const
{
    const std::optional<StoredResolution>& resolution = headerOf(*this).resolution;
    return resolution ? resolution->units : kNoUnits;
}

KvVector2d KvDbRasterImageDef::resolutionPerPixel() const
{
    const std::optional<StoredResolution>& resolution = headerOf(*this).resolution;
    if (!resolution) {
        const double perPixel = size()[0] > 0 ? 1 / size()[0] : 0;
        return {perPixel, perPixel};
    }
    const double millimetres = resolution->units == kInches ? kMillimetresPerInch : kMillimetresPerCentimetre;
    return {millimetres / resolution->perUnit[0], millimetres / resolution->perUnit[1]};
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
        return units == KvDbRasterImageDef::kCentimetres ? kMillimetresPerCentimetre : 1.0;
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

void kvedImageCheckAhead(const KvArray<KvString>& paths)
{
    const int pictureSide = images::loadPictureSide(paths.size());
    for (const KvString& path : paths) {
        const KvString full = path.empty() ? path : fullPath(path, currentFolder());
        if (!full.empty() && checkReadable(full) == Korv::kOk)
            images::checkFileAhead(full, pictureSide);
    }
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

// Drawn in a checker, and kept as the canvas's pages are.
KvBitmap KvDbUnderlayItem::getThumbnail() const
{
    constexpr QSizeF kThumbnailSize(500, 360);

    const DefinitionState& data = dataOf(&m_definition);
    if (!KvDbPdfDefinition::cast(&m_definition) || checkReadable(data.activePath) != Korv::kOk || pageIndex(data) < 0)
        return {};
    const images::PdfFacts facts = images::learnPdf(data.activePath, pageIndex(data));
    if (facts.opening != images::PdfOpening::kOpens || facts.pageSize.isEmpty())
        return {};
    const QSize size = facts.pageSize.scaled(kThumbnailSize, Qt::KeepAspectRatio).toSize();
    if (size.isEmpty())
        return {};
    // The page fills a square of its longer side.
    const QImage paper = images::pageAt(data.activePath, pageIndex(data), std::max(size.width(), size.height()))
                             .convertToFormat(QImage::Format_ARGB32);
    if (paper.isNull())
        return {};
    const auto* pixels = reinterpret_cast<const std::uint32_t*>(paper.constBits());
    return {paper.width(), paper.height(), {pixels, pixels + static_cast<qsizetype>(paper.width()) * paper.height()}};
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
