/*
 * Turns facts about a reference into display text, mostly by walking small constant tables: status
 * to string key, bytes to units, extension to image format, unit number to unit name. The
 * functions keep no state, so they can be called in any order. Input that matches nothing gives a
 * null string, except that getUnitStrFor() falls back to the text for undefined units.
 */
#include "palette/details/DetailTexts.h"

#include "operations/LocalStrings.h"

#include <korvel/Units.h>
#include <korvel/ui/Conversions.h>

#include <QDateTime>
#include <QStringList>

namespace {

namespace Status = Pelvo::FileDataStatus;

constexpr struct {
    Status::Value status;
    const char* key;
} kStatusKeys[] = {
    {Status::kLoaded, "IDS_LVSTATUS_LOADED"},
    {Status::kUnloaded, "IDS_LVSTATUS_UNLOADED"},
    {Status::kNeedsReloading, "IDS_LVSTATUS_NEEDS_RELOADING"},
    {Status::kNotFound, "IDS_LVSTATUS_NOT_FOUND"},
    {Status::kOrphaned, "IDS_LVSTATUS_ORPHANED"},
    {Status::kUnreferenced, "IDS_LVSTATUS_UNREFERENCED"},
    {Status::kUnresolved, "IDS_LVSTATUS_UNRESOLVED"},
    {Status::kInCompare, "IDS_LVSTATUS_IN_COMPARE"},
    // A file that the host may not read is found and yet not shown, and the details must say why.
    {Status::kAccessDenied, "IDS_LVSTATUS_ACCESS_NOT_GRANTED"},
    {Status::kReadAccessDenied, "IDS_LVSTATUS_ACCESS_NOT_GRANTED"},
};

// The text for bytes brings its own blank.
constexpr struct {
    // Entries must run from the largest unit down to 1, because sizeText() passes the remainder of
    // each on to the next.
    quint64 bytes;
    const char* gap;
    TextId name;
} kSizeUnits[] = {
    {1 << 30, " ", TextId::kGigabytes},
    {1 << 20, " ", TextId::kMegabytes},
    {1 << 10, " ", TextId::kKilobytes},
    {1, "", TextId::kBytes},
};

constexpr struct {
    const char* name;
    // Separated by single blanks; imageFormatText() splits them and compares whole extensions.
    const char* extensions;
} kImageFormats[] = {
    {"GIF", "GIF"},
    {"JPG", "JPG"},
    {"ECW", "ECW"},
    {"SID", "SID"},
    {"IG4", "IG4"},
    {"PCX", "PCX"},
    {"PNG", "PNG"},
    {"RLC", "RLC"},
    {"BIL", "BIL"},
    {"TGA", "TGA"},
    {"TIFF", "TIF TIFF"},
    {"PICT", "PIC PCT PICT"},
    {"BMP", "BMP DIB RLE"},
    {"CALS1", "CAL CALS GP4 MIL RST"},
    {"DOQ", "DOQ NWS NES SES SWS"},
    {"DEM", "DEM"},
    {"JPEG2000", "JP2 J2K"},
    {"FLIC", "FLC FLI"},
    {"ASC", "ASC TXT"},
    {"ADF", "ADF"},
    {"DDS", "DDS"},
    {"DTED", "DT0 DT1 DT2"},
    {"OpenEXR", "EXR"},
    {"FAST", "FST"},
    {"HDR", "HDR"},
    {"NITF", "NTF"},
    {"PSD", "PSD"},
};

constexpr int kNoUnits = 0;

// By the host's number for the unit.
constexpr const char* kUnitKeys[] = {
    "kUnitsUndefined",   "kUnitsInches",      "kUnitsFeet",       "kUnitsMiles",        "kUnitsMillimeters",
    "kUnitsCentimeters", "kUnitsMeters",      "kUnitsKilometers", "kUnitsMicroinches",  "kUnitsMils",
    "kUnitsYards",       "kUnitsAngstroms",   "kUnitsNanometers", "kUnitsMicrons",      "kUnitsDecimeters",
    "kUnitsDekameters",  "kUnitsHectometers", "kUnitsGigameters", "kUnitsAstronomical", "kUnitsLightYears",
    "kUnitsParsecs",
};

// Factors between these are written as decimals.
constexpr double kTinyFactor = 1e-6;
// The two limits themselves already count as outside and are written in scientific form.
constexpr double kHugeFactor = 1e10;
constexpr std::size_t kLongestNumber = 256;

} // namespace

QString numberedText(TextId id)
{
    return wcharToNSString(LoadText(id));
}

QString statusText(Status::Value status)
{
    for (const auto& entry : kStatusKeys)
        if (entry.status == status)
            return GetLocalString(entry.key);
    return {};
}

// 1573000 bytes give 1 megabyte, leaving 524424; that gives 512 kilobytes, leaving 136 bytes. Zero
// matches no unit and gives no text. Nothing is larger than a gigabyte, so 5 terabytes read as
// 5120 gigabytes.
QString sizeText(quint64 bytes)
{
    QStringList pieces;
    for (const auto& unit : kSizeUnits) {
        if (bytes >= unit.bytes)
            pieces.append(QString::number(bytes / unit.bytes) + unit.gap + numberedText(unit.name));
        // Harmless for a unit that was skipped, since bytes is then smaller than the unit.
        bytes %= unit.bytes;
    }
    return pieces.join(u' ').toUpper();
}

QString dateText(const QDateTime& date)
{
    // The RFC 2822 form ends in the offset, as in "01 Mar 2024 14:05:00 +0100", so its last word
    // is "+0100".
    const QString offset = date.toString(Qt::RFC2822Date).section(u' ', -1);
    return date.toString(u"yyyy-MM-dd HH:mm:ss ") + offset;
}

QString imageFormatText(const QString& fileName)
{
    // Without a dot, section() would return the whole name, and a file called "png" would pass for
    // a PNG.
    if (!fileName.contains(u'.'))
        return {};
    const QString extension = fileName.section(u'.', -1);
    for (const auto& format : kImageFormats)
        if (QString(format.extensions).split(u' ').contains(extension, Qt::CaseInsensitive))
            return format.name;
    return {};
}

QString getUnitStrFor(int units)
{
    // The table has entries 0 to 20; a negative number, or one from 21 up, takes entry 0.
    return GetLocalString(kUnitKeys[units > kNoUnits && units < std::ssize(kUnitKeys) ? units : kNoUnits]);
}

QString unitFactorText(int blockUnits, int drawingUnits)
{
    // A block in inches (1) in a drawing without units (0) gives 1 for both. Only when both lack
    // units does from stay 0, and then there is no text.
    const int from = blockUnits != kNoUnits ? blockUnits : drawingUnits;
    const int to = drawingUnits != kNoUnits ? drawingUnits : blockUnits;
    if (from == kNoUnits)
        return {};

    double factor = 1;
    // If the host cannot convert, the factor is set back to 1, whatever the call left in it.
    if (kvdbGetUnitsConversion(from, to, factor) != Korv::kOk)
        factor = 1;
    const KvUnitMode mode = factor <= kTinyFactor || factor >= kHugeFactor ? kScientificMode : kDecimalMode;
    wchar_t text[kLongestNumber]{};
    const bool written = kvdbRToS(factor, mode, kDefaultPrecision, text, std::size(text)) == Korv::kResultNormal;
    return written ? wcharToNSString(text) : QString();
}
