/*
 * Keeps the options pane and the host's request in step for one run of the attach dialog. Set-up
 * takes start values from the process-wide defaults, a host variable and the current drawing, and
 * then takes in the files. Showing an entry fills the display fields from its file and puts its
 * block name and path into the shared data. Later edits change that state and signal the view, and
 * applyChanges copies it into the request.
 */
#include "attach/KvOCXrefViewController.h"

#include "attach/AttachDefaults.h"
#include "attach/DrawingFiles.h"
#include "hostdb/Guarded.h"
#include "operations/LocalStrings.h"

#include <korvel/Dialogs.h>
#include <korvel/Documents.h>
#include <korvel/Editor.h>
#include <korvel/Files.h>
#include <korvel/Units.h>

namespace {

KvString currentDrawingFolder()
{
    const KvApDocument* document = kvapCurrentDocument();
    CKvUiPathname file;
    return document && file.Parse(document->fileName(), false) == 0 ? file.GetParent().GetFullPath() : KvString();
}

KvString fileNameOf(const KvString& path)
{
    CVnUiPathname file;
    return file.Parse(path, false) == 0 ? file.GetBasename() : KvString();
}

} // namespace

QString KvOCXrefViewController::GetResourceString(const QString& key)
{
    return GetLocalString(key);
}

void KvOCXrefViewController::doInit()
{
    KvDbObjectId geoData;
    m_bSourceHasGeoData = curDwg() && kvdbGetGeoDataObjId(curDwg(), geoData) == Korv::kOk;
    // The folder and the path type are set before the files are taken in, because
    // processPathTypeForXref and makeRelative read them as soon as an entry is shown.
    mpCoreData.drawingFolder = currentDrawingFolder();
    // The variable takes any number, and one that names no path type would show one path and store another.
    const short refPathType = KvRxVariablesDictionary::getInt16(L"REFPATHTYPE", kRelativePath);
    m_pathType = refPathType >= kNoPath && refPathType <= kFullPath ? refPathType : int{kRelativePath};
    m_insertPointZ = csps().localElevation();
    m_refType = gXrefType != 0 ? kOverlay : kAttachment;
    m_specifyLocationOnScreen = s_bDefInsertPrompt;
    m_specifyScaleOnScreen = s_bDefScalePrompt;
    m_specifyRotationOnScreen = s_bDefRotatePrompt;

    initXrefItemArray();
    if (!mpCoreData.inputFiles.empty()) {
        // A file that fails the check is listed all the same: the host says why it cannot be attached.
        bool single = false;
        Text path;
        checkXrefPathName(single, path);
        handleMultiOrSingleXrefPath(single, path);
    }
    if (mpCoreData.isSingleFile)
        initializeForSingleFile();
    emit changed();
}

// The field keeps the text as typed while the shared data gets it trimmed: " A " is attached as
// "A", and a name of blanks alone falls back to the entry's own. The details are rebuilt from the
// shared data, so that is set first.
void KvOCXrefViewController::setBlockName(const QString& name)
{
    m_blockName = name;
    if (m_selectedXrefItem) {
        const QString typed = name.trimmed();
        mpCoreData.blockName = (typed.isEmpty() ? m_selectedXrefItem->blockName : typed).toStdWString();
    }
    showDetailsAgain();
}

void KvOCXrefViewController::setScaleX(double scale)
{
    m_scaleX = scale;
    if (m_uniformScale)
        m_scaleY = m_scaleZ = scale;
    emit changed();
}

void KvOCXrefViewController::setUniformScale(bool uniform)
{
    m_uniformScale = uniform;
    // Going through setScaleX brings Y and Z into line at once: with scales 2, 3, 4, switching on
    // gives 2, 2, 2, while switching off leaves all three as they are.
    setScaleX(m_scaleX);
}

bool KvOCXrefViewController::hasMultipleXrefs() const
{
    // A single block name counts as one file even when the dialog was opened for several, so
    // xattachMultiFiles asks this again after the dialog has closed.
    return mpCoreData.isMultipleFiles && mpCoreData.blockNames.size() > 1;
}

