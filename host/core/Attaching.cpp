/*
 * Turns chosen files into references, images or underlays of an open drawing, and places an entity
 * for each. defaultAttachment proposes the settings, examine tests the file and fills in what
 * depends on its contents, and attach then changes the drawing. The order matters, because attach
 * relies on the unit factor and placement that examine wrote into the same NewAttachment. While
 * attaching, a name is settled first; then a definition is either made under it or reused, and the
 * entity is added to the current space.
 */
#include "core/Attaching.h"

#include "core/Commands.h"
#include "core/Definitions.h"
#include "core/Document.h"
#include "core/PathAccess.h"
#include "core/References.h"

#include <korvel/Attach.h>
#include <korvel/Files.h>
#include <korvel/Units.h>
#include <korvel/Xrefs.h>

#include <unordered_set>

namespace korvel {
namespace {

using FoldedNames = std::unordered_set<KvString>;

bool isValidName(const KvString& name)
{
    return ServicesHook::services()->validateSymbolName(name, false) == Korv::kOk;
}

bool isSameFile(const KvString& a, const KvString& b)
{
    // A file that yields no stamp matches nothing, not even itself, so a reference whose file
    // cannot be found never passes as standing for the chosen one.
    const std::optional<FileStamp> first = stampOf(a);
    const std::optional<FileStamp> second = stampOf(b);
    return first && second && first->isSameFile(*second);
}

bool isNamed(const KvDbDatabase& host)
{
    return documentOf(host)->imp().titled;
}

KvString examineDrawing(NewAttachment& attachment)
{
    const KvDbDatabase& host = *attachment.host;
    if (isNamed(host) && isSameFile(attachment.file, host.imp().fileName))
        return L"a drawing cannot reference itself";
    KvDbDatabase drawing;
    if (const Korv::ErrorStatus status = drawing.readDwgFile(attachment.file, KvDbDatabase::kShareAll, false, nullptr))
        return explain(status);

    // Geographic placement overrides what was asked for: position, rotation and unit factor come
    // from the two drawings, and the scale goes back to 1 so that only the unit factor sizes the
    // insert.
    if (attachment.geolocated) {
        attachment.scale = {1, 1, 1};
        if (kvdbGetGeoDataTransform(&host, &drawing, attachment.at, attachment.rotation, attachment.unitFactor))
            return L"it cannot be located without geographic data in both drawings";
    } else if (attachment.unitFactor == 1 && !drawing.annotativeDwg()) {
        // A factor other than 1 is kept, whether it was set by the caller or by an earlier
        // examine, so examining twice does not convert twice.
        kvdbGetUnitsConversion(drawing.insunits(), host.insunits(), attachment.unitFactor);
    }
    return std::ranges::count(attachment.scale, 0.0) > 0 ? L"its scale cannot be zero" : L"";
}

KvString examineDefinition(const NewAttachment& attachment)
{
    // The definition is loaded in a throwaway database, so a file that fails leaves no trace in
    // the host drawing.
    KvDbDatabase trial;
    const KvDbObjectId definition = addDefinition(
        trial, *attachment.kind, {.name = attachment.name, .data = DefinitionState{.path = attachment.file}});
    const Korv::ErrorStatus status = loadDefinition(*findObject(definition));
    return status ? explain(status) : KvString();
}

KvDbObjectId containerFor(const NewAttachment& attachment)
{
    return attachment.kind ? ensureDictionary(*attachment.host, *attachment.kind) : attachment.host->blockTableId();
}

bool standsFor(KvDbObjectId id, const KvString& file)
{
    // A definition made by define carries no item, so one that shows some other item of the same
    // file is not a match and the new one gets a name of its own.
    if (const auto* definition = stateOf<DefinitionState>(id))
        return (definition->item.empty() || definition->item == L"1") &&
               isSameFile(findFile(definition->path, id.database()->imp().folder), file);
    return stateOf<XrefState>(id) && isSameFile(locateReference(id), file);
}

// The first of the name and its numbered forms that is free, or stands for the file already.
KvString usableName(const NewAttachment& attachment, const FoldedNames& askedFor)
{
    constexpr std::size_t kLongestStem = 245; // Leaves room for the number.

    const KvDbObjectId container = containerFor(attachment);
    KvString name = attachment.name;
    // Tries the name itself, then numbered forms. If "Plan" stands for another file and "Plan1" is
    // free but asked for by another attachment of the batch, "Plan1" is left to that one and
    // "Plan2" is tried. The first round is exempt from that test, because askedFor holds the
    // attachment's own name too.
    for (int number = 0;; name = attachment.name.substr(0, kLongestStem) + std::to_wstring(++number)) {
        const KvDbObjectId holder = findMember(container, name);
        if (holder.isNull() ? number == 0 || !askedFor.contains(foldCase(name)) : standsFor(holder, attachment.file))
            return name;
    }
}

KvDbObjectId define(const NewAttachment& attachment, const KvString& name)
{
    KvDbDatabase& host = *attachment.host;
    // The full path is the fallback for a relative one while the host has no folder of its own to
    // start from; such a reference is marked below, to be made relative later.
    KvString path = attachment.pathType == PathType::kNone ? fileNameOf(attachment.file) : attachment.file;
    if (attachment.pathType == PathType::kRelative && isNamed(host))
        AttachUtil::ConstructRelativePath(attachment.file, host.imp().folder, path);

    KvDbObjectId id;
    if (attachment.kind) {
        id = addDefinition(host, *attachment.kind, {.name = name, .data = DefinitionState{.path = path}});
        loadDefinition(*findObject(id));
    } else {
        id = addReference(host, name, path, attachment.overlay);
    }
    if (attachment.pathType == PathType::kRelative && !isNamed(host))
        kvedMarkForDelayXRefRelativePathResolve(id);

    say(L"Attached " + inQuotes(name) + L": " + path);
    if (!standsFor(id, attachment.file))
        say(L"Without a path, the chosen file is found only once it lies beside this drawing.");
    return id;
}

// What is placed again should be seen.
void reuse(KvDbObjectId id)
{
    say(inQuotes(nameOf(id)) + L" is attached already. It is placed once more, and keeps its path and type.");
    // A definition or drawing that is already loaded is not loaded again.
    if (const auto* definition = stateOf<DefinitionState>(id); definition && !definition->loaded)
        loadDefinition(*findObject(id));
    else if (!definition && !loadedDatabase(id))
        loadReference(id);
}

void attachOne(const NewAttachment& attachment, const FoldedNames& askedFor)
{
    const KvString name = usableName(attachment, askedFor);
    if (name != attachment.name)
        say(L"The name " + inQuotes(attachment.name) + L" is in use for something else.");

    KvDbObjectId id = findMember(containerFor(attachment), name);
    // A nested reference belongs to another attached drawing, so even when it stands for the same
    // file the host defines its own under that name.
    if (const auto* xref = stateOf<XrefState>(id); id.isNull() || (xref && xref->nested))
        id = define(attachment, name);
    else
        reuse(id);

    EntityState entity{.kind = attachment.kind ? attachment.kind->entityKind : EntityKind::kInsert,
                       .target = id,
                       .at = attachment.at,
                       .scale = attachment.scale,
                       .rotation = attachment.rotation};
    // The unit factor is folded into the scale: a scale of 2 with a factor of 25.4 is stored as
    // 50.8.
    for (double& scale : entity.scale)
        scale *= attachment.unitFactor;
    if (const auto* image = stateOf<DefinitionState>(id); image && image->image.pixels[0] > 0)
        entity.size = image->image.pixels;
    addEntity(attachment.host->currentSpaceId(), std::move(entity));
}

} // namespace

const DefinitionKind* kindOfFile(const KvString& path)
{
    const QString extension = toQt(foldCase(extensionOf(path)));
    // Images go by the list of extensions that the image services report; the other kinds have one
    // key each, with "dwfx" treated as "dwf".
    if (toQt(VnHostImageAppServices().fileExtensions(0)).split(';').contains(extension))
        return &kImageKind;
    for (const DefinitionKind& kind : kDefinitionKinds)
        if (&kind != &kImageKind && (extension == "dwfx" ? "dwf" : extension) == kind.fileKey)
            return &kind;
    return nullptr;
}

NewAttachment defaultAttachment(KvDbDatabase& host, const KvString& path)
{
    const KvString fileName = fileNameOf(path);
    const KvString stem = toQt(fileName.substr(0, fileName.rfind(L'.'))).trimmed().toStdWString();
    const short pathType = KvRxVariablesDictionary::getInt16(L"REFPATHTYPE", static_cast<short>(PathType::kRelative));
    // The kind is left null, which means a drawing, so a caller attaching an image or underlay
    // must set it before examine.
    return {.host = &host,
            .file = fullPath(path, currentFolder()),
            .name = isValidName(stem) ? stem : L"Reference",
            .pathType = static_cast<PathType>(pathType),
            .overlay = gXrefType != 0};
}

KvString examine(NewAttachment& attachment)
{
    // The cheap refusals come first, and the file is opened only once they have passed. A URL must
    // be caught before anything treats it as a file path.
    if (isUrl(attachment.file))
        return L"this host fetches nothing from the internet";
    if (!isValidName(attachment.name))
        return inQuotes(attachment.name) + L" is not a valid name";
    if (const Korv::ErrorStatus status = checkReadable(attachment.file))
        return explain(status);
    return attachment.kind ? examineDefinition(attachment) : examineDrawing(attachment);
}

void attach(const std::vector<NewAttachment>& attachments)
{
    FoldedNames askedFor;
    // The names are gathered before the first attachment is made, so that numbering an early one
    // cannot take the name of a later one.
    for (const NewAttachment& attachment : attachments)
        askedFor.insert(foldCase(attachment.name));
    for (const NewAttachment& attachment : attachments) {
        const HostLock lock(documentOf(*attachment.host));
        attachOne(attachment, askedFor);
    }
}

} // namespace korvel
