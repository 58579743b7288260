// What an attach dialog may ask of the host.
#include "core/Objects.h"

#include <korvel/Attach.h>
#include <korvel/Files.h>
#include <korvel/Units.h>

#include <cmath>
#include <numbers>

using namespace korvel;

// Read by defaultAttachment: 0 makes a new reference an ordinary attachment, anything else an
// overlay.
short gXrefType = 0;
CLastDirUsed lduLastXrefDir;

const KvDbUcsPlane& csps()
{
    static const KvDbUcsPlane groundPlane;
    return groundPlane;
}

Korv::ErrorStatus kvdbGetGeoDataObjId(const KvDbDatabase* database, KvDbObjectId& id)
{
    if (!database)
        return Korv::kNoDatabase;
    if (!stateOf<GeoState>(database->imp().geo))
        return Korv::kMissingObject;
    id = database->imp().geo;
    return Korv::kOk;
}

// A drawing's "geo" says where on the map its origin lies, in its own units, and how far it is turned there.
Korv::ErrorStatus kvdbGetGeoDataTransform(const KvDbDatabase* target, const KvDbDatabase* source, KvPoint3d& point,
                                          double& rotation, double& scale)
{
    if (!target || !source)
        return Korv::kNoDatabase;
    const auto* here = stateOf<GeoState>(target->imp().geo);
    const auto* there = stateOf<GeoState>(source->imp().geo);
    if (!here || !there)
        return Korv::kMissingObject;

    // The result of the conversion is not looked at, so the factor starts at 1.
    scale = 1;
    kvdbGetUnitsConversion(source->insunits(), target->insunits(), scale);
    // Each origin is in its own drawing's units, so the source's is scaled to the target's before
    // the two are subtracted.
    const auto offset = [&](std::size_t axis) { return there->origin[axis] * scale - here->origin[axis]; };
    const double turn = here->rotation * std::numbers::pi / 180;
    // Turns the offset from map axes back to the target's axes. With a target turned 90 degrees,
    // an offset of (10, 0) becomes (0, -10).
    point = {offset(0) * std::cos(turn) + offset(1) * std::sin(turn),
             offset(1) * std::cos(turn) - offset(0) * std::sin(turn), offset(2)};
    rotation = there->rotation - here->rotation;
    return Korv::kOk;
}

KvDwgFileHandle* KvDwgFileHandle::open(const KvString& path, int, void (*)(int), Korv::ErrorStatus& status)
{
    // The drawing is read into a temporary database just to learn whether it opens; the handle
    // keeps nothing of it.
    status = KvDbDatabase().readDwgFile(path, KvDbDatabase::kShareAll, false, nullptr);
    return status == Korv::kOk ? new KvDwgFileHandle : nullptr;
}

void KvDwgFileHandle::close()
{
    // Pairs with the new in open, so the handle must not be touched afterwards.
    delete this;
}

const CProxyInet* CProxyInet::GetProxyInet()
{
    static const CProxyInet service;
    return &service;
}

bool CProxyInet::isUrl(const KvString& path, KvString& localPath) const
{
    localPath = KvUt::GetPathFromUrl(path);
    // The qualification is needed: a plain isUrl would find this two-argument member instead.
    return korvel::isUrl(path);
}

void CLastDirUsed::SetDir(const KvString& fileInFolder)
{
    // An empty path or a URL leaves the remembered folder as it was.
    if (!fileInFolder.empty() && !isUrl(fileInFolder))
        m_folder = folderOf(fullPath(fileInFolder, currentFolder()));
}