void KvOCXrefViewController::applyChanges()
{
    KorvXrefAttach& request = *mpCoreData.attachRequest;
    request.pointOnScreen = m_specifyLocationOnScreen;
    request.scaleOnScreen = m_specifyScaleOnScreen;
    request.rotationOnScreen = m_specifyRotationOnScreen;
    request.keepPath = m_pathType != kNoPath;
    request.newXref = m_bNewXref;
    request.overlay = m_refType != kAttachment;
    request.flags = 0;
    request.insertionPoint = {m_insertPointX, m_insertPointY, m_insertPointZ};
    request.scale = {m_scaleX, m_scaleY, m_scaleZ};
    request.rotation = m_rotAngle;
    request.objectId = {};
    request.geolocation = m_bUseGeoLocation;
    request.unitFactor = 1;
    request.blockName = mpCoreData.blockName;
    request.path = mpCoreData.pathToStore;
    // Both copies are needed: the request's goes to the host, and requestForFile reads the data's
    // to choose between the two lists of paths.
    request.relativePath = mpCoreData.isRelativePath = m_pathType == kRelativePath;
    saveDefaultValues();
}

// doInit reads the three prompts and gXrefType back for the next dialog. A cancelled dialog does
// not get here, so it leaves them as they were.
void KvOCXrefViewController::saveDefaultValues() const
{
    s_bDefInsertPrompt = m_specifyLocationOnScreen;
    s_bDefScalePrompt = m_specifyScaleOnScreen;
    s_bDefUniformScale = m_uniformScale;
    s_bDefRotatePrompt = m_specifyRotationOnScreen;
    s_nDefPathType = m_pathType;
    gXrefType = static_cast<short>(m_refType);
}

void KvOCXrefViewController::xrefItemSelectionDidChange(const KvOCXrefItems& selected)
{
    Util::Guarded([&] {
        // Anything but exactly one entry of this type leaves the entry shown, and the shared data,
        // unchanged.
        const Item item = selected.size() == 1 ? std::dynamic_pointer_cast<KvOCDwgXrefItem>(selected[0]) : nullptr;
        if (!item)
            return;
        if (!hasMultipleXrefs())
            offerGeoDataOf(item->blockPath.toStdWString());
        fillXrefItemInfo(item);
    });
}

KvOCXrefItems KvOCXrefViewController::newFilesWillBeAdded(const QStringList& paths, const KvOCXrefItems&)
{
    KvOCXrefItems added;
    Util::Guarded([&] {
        if (paths.size() != 1 || paths[0].isEmpty())
            return;
        const Text path = paths[0].toStdWString();
        handleMultiOrSingleXrefPath(/*single*/ true, path);
        const Item item = xrefItemWithPath(path, mpCoreData.blockName);
        fillXrefItemInfo(item);
        added.push_back(item);
    });
    return added;
}

void KvOCXrefViewController::onSelchangePathTypecombo()
{
    if (!m_selectedXrefItem)
        return;
    // Starts again from the entry's own path, since pathToStore may already be relative from the
    // last choice. If no relative path is possible, m_pathType is kFullPath by the time the view
    // is told.
    Text path = m_selectedXrefItem->blockPath.toStdWString();
    processPathTypeForXref(path);
    mpCoreData.pathToStore = path;
    showDetailsAgain();
}

KvOCXrefViewController::Item KvOCXrefViewController::xrefItemWithPath(const Text& path, const Text& blockName)
{
    auto item = std::make_shared<KvOCDwgXrefItem>();
    item->name = item->blockName = wcharToNSString(blockName);
    item->blockPath = wcharToNSString(path);
    return item;
}

