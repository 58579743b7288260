/*
 * Renders a drawing file's model space into a pixmap of a given size. A drawing already in memory,
 * open or referenced by the current one, is used as it stands; otherwise the file is read into a
 * database that lasts for the call. Both ways end in the same painting, without lettering and
 * without a call-back for pictures, so those not at hand show as tinted frames. A size that is not
 * positive or a file that cannot be read gives a null pixmap.
 */
#include <korvel/ui/Conversions.h>

#include "core/Application.h"
#include "core/Objects.h"
#include "core/PathAccess.h"
#include "ui/Colours.h"
#include "ui/canvas/Sketch.h"

#include <QPainter>

namespace {

using namespace korvel;

constexpr double kMargin = 6;

// The file's model space where the host holds it already, and so has loaded what it references; otherwise null.
KvDbObjectId modelSpaceInMemory(const KvString& path)
{
    for (const KvApDocument* document : documents())
        if (document->fileName() == path)
            return document->database()->imp().modelSpace;

    // References are matched by the file's stamp, not by its path.
    const auto stamp = stampOf(path);
    if (const KvDbDatabase* current = curDwg())
        for (const KvDbObjectId block : liveMembers(current->imp().blockTable))
            if (const auto* xref = stateOf<XrefState>(block);
                xref && xref->database && xref->database->imp().stamp == stamp)
                return contentsOf(block);
    return {};
}

QPixmap thumbnailOf(KvDbObjectId space, QSize size)
{
    const Scene scene(space);
    const QRectF view({}, size);
    // A size of 200 by 100 leaves 188 by 88 for the drawing.
    Sketch sketch(fitting(scene.space().bounds, view.adjusted(kMargin, kMargin, -kMargin, -kMargin)), view);
    sketch.addSpace(scene);

    QPixmap picture(size);
    picture.fill(colours().base);
    QPainter painter(&picture);
    sketch.paint(painter, false);
    return picture;
}

} // namespace

QPixmap getImageFromDwgFileWithQuickLook(const KvString& path, int width, int height)
{
    const KvString file = fullPath(path, currentFolder());
    if (width <= 0 || height <= 0 || checkReadable(file) != Korv::kOk)
        return {};
    if (const KvDbObjectId space = modelSpaceInMemory(file); !space.isNull())
        return thumbnailOf(space, {width, height});

    KvDbDatabase database;
    if (database.readDwgFile(file, KvDbDatabase::kShareAll, false, nullptr) != Korv::kOk)
        return {};
    return thumbnailOf(database.imp().modelSpace, {width, height});
}
