// The numbered texts of the string-resource module (resources/texts/KvXrefTybRes.json), and that module's handle,
// which the entry function stores at start-up.
#pragma once

#include <korvel/Resources.h>

#include <string>

// The namespace keeps the enumerators out of sight while they still convert to the number that the host takes.
namespace NumberedTexts {
enum TextId : unsigned {
    // Local names of commands and operations.
    kShowPaletteCommand = 116,
    kClosePaletteCommand = 117,
    kExternalReferences = 475,

    // Refusals; %1 is the command's name.
    kRefusedInRefEdit = 187,
    kRefusedInSingleDocumentMode = 307,

    // File types. The extensions of the underlays also serve as their short type names.
    kDrawingDescription = 159,
    kDrawingExtension = 163,
    kStandardsDescription = 160,
    kStandardsExtension = 164,
    kTemplateDescription = 161,
    kTemplateExtension = 165,
    kExchangeDescription = 162,
    kExchangeExtension = 166,
    kDwfDescription = 438,
    kDwf = 439,
    kDwfx = 480,
    kDgnDescription = 440,
    kDgn = 441,
    kPdfDescription = 3203,
    kPdf = 3204,
    kSpreadsheetDescription = 118,
    kXlsExtension = 119,
    kXlsxExtension = 123,
    kDataExtractionDescription = 120,
    kDataExtractionExtension = 478,
    kIndexedCloudDescription = 3213,
    kIndexedCloudExtension = 3214,
    kCloudDataDescription = 3215,
    kCloudDataExtension = 3216,
    kCloudProjectDescription = 3222,
    kCloudProjectExtension = 3223,
    kCloudScanDescription = 3224,
    kCloudScanExtension = 3225,
    kModelDescription = 3527,
    kModelExtension = 3227,
    kModelCacheDescription = 3528,
    kModelCacheExtension = 3228,
    kAllImagesDescription = 167,
    kAllDrawingsAndImagesDescription = 168,
    kAllFilesDescription = 169,
    kAllDgnsDescription = 171,
    kAllFilesPattern = 170,

    // Kinds of reference.
    kTypeCurrentDrawing = 400,
    kTypeOverlay = 401,
    kTypeAttachment = 402,
    kTypeDataLink = 404,

    // Statuses of an image.
    kStatusUnreadable = 405,
    kStatusLoaded = 406,
    kStatusReloadPending = 407,
    kStatusUnloadPending = 408,
    kStatusUnloaded = 409,
    kStatusNotFound = 410,

    // Units of a file's size.
    kBytes = 411,
    kKilobytes = 412,
    kMegabytes = 413,
    kGigabytes = 414,

    // Details of an image.
    kNoResolution = 415,
    kPixelsPerInch = 416,
    kPixelsPerCentimetre = 417,
    kSizeSeparator = 418,
    kProductUnits = 419, // printf-style; the second field is the product's name.
    kCentimetres = 420,
    kInches = 421,
    kBitonal = 422,
    kIndexedColour = 423,
    kGreyscale = 424,
    kColour = 425, // Every organisation of whole colour samples.

    // Why a path was not changed.
    kPathNotChangedCaption = 426,
    kPathNotFound = 427,
    kPathUnreadable = 428,
    kPathOfWrongType = 429,
    kPathIsOwnDrawing = 430,
    kUnderlayNotLoaded = 469,
    kPageNotFoundCaption = 3206,
    kPageNotFound = 3207, // %1 is the page.

    // Reports of the underlay commands; printf-style, with the type's name.
    kNoUnderlaysOfType = 458,
    kUnderlaysNotFound = 459,
    kUnderlaysOnLockedLayers = 460,

    kRepairingPaths = 3618,
};
} // namespace NumberedTexts

using NumberedTexts::TextId;

// Null until start-up, and when the module could not be loaded.
KvResourceHandle GetResourceInstance();
void SetResourceInstance(KvResourceHandle module);

// Empty without the module.
std::wstring LoadText(TextId id);
