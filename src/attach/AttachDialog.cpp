/*
 * Runs the modal attach dialog over a KvXrefDialogData and hands the result to the host. Each
 * entry point builds the data first and then a KvOCXrefViewController on top of it. The dialog
 * edits the data through that controller, applyChanges writes the request after OK, and
 * HandleMultiXrefFiles passes on either that one request or a copy per block name. Cancelling
 * leaves before the request is written.
 */
#include "attach/AttachDialog.h"

#include "attach/KvOCXrefViewController.h"
#include "hostdb/Guarded.h"
#include "operations/DrawingContext.h"

#include <korvel/Dialogs.h>
#include <korvel/Documents.h>

namespace {

// Keeps the current document current for the length of a scope.
class DocumentActivationStop {
public:
    DocumentActivationStop()
    {
        // The manager is remembered only if the stop succeeded, so that the destructor does not
        // lift one that was not set here.
        if (KvApDocManager* manager = kvapDocManager(); manager && manager->stopDocumentActivation() == Korv::kOk)
            m_stopped = manager;
    }
    ~DocumentActivationStop()
    {
        if (m_stopped)
            m_stopped->allowDocumentActivation();
    }
    DocumentActivationStop(const DocumentActivationStop&) = delete;

private:
    KvApDocManager* m_stopped = nullptr;
};

bool confirmedInDialog(KvOCXrefViewController& options)
{
    KvOCAttachController dialog(options.xrefItems(), {options.selectedXrefItem()}, KvOCAttachController::kDrawingFiles);
    dialog.setOptionView(options.view());
    dialog.setAttachDelegate(&options);
    // OK attaches the several files whatever is selected, so one more would be listed and then left out.
    dialog.setCanAddFiles(!options.hasMultipleXrefs());
    // The dialog is local to this function. The controller holds it by QPointer, which turns null
    // when the dialog goes, so applyChanges can still run afterwards.
    options.setParentWindowController(&dialog);
    return dialog.showModalWindow() == kAnswerOk;
}

void attachEntryShown(KvXrefDialogData& data)
{
    // Without a block name nothing is handed over, but the drawing context is updated either way.
    if (!data.attachRequest->blockName.empty())
        HandleMultiXrefFiles(data, /*several*/ false);
    updateDrawingContext();
}

KorvXrefAttach requestForFile(const KvXrefDialogData& data, std::size_t index)
{
    const KorvXrefAttach& shared = *data.attachRequest;
    KorvXrefAttach request;
    request.targetDatabase = shared.targetDatabase;
    request.pointOnScreen = shared.pointOnScreen;
    request.scaleOnScreen = shared.scaleOnScreen;
    request.rotationOnScreen = shared.rotationOnScreen;
    request.keepPath = shared.keepPath;
    request.newXref = shared.newXref;
    request.overlay = shared.overlay;
    request.relativePath = shared.relativePath;

    // A file's own geographic record replaces the point and rotation from the dialog; its scale
    // goes into unitFactor, and `scale` keeps its initial value.
    if (shared.geolocation && index < data.geoRecords.size()) {
        const KvXrefDialogData::GeoRecord& place = data.geoRecords[index];
        request.insertionPoint = place.insertionPoint;
        request.rotation = place.rotation;
        request.unitFactor = place.scale;
    } else {
        request.insertionPoint = shared.insertionPoint;
        request.scale = shared.scale;
        request.rotation = shared.rotation;
    }

    // With relative paths wanted but only two in the list, files 0 and 1 take theirs and file 2
    // falls back to its path in inputFiles.
    const bool relative = shared.keepPath && data.isRelativePath && index < data.relativePaths.size();
    request.blockName = data.blockNames[index];
    request.path = relative ? data.relativePaths[index] : data.inputFiles.at(index);
    return request;
}

} // namespace

void xattach()
{
    Util::Guarded(InvokeUnderlayXrefAttach);
}

void xattachCommand()
{
    Util::Guarded(InvokeUnderlayXrefAttachCommand);
}

void XAttachUI(const KvXrefDialogData::TextList& paths)
{
    if (paths.size() == 1)
        xattachSingleFile(paths.front());
    else
        xattachMultiFiles(paths);
}

void xattachSingleFile(const CStdStr<wchar_t>& path)
{
    Util::Guarded([&] {
        KvXrefDialogData data;
        data.isSingleFile = true;
        data.inputFile = path;
        KvOCXrefViewController options(data);

        // Held through applyChanges and the attaching as well, since HandleMultiXrefFiles asks for
        // curDwg() only then.
        const DocumentActivationStop stayInThisDrawing;
        if (!confirmedInDialog(options))
            return;
        options.applyChanges();
        attachEntryShown(data);
    });
}

void xattachMultiFiles(const KvXrefDialogData::TextList& paths)
{
    Util::Guarded([&] {
        KvXrefDialogData data;
        data.isMultipleFiles = true;
        data.inputFiles = paths;
        KvOCXrefViewController options(data);

        if (!confirmedInDialog(options))
            return;
        options.applyChanges();
        if (options.hasMultipleXrefs())
            HandleMultiXrefFiles(data, /*several*/ true);
        else
            attachEntryShown(data);
    });
}

void HandleMultiXrefFiles(KvXrefDialogData& data, bool several)
{
    Util::Guarded([&] {
        data.attachRequest->targetDatabase = curDwg();
        if (!several) {
            applyXrefDialogChanges({data.attachRequest.get()});
            return;
        }
        // A list, unlike a vector, keeps its elements in place as it grows, so the pointers in
        // `hooks` stay valid. Both lists live until applyXrefDialogChanges returns.
        std::list<KorvXrefAttach> requests;
        std::list<KvEdXrefDlgHook*> hooks;
        for (std::size_t index = 0; index < data.blockNames.size(); ++index)
            hooks.push_back(&requests.emplace_back(requestForFile(data, index)));
        applyXrefDialogChanges(hooks);
    });
}
