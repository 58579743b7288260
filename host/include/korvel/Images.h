// Raster images: definitions, the entities that show them, and the image-support module's functions.
#pragma once

#include <korvel/Blocks.h>
#include <korvel/Database.h>
#include <korvel/StdString.h>

class KvDbRasterImageDef : public KvDbObject {
    KV_RUNTIME_CLASS(KvDbRasterImageDef)

    enum Units : int { kNoUnits = 0, kMillimetres = 1, kCentimetres = 2, kInches = 5 };
    // As the file stores its pixels: a palette is a palette whatever its index depth, and grey with or without alpha is
    // greyscale. Colour of whole samples runs from 3 to 8.
    enum Organization : int {
        kBitonal = 0,
        kPalette = 1,
        kGreyscale = 2,
        kRgb = 3,
        kRgbWithAlpha = 4,
        kCmyk = 5,
        kCmykWithAlpha = 6,
        kLab = 7,
        kOtherColour = 8,
        kUnknownOrganization = 9,
    };

    // Null when the drawing has none.
    static KvDbObjectId imageDictionary(const KvDbDatabase* database);
    static Korv::ErrorStatus createImageDictionary(KvDbDatabase* database, KvDbObjectId& id);

    const wchar_t* sourceFileName() const;
    // Refuses the empty path. Forgets the active path.
    Korv::ErrorStatus setSourceFileName(const KvString& path);
    // Where the file was found; empty when it was not.
    const wchar_t* activeFileName() const;
    Korv::ErrorStatus setActiveFileName(const KvString& path);
    // Looks for the file, records and answers where it is; null when it is nowhere. Needs the definition open for
    // writing, but does not modify the drawing.
    const wchar_t* searchForActivePath();

    bool isLoaded() const;
    Korv::ErrorStatus load();
    Korv::ErrorStatus unload(bool modifyDatabase);
    // Whether the pixels in memory differ from the file's. The stand-in edits none.
    bool isImageModified() const { return false; }

    // "PNG" and so on; empty unless the file is found and granted.
    const wchar_t* fileType() const;
    // `locked` tells whether one of the entities lies on a locked layer.
    int entityCount(bool* locked = nullptr) const;
    KvVector2d size() const;
    Organization organization() const;
    // Bits per pixel as stored: a palette image's index bits, otherwise channels times bits per sample.
    int colorDepth() const;
    // The unit the file states its resolution in; none when it states none.
    Units resolutionUnits() const;
    // Millimetres per pixel; for an image without units, what makes it one unit wide.
    KvVector2d resolutionPerPixel() const;
};

class KvDbRasterImage : public KvDbEntity {
    KV_RUNTIME_CLASS(KvDbRasterImage)

    KvDbObjectId imageDefId() const;
};

namespace UktUtils {
// How many of the second unit make one of the first.
double convertUnits(int from, int to);
Korv::ErrorStatus openRasterDef(KvDbRasterImageDef*& definition, KvDbObjectId id, KvDb::OpenMode mode);
} // namespace UktUtils

// By name in the working database; they report what they refuse on the command line.
Korv::ErrorStatus kvedImageUnload(const KvArray<KvString>& names);
Korv::ErrorStatus kvedImageDetach(const KvArray<KvString>& names);
// Starts checking the pixels of the image files, side by side, so that a load of one of them before the host is next
// idle takes that verdict instead of checking the file again. Paths that lead to no readable image are passed over.
void kvedImageCheckAhead(const KvArray<KvString>& paths);

class VnHostImageAppServices {
public:
    // "bmp;gif;png"
    KvString fileExtensions(int flags) const;
    // "PNG image:png;JPEG image:jpeg,jpg"
    KvString filterText(int flags) const;
};

// May be null.
const VnHostImageAppServices* getVnHostImageAppServices();

// Exported as "dlgSelectImageFile" by "UKTUI_QRX". The path is where to start, and then the file chosen.
using KvSelectImageFileFunction = bool (*)(const CStdStr<wchar_t>& title, CStdStr<wchar_t>& path);
