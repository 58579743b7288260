// How the options view takes files in: its entries, and each file's name, relative path and geographic place.
#include "attach/KvOCXrefViewController.h"

#include "attach/DrawingFiles.h"
#include "operations/LocalStrings.h"

#include <korvel/Dialogs.h>
#include <korvel/Editor.h>
#include <korvel/Files.h>
#include <korvel/Xrefs.h>

#include <set>

// Rebuilds the list from the current drawing's reference graph. The old entries go first, so a
// graph that cannot be had leaves the list empty.
void KvOCXrefViewController::initXrefItemArray()
{
    m_xrefItems.clear();
    KvDbXrefGraph graph;
    if (kvedGetCurDwgXrefGraph(graph, /*includeGhosts*/ false) != Korv::kOk)
        return;

    // Node 0 is passed over. A node without a database is skipped too, because the path below is
    // asked of that database.
    for (int index = 1; index < graph.numNodes(); ++index) {
        const KvDbXrefGraphNode& node = *graph.xrefNode(index);
        if (node.xrefStatus() != KvDb::kResolved || !node.database())
            continue;
        KvString path;
        if (const wchar_t* source = kvdbOriginalXrefFullPathFor(node.database()))
            path = source;
        else
            node.database()->getFilename(path);
        const Item item = xrefItemWithPath(path, node.name());
        fillXrefItemInfo(item);
        m_xrefItems.push_back(item);
    }
}

void KvOCXrefViewController::initializeForSingleFile()
{
    incomingFile(mpCoreData.inputFile);
}

// These go together: the file indexes in m_namesInRun point into inputFiles, so clearing one
// without the other would leave them pointing at the wrong files.
void KvOCXrefViewController::initMultiAttachData()
{
    mpCoreData.blockNames.clear();
    mpCoreData.inputFiles.clear();
    mpCoreData.relativePaths.clear();
    mpCoreData.geoRecords.clear();
    m_namesInRun.clear();
    m_urlAmongFiles = false;
}

// Drops repeated files, keeping the first of each: A, B, A becomes A, B. `path` is set only when
// exactly one file is left; none or several return true with `single` false.
bool KvOCXrefViewController::checkXrefPathName(bool& single, Text& path)
{
    std::set<Text, CollatesBefore> seen;
    KvXrefDialogData::TextList& files = mpCoreData.inputFiles;
    for (const Text& file : std::exchange(files, {}))
        if (seen.insert(file).second)
            files.Add(file);

    single = files.size() == 1;
    if (!single)
        return true;
    path = files.front();
    if (!path.empty() && !isValidDwgFile(path))
        return false;
    // A URL is accepted before the test on disk, which it could not pass.
    if (CKvUiPathname file; isUrl(path) || (file.Parse(path, false) == 0 && file.Exists()))
        return true;

    Text message;
    message.Format(ResourceString(L"IDS_INVALID_FILENAME"), path);
    VnHostMessageBox::simple(message, VnHostMessageBox::kWarningIcon, nullptr);
    return false;
}

// A single path that is already stored is left alone, since incomingFile() would overwrite
// blockName and put a second entry on the list.
void KvOCXrefViewController::handleMultiOrSingleXrefPath(bool single, const Text& path)
{
    if (!single)
        incomingFiles();
    else if (path != mpCoreData.pathToStore)
        incomingFile(path);
}

void KvOCXrefViewController::incomingFile(const Text& path)
{
    if (path.empty())
        return;
    mpCoreData.pathToStore = mpCoreData.inputFile = path;
    // Fills blockName, which the new list entry reads below.
    prepareXrefName(path, mpCoreData.blockName);
    offerGeoDataOf(path);
    listFirst(xrefItemWithPath(path, mpCoreData.blockName));
}

void KvOCXrefViewController::incomingFiles()
{
    // Both flags start at their best case, and keepOneOfSeveral() can only lower them.
    m_bAllowRelativeMultiple = true;
    m_bTargetHasGeoData = m_bSourceHasGeoData;
    // The list is emptied as the loop takes it over, because keepOneOfSeveral() refills it with
    // the files that stay.
    for (const Text& path : std::exchange(mpCoreData.inputFiles, {})) {
        m_urlAmongFiles = m_urlAmongFiles || isUrl(path);
        Text name;
        prepareXrefName(path, name);
        // An empty name means that the run already has this file, or that no free name was found;
        // the file is dropped.
        if (!name.empty())
            keepOneOfSeveral(path, name);
    }
    if (mpCoreData.inputFiles.size() == 1) {
        // The path is copied before the lists are cleared. The clearing must come before
        // incomingFile(): with its name still in m_namesInRun, the file would be taken for its own
        // duplicate and get an empty name.
        const Text onlyFile = mpCoreData.inputFiles.front();
        initMultiAttachData();
        incomingFile(onlyFile);
        return;
    }

    // One path type serves the whole run, so a single URL, or a single file without a relative
    // path, decides for all files.
    if (m_urlAmongFiles || (!m_bAllowRelativeMultiple && m_pathType == kRelativePath))
        m_pathType = kFullPath;
    m_specifyLocationOnScreen = m_specifyScaleOnScreen = m_specifyRotationOnScreen = m_bUseGeoLocation = false;
    listFirst(xrefItemWithPath({}, ResourceString(L"IDS_XREFATTACH_NAME_VARIES")));
}