void KvOCXrefViewController::fillXrefItemInfo(const Item& item)
{
    m_selectedXrefItem = item;
    Text path = item->blockPath.toStdWString();
    bool annotative = false;
    // A URL is stored as given, and its local path serves for reading the units and for display.
    // The path type is fixed to full and the choice withdrawn.
    if (KvString localPath; isUrl(path, &localPath)) {
        m_pathFound = m_pathSaved = wcharToNSString(localPath);
        m_xrefInsUnits = xRefInsUnits(localPath, annotative);
        m_pathType = kFullPath;
        m_allowPathType = false;
    } else {
        m_pathFound = item->blockPath;
        m_xrefInsUnits = xRefInsUnits(path, annotative);
        m_allowPathType = true;
        processPathTypeForXref(path);
    }
    if (item->isSummary())
        m_pathFound = m_pathSaved = item->name;

    m_blockName = item->blockName;
    mpCoreData.blockName = item->blockName.toStdWString();
    // Taken only now, because processPathTypeForXref may have made `path` relative.
    mpCoreData.pathToStore = path;

    m_blockUnit = wcharToNSString(kvedGetUnitsValueString(m_xrefInsUnits));
    m_unitConversionFactor = annotative ? 1 : unitFactorInCurrentDrawing(m_xrefInsUnits);
    m_blockFactor = wcharToNSString(unitFactorText(m_unitConversionFactor));
    generateDetailedInfo(*item);
    emit changed();
}

void KvOCXrefViewController::generateDetailedInfo(KvOCDwgXrefItem& item) const
{
    const QString block = GetResourceString("IDS_XREFATTACH_DETAIL_GROUP_BLOCK");
    const QString path = GetResourceString("IDS_XREFATTACH_DETAIL_GROUP_PATH");
    const auto add = [&](const QString& nameKey, const QString& value, const QString& group) {
        item.addDetailsEntryWithName(GetResourceString(nameKey), value, group);
    };
    // An entry's details are built again after each edit, so the old rows go first or they would
    // pile up.
    item.detailsTreeNodes.clear();
    add("IDS_XREFATTACH_DETAIL_BLOCKNAME", wcharToNSString(mpCoreData.blockName), block);
    add("IDS_XREFATTACH_DETAIL_UNIT", m_blockUnit, block);
    add("IDS_XREFATTACH_DETAIL_FACTOR", m_blockFactor, block);
    add("IDS_XREFATTACH_DETAIL_FOUNDPATH", m_pathFound, path);
    add("IDS_XREFATTACH_DETAIL_SAVEDPATH", m_pathSaved, path);
}

void KvOCXrefViewController::showDetailsAgain()
{
    if (m_selectedXrefItem)
        generateDetailedInfo(*m_selectedXrefItem);
    if (mpParentWindowController)
        mpParentWindowController->reloadDetails();
    emit changed();
}

// `path` comes back relative only if that type is chosen and possible. With kNoPath it stays whole
// and only the text shown is cut to the file name; the request's keepPath carries the choice.
void KvOCXrefViewController::processPathTypeForXref(Text& path)
{
    // An unnamed drawing has no folder to start from: the host makes the path relative at the first save.
    if (m_pathType == kRelativePath && IsCurrentDwgNamed() && !makeRelative(path)) {
        VnHostMessageBox::simple(ResourceString(L"IDS_XREFATTACH_RELPATH_CANNOTASSIGN"), VnHostMessageBox::kWarningIcon,
                                 nullptr);
        m_pathType = kFullPath;
    }
    if (hasMultipleXrefs())
        return;
    const bool keepsPath = m_pathType == kRelativePath || m_pathType == kFullPath;
    m_pathSaved = wcharToNSString(keepsPath ? KvString(path) : fileNameOf(path));
}

bool KvOCXrefViewController::makeRelative(Text& path) const
{
    // For several files the answer is already settled and `relative` stays empty; requestForFile
    // takes their paths from the data's lists instead.
    VnXREFString relative;
    const bool possible = hasMultipleXrefs()
                              ? m_bAllowRelativeMultiple
                              : AttachUtil::ConstructRelativePath(path, mpCoreData.drawingFolder, relative);
    if (possible)
        path = relative;
    return possible;
}

int KvOCXrefViewController::xRefInsUnits(const Text& path, bool& annotative)
{
    KvDbDatabase drawing;
    const bool read = drawing.readDwgFile(path, KvDbDatabase::kShareAll, false, nullptr) == Korv::kOk;
    annotative = read && drawing.annotativeDwg();
    // A file that cannot be read reports units 0, which unitFactorInCurrentDrawing turns into a
    // factor of 1, so its entry can still be shown.
    return read ? drawing.insunits() : 0;
}
