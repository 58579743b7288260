// What one run of the attach dialog works on: the chosen files, what was worked out for each, and the request that
// goes to the host. The flow that shows the dialog owns it; the options view fills it.
#pragma once

#include <korvel/Attach.h>

#include <memory>

struct KvXrefDialogData {
    using Text = CStdStr<wchar_t>;
    using TextList = CStdContainer<Text, std::vector>;

    // Where a drawing lies in the current one, going by the geographic data of both.
    struct GeoRecord {
        double rotation = 0;
        KvPoint3d insertionPoint{};
        double scale = 1;
    };

    std::unique_ptr<KorvXrefAttach> attachRequest = std::make_unique<KorvXrefAttach>();
    bool isSingleFile = false;
    bool isMultipleFiles = false;
    bool isRelativePath = false;

    // Of the entry shown.
    Text pathToStore;
    Text blockName;

    Text generatedName;
    KvString drawingFolder; // Where relative paths start.

    // The last geographic transform computed.
    double geoRotation = 0;
    KvPoint3d geoInsertionPoint{};
    double geoScale = 1;

    Text inputFile;

    // For several files, in step with each other; the paths and the records end at the first file that has none.
    TextList inputFiles;
    TextList blockNames;
    TextList relativePaths;
    std::vector<GeoRecord> geoRecords;
};
