/*
 * Turns a snapshot of a raster image into the texts of a panel. ImageInfoFormat::apply copies the
 * snapshot and builds every text but the status at once, through the helpers of the unnamed
 * namespace. statusText chooses its words on each call from the copied snapshot, so it has
 * something to say only after an apply that succeeded. The status words sit in static strings that
 * all formatters share, while the other texts belong to one formatter and are replaced by its next
 * apply.
 */
#include "hostdb/ImageInfoFormat.h"

#include "hostdb/SysVar.h"
#include "hostdb/TextId.h"

#include <korvel/Editor.h>

using FvxUtil::ImageInfo;

namespace {

// `shift` is the size of the unit as a power of two: 20 stands for 1,048,576 bytes.
struct SizeUnit {
    int shift;
    TextId text;
};

// Largest first.
constexpr SizeUnit kSizeUnits[] = {{30, TextId::kGigabytes}, {20, TextId::kMegabytes}, {10, TextId::kKilobytes}};

// Each unit has two words, one for a density and one for a length. unitText takes a pointer to the
// member wanted, so one search serves both.
struct LengthUnit {
    KvDbRasterImageDef::Units units;
    TextId resolution;
    TextId length;
};

constexpr LengthUnit kLengthUnits[] = {
    {KvDbRasterImageDef::kCentimetres, TextId::kPixelsPerCentimetre, TextId::kCentimetres},
    {KvDbRasterImageDef::kInches, TextId::kPixelsPerInch, TextId::kInches},
};

// The text of the product's own units takes this number as its first field.
constexpr int kProductUnitsField = 21;

std::wstring wholeNumber(std::int64_t number)
{
    return ms_vswprintf(L"%-ld", {number});
}

std::wstring twoDecimals(double number)
{
    return ms_vswprintf(L"%.2lf", {number});
}

// Empty for a unit that we have no word for.
std::wstring unitText(KvDbRasterImageDef::Units units, TextId LengthUnit::*text)
{
    for (const LengthUnit& unit : kLengthUnits)
        if (unit.units == units)
            return LoadText(unit.*text);
    return {};
}

// Date and time are formatted from the same local timestamp and joined by a space.
std::wstring fileDateOf(const CFileStatus& file)
{
    constexpr int kBufferSize = 1024;
    wchar_t date[kBufferSize] = {};
    wchar_t time[kBufferSize] = {};
    const _SYSTEMTIME modified = file.localModificationTime();
    GetDateFormat(kUserDefaultLocale, kShortDate, modified, date, kBufferSize);
    GetTimeFormat(kUserDefaultLocale, kNoUserOverride, modified, time, kBufferSize);
    return ms_vswprintf(L"%s %s", {date, time});
}

std::wstring fileSizeOf(const CFileStatus& file)
{
    // Only the low half chooses the unit; the number shown is always that of the whole size.
    const auto lowHalf = static_cast<std::uint32_t>(file.size);
    // The order of the table matters, because the first unit that leaves a non-zero number wins.
    // For 3,500,000 bytes the gigabyte shift gives 0 and the megabyte shift gives 3, so the answer
    // is 3 and the megabyte text; the remainder is cut off, not rounded. Below 1,024 bytes no unit
    // matches and the plain count is shown.
    for (const SizeUnit& unit : kSizeUnits)
        if (lowHalf >> unit.shift != 0)
            return wholeNumber(file.size >> unit.shift) + LoadText(unit.text);
    return wholeNumber(file.size) + LoadText(TextId::kBytes);
}

std::wstring colorSystemOf(KvDbRasterImageDef::Organization organization)
{
    switch (organization) {
    case KvDbRasterImageDef::kBitonal:
        return LoadText(TextId::kBitonal);
    case KvDbRasterImageDef::kPalette:
        return LoadText(TextId::kIndexedColour);
    case KvDbRasterImageDef::kGreyscale:
        return LoadText(TextId::kGreyscale);
    default:
        // Relies on the order of the enumerators: whatever lies from kRgb up to, but not
        // including, kUnknownOrganization counts as colour. Values outside that range get an empty
        // text.
        const bool isColour =
            organization >= KvDbRasterImageDef::kRgb && organization < KvDbRasterImageDef::kUnknownOrganization;
        return isColour ? LoadText(TextId::kColour) : std::wstring();
    }
}

std::wstring resolutionOf(const ImageInfo& info)
{
    if (info.baseUnits() == KvDbRasterImageDef::kNoUnits)
        return LoadText(TextId::kNoResolution);
    const double width = info.baseUnitSize()[0];
    if (width == 0)
        return {};
    // Pixels divided by length, taken from the width alone: 600 pixels over a base width of 2
    // inches give "300.00" and the pixels-per-inch text. The test for zero above keeps this from
    // dividing by zero.
    return twoDecimals(info.size()[0] / width) + L' ' + unitText(info.baseUnits(), &LengthUnit::resolution);
}

std::wstring productUnits()
{
    KvResultValue product;
    kvedGetVar(SysVar::kProduct, product);
    return ms_vswprintf(LoadText(TextId::kProductUnits), {kProductUnitsField, product.text});
}

// An image without units is described in the product's own units. One whose unit is missing from
// kLengthUnits still shows its two numbers, but no word after them.
std::wstring defaultSizeOf(const ImageInfo& info)
{
    const auto [width, height] = info.baseUnitSize();
    const bool hasUnits = info.baseUnits() != KvDbRasterImageDef::kNoUnits;
    return twoDecimals(width) + LoadText(TextId::kSizeSeparator) + twoDecimals(height) + L' ' +
           (hasUnits ? unitText(info.baseUnits(), &LengthUnit::length) : productUnits());
}

// Fills the shared string on first use and hands out a pointer into it, which therefore does not
// depend on the life of one formatter. A text that loads as empty is looked up again on the next
// call.
const wchar_t* loadOnce(std::wstring& text, TextId id)
{
    if (text.empty())
        text = LoadText(id);
    return text.c_str();
}

} // namespace