void KvOCXrefViewController::keepOneOfSeveral(const Text& path, const Text& name)
{
    KvXrefDialogData& data = mpCoreData;
    // Taken before the Add below, so the size is the index this file is about to get: 0 for the
    // first.
    m_namesInRun[name].fileIndex = data.inputFiles.size();
    data.inputFiles.Add(path);
    data.blockNames.Add(name);

    // After the first file without a transform, no later one is read. If B of A, B, C has none,
    // geoRecords ends with A's while inputFiles holds all three.
    m_bTargetHasGeoData = m_bTargetHasGeoData && updateGeoDataInformation(path);
    if (m_bTargetHasGeoData)
        data.geoRecords.push_back({data.geoRotation, data.geoInsertionPoint, data.geoScale});

    VnXREFString relative = path;
    // In an unnamed drawing the flag stays up and the full path is stored, which keeps
    // relativePaths in step.
    if (m_bAllowRelativeMultiple && IsCurrentDwgNamed())
        m_bAllowRelativeMultiple = AttachUtil::ConstructRelativePath(path, data.drawingFolder, relative);
    if (m_bAllowRelativeMultiple)
        data.relativePaths.Add(relative);
}

void KvOCXrefViewController::listFirst(const Item& item)
{
    fillXrefItemInfo(item);
    m_xrefItems.insert(m_xrefItems.begin(), item);
}

void KvOCXrefViewController::prepareXrefName(const Text& path, Text& xrefName)
{
    const bool url = isUrl(path);
    lduLastXrefDir.SetDir(path);

    wchar_t* derived = nullptr;
    const Korv::ErrorStatus status = kvedXrefCreateBlockname(path.c_str(), derived);
    if (derived)
        xrefName = derived;
    kvutDelBuffer(derived);

    // Generated names skip the lookup below, since numberedName() already avoids the run's names.
    // Only a URL moves m_nLastXIndex on; otherwise the copy is discarded.
    if (status != Korv::kOk || url) {
        unsigned counter = m_nLastXIndex;
        xrefName = mpCoreData.generatedName = numberedName(counter, nullptr);
        if (url)
            m_nLastXIndex = counter;
        return;
    }

    const auto namesake = m_namesInRun.find(xrefName);
    if (namesake == m_namesInRun.end())
        return;
    auto& [name, use] = *namesake;
    // The same path in another case is the same file and gets an empty name. Two different files
    // that both yield "Site" stay apart: the later one gets a numbered name, and the counter is
    // kept with "Site" for the next.
    const bool sameFile = mpCoreData.inputFiles[use.fileIndex].CollateNoCase(path) == 0;
    xrefName = sameFile ? Text() : numberedName(use.lastNumber, name.c_str());
}

// The run's names are not in the block table yet, so they are stepped over here. Empty when none can be made.
KvOCXrefViewController::Text KvOCXrefViewController::numberedName(unsigned& counter, const wchar_t* prefix) const
{
    // With n names in the run, at most n different candidates can be taken, so n + 1 tries are
    // enough as long as each gives a new name.
    for (std::size_t tries = 0; tries <= m_namesInRun.size(); ++tries) {
        Text name;
        xrefGenUniqueBlockname(name, curDwg(), counter, prefix);
        if (!m_namesInRun.contains(name))
            return name;
    }
    return {};
}

// Reads the file into a database of its own, which goes at the end of the call. The result lands
// in the shared geo fields of mpCoreData, where the next file overwrites it, so a run of several
// must copy it at once.
bool KvOCXrefViewController::updateGeoDataInformation(const Text& path)
{
    KvDbDatabase drawing;
    return drawing.readDwgFile(path, KvDbDatabase::kShareReading, false, nullptr) == Korv::kOk &&
           kvdbGetGeoDataTransform(curDwg(), &drawing, mpCoreData.geoInsertionPoint, mpCoreData.geoRotation,
                                   mpCoreData.geoScale) == Korv::kOk;
}

// Can switch the use of the geographic location off but never on. Without geographic data in the
// current drawing, the file is not even read.
void KvOCXrefViewController::offerGeoDataOf(const Text& path)
{
    m_bTargetHasGeoData = m_bSourceHasGeoData && updateGeoDataInformation(path);
    m_bUseGeoLocation = m_bUseGeoLocation && m_bTargetHasGeoData;
}