std::wstring ImageInfoFormat::m_badFileString;
std::wstring ImageInfoFormat::m_loadedString;
std::wstring ImageInfoFormat::m_reLoadString;
std::wstring ImageInfoFormat::m_unLoadString;
std::wstring ImageInfoFormat::m_unLoadedString;
std::wstring ImageInfoFormat::m_unResolvedString;

// m_info keeps the old snapshot; m_valid is what stops statusText from reading it.
void ImageInfoFormat::clear()
{
    m_texts = {};
    m_valid = false;
}

bool ImageInfoFormat::apply(const ImageInfo& info)
{
    // Clearing comes first, so that a refused snapshot leaves no text of the previous image
    // behind.
    clear();
    if (!info.isValid())
        return false;

    // The copy is needed because statusText reads the status and the pending changes long after
    // this call.
    m_info = info;
    m_texts.name = info.name();
    m_texts.savedPath = info.savedPath();
    m_texts.activePath = info.activePath();
    m_texts.fileType = info.fileType();
    if (info.status() == ImageInfo::kLoaded) {
        m_texts.fileDate = fileDateOf(info.fileStatus());
        m_texts.fileSize = fileSizeOf(info.fileStatus());
    }

    const auto [width, height] = info.size();
    m_texts.pixelWidth = wholeNumber(static_cast<std::int32_t>(width));
    m_texts.pixelHeight = wholeNumber(static_cast<std::int32_t>(height));
    // With a width of zero the colour texts stay empty, although width and height are still shown
    // as numbers.
    if (width != 0) {
        m_texts.colorSystem = colorSystemOf(info.organization());
        m_texts.colorDepth = wholeNumber(info.colorDepth());
    }
    m_texts.resolution = resolutionOf(info);
    m_texts.defaultSize = defaultSizeOf(info);
    // Set last: if building a text throws, the formatter still counts as invalid.
    m_valid = true;
    return true;
}

const wchar_t* ImageInfoFormat::statusText() const
{
    if (!m_valid)
        return L"";
    // A pending status change selects the wording for an action still to come: kUnloaded then
    // reads as an unload that is pending, not as one that is done. The texts for a bad file and
    // for a file not found ignore it.
    const bool pending = (m_info.changeFields() & ImageInfo::kStatusChange) != 0;
    switch (m_info.status()) {
    case ImageInfo::kBadFile:
        return loadOnce(m_badFileString, TextId::kStatusUnreadable);
    case ImageInfo::kUnloaded:
        return pending ? loadOnce(m_unLoadString, TextId::kStatusUnloadPending)
                       : loadOnce(m_unLoadedString, TextId::kStatusUnloaded);
    case ImageInfo::kLoaded:
        return pending ? loadOnce(m_reLoadString, TextId::kStatusReloadPending)
                       : loadOnce(m_loadedString, TextId::kStatusLoaded);
    default:
        return loadOnce(m_unResolvedString, TextId::kStatusNotFound);
    }
}
