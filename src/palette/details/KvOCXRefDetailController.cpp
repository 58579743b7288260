/*
 * Runs the form that the details panels share. Each text field's object name is also a property
 * name: readProperties() fills the fields through property(), and a committed edit goes back
 * through setProperty(). The setters leave the work that depends on the kind of reference to
 * rename() and performSetSavedPath(). A changed path makes the container rebuild the tree, which
 * replaces the row, so the row and its record are fetched from the container at each use and not
 * stored here.
 */
#include "palette/details/KvOCXRefDetailController.h"

#include "hostdb/DocData.h"
#include "hostdb/Guarded.h"
#include "hostdb/KrxUtil.h"
#include "hostdb/Kved.h"
#include "hostdb/PathKinds.h"
#include "operations/KvApplySamePathToXRefs.h"
#include "operations/LocalStrings.h"
#include "operations/ReferenceQueries.h"
#include "palette/details/DetailTexts.h"
#include "palette/details/Formatters.h"
#include "palette/details/KvOCXRefDetailContainerController.h"
#include "palette/details/PreviewWell.h"
#include "palette/details/ReferenceForm.h"
#include "palette/items/KvOCXrefTreeNodeItem.h"

#include "ui_XRefDetailForm.h"

#include <korvel/Editor.h>
#include <korvel/Xrefs.h>
#include <korvel/ui/Conversions.h>

void KvOCXRefDetailController::viewDidLoad()
{
    // Takes in the shared fields and the kind's own, so the loops over m_fields serve both.
    m_fields = view()->findChildren<KvOCUiTextField*>();
    // Each kind's view has to contain a ReferenceForm, which is used right away; the PreviewWell
    // is optional and tested for null.
    m_form = view()->findChild<ReferenceForm*>();
    m_previewWell = view()->findChild<PreviewWell*>();
    alignCaptions();

    const Ui::XRefDetailForm& form = m_form->fields();
    form.referenceName->setFormatter(std::make_unique<KvOCXrefNameFormatter>());
    form.savedPath->setFormatter(std::make_unique<KvOCXrefPathFormatter>(*this));
    for (KvOCUiTextField* field : std::as_const(m_fields)) {
        // Every field starts read-only; readProperties() opens the name and the path when the row
        // allows it.
        field->setReadOnly(true);
        connect(field, &KvOCUiTextField::committed, this, [this, field](const QString& text) {
            // Guarded apart from the update that follows, so that a setter that throws still lets
            // the fields be read again.
            Util::Guarded([&] { setProperty(qPrintable(field->objectName()), text); });
            // A change that came to nothing must not go on showing as if it had been made.
            Util::Guarded([this] { updateDetails(); });
        });
    }
    connect(form.browseButton, &QToolButton::clicked, this,
            [this] { Util::Guarded([this] { selectFileAsSavedPath(); }); });
    connect(this, &KvOCXRefDetailController::detailsChanged, this, &KvOCXRefDetailController::readProperties);
}

// The shared fields and a kind's own are separate forms, which should look like one.
void KvOCXRefDetailController::alignCaptions()
{
    QList<QLabel*> captions = view()->findChildren<QLabel*>();
    // A label with a buddy is a field's caption; other labels keep their own look and width.
    captions.removeIf([](const QLabel* label) { return !label->buddy(); });
    int width = 0;
    for (QLabel* caption : std::as_const(captions)) {
        caption->setForegroundRole(QPalette::PlaceholderText);
        caption->setAlignment(Qt::AlignRight | Qt::AlignTop);
        caption->setIndent(0);
        caption->setContentsMargins(0, KvOCUiTextField::kTextMargin, 0, 0);
        // The indent and margins are set before this because sizeHint() includes them. The widest
        // caption decides for all: widths of 60, 85 and 72 all become 85.
        width = std::max(width, caption->sizeHint().width());
    }
    for (QLabel* caption : std::as_const(captions))
        caption->setFixedWidth(width);
}

void KvOCXRefDetailController::readProperties()
{
    // Each on its own, so that a failure leaves no field showing the row before.
    for (KvOCUiTextField* field : std::as_const(m_fields))
        field->setText(Util::Guarded([&] { return property(qPrintable(field->objectName())).toString(); }, {}));
    if (m_previewWell)
        m_previewWell->setSource([this] { return preview(); });

    const Ui::XRefDetailForm& form = m_form->fields();
    // A check that throws counts as a no, so the field stays read-only.
    form.referenceName->setReadOnly(!Util::Guarded([this] { return isNameEditable(); }, false));
    form.savedPath->setReadOnly(!Util::Guarded([this] { return isSavedPathEditable(); }, false));
    form.browseButton->setVisible(canStorePath() && !form.savedPath->isReadOnly());
    // Hiding the row takes the caption away together with the field.
    form.formLayout->setRowVisible(form.pendingRaltivePath,
                                   Util::Guarded([this] { return isShowPendingRaltivePath(); }, false));
}

void KvOCXRefDetailController::abortEditing()
{
    for (KvOCUiTextField* field : std::as_const(m_fields))
        field->abortEditing();
}

Attachment::FileData* KvOCXRefDetailController::fileData() const
{
    return m_container.currentFileData();
}

KvDbObjectId KvOCXRefDetailController::objectId() const
{
    const Attachment::FileData* record = fileData();
    return record ? record->KvdbObjectId() : KvDbObjectId();
}

const KvOCGeneralTreeNodeItem* KvOCXRefDetailController::currentRow() const
{
    return m_container.currentTreeNode();
}

QString KvOCXRefDetailController::referenceName() const
{
    const Attachment::FileData* record = fileData();
    return record ? wcharToNSString(record->DisplayName()) : QString();
}

QString KvOCXRefDetailController::status() const
{
    const Attachment::FileData* record = fileData();
    if (!record)
        return {};
    // The host drawing is open rather than referenced, so its record's status is not looked at.
    if (record->FileType() == Attachment::FileType::kHostDrawing)
        return GetLocalString("IDS_LVSTATUS_OPENED");
    return statusText(record->FileDataStatus());
}

std::optional<KvFileManager::Attributes> KvOCXRefDetailController::fileAttributes() const
{
    const Attachment::FileData* record = fileData();
    if (!record)
        return std::nullopt;
    const QString path = wcharToNSString(record->FullFileName());
    // Zero means that the file can be read; otherwise size and date stay blank.
    return KvFileManager::pathHasReadAccess(path) == 0 ? KvFileManager::attributesOfItemAtPath(path) : std::nullopt;
}

QString KvOCXRefDetailController::size() const
{
    const auto attributes = fileAttributes();
    return attributes ? sizeText(attributes->size) : QString();
}

QString KvOCXRefDetailController::date() const
{
    const auto attributes = fileAttributes();
    return attributes ? dateText(attributes->modificationDate) : QString();
}

QString KvOCXRefDetailController::foundAt() const
{
    return GetFoundAtPath(fileData());
}

bool KvOCXRefDetailController::isNameEditable() const
{
    // The record comes from the current row, so once fileData() is not null, currentRow() is not
    // null either. The order of the two tests matters.
    return fileData() && !currentRow()->isNested();
}

bool KvOCXRefDetailController::isShowPendingRaltivePath() const
{
    KvOCGeneralTreeNodeItem* row = m_container.currentTreeNode();
    // Asks for an unnamed drawing and a row below depth 0 that has a context menu.
    return !IsCurrentDwgNamed() && row && row->depth() != 0 && row->contextMenu();
}

QString KvOCXRefDetailController::pendingRaltivePath() const
{
    // The host is asked for its mark only when there is a record and the line is on show; in all
    // other cases the answer is No.
    const bool pending =
        fileData() && isShowPendingRaltivePath() && kvedIsMarkedForDelayXRefRelativePathResolve(objectId());
    return GetLocalString(pending ? "Yes" : "No");
}

void KvOCXRefDetailController::setReferenceName(const QString& name)
{
    // An empty name is ignored, and the update after the commit puts the old one back.
    if (fileData() && !name.isEmpty())
        rename(referenceName().toStdWString(), name.toStdWString());
}

// Changes the row's record only; telling the host is the part of rename().
void KvOCXRefDetailController::setDisplayName(const std::wstring& name)
{
    if (Attachment::FileData* record = fileData())
        record->SetDisplayName(name);
}

SavePathCheck KvOCXRefDetailController::checkSavePath(const QString& path) const
{
    const auto& rows = m_container.xrefValidTreeNodes();
    // The record of the first valid row goes along for the check, or null while there are no rows.
    return checkSavePathFor(path.toStdWString(), fileData(), rows.empty() ? nullptr : rows.front()->fileData());
}

void KvOCXRefDetailController::setSavedPath(const QString& typed)
{
    // Working out the path to save may mark the reference, so a kind that stores none stops here.
    if (!fileData() || typed.isNull() || !canStorePath())
        return;
    // Kept in a variable because the refresh below replaces the row that objectId() reads from.
    const KvDbObjectId id = objectId();
    const std::wstring current = savedPath().toStdWString();
    const std::wstring wanted = typed.toStdWString();
    // Read before the change, since foundAt() would afterwards describe the new path. With the
    // file found, typing Plan.dwg over plan.dwg ends at the test below; with it missing, only an
    // identical text does.
    const bool hadFound = !foundAt().isEmpty();
    // Where the disk minds letter case, that may be the very reason why the file is missing.
    if (hadFound ? equalButForCase(current, wanted) : current == wanted)
        return;

    std::wstring found = wanted;
    // An absolute path is taken as typed. A relative one must be found by the host's search, which
    // puts its result in found; if it is not found, nothing is changed.
    if (!FvxUtil::IsPathAbsolute(wanted) && kved::FindFile(wanted, found) != Korv::kResultNormal)
        return;
    const std::wstring toSave = KrxUtil::getNewRelativeSavedPath(id, wanted, found);
    const bool succeeded = performSetSavedPath(wcharToNSString(found), wcharToNSString(toSave));
    // Also after a failure: a drawing keeps the path that it could not be loaded from, and an underlay has been loaded
    // again from its old one.
    m_container.refreshDetailForObjectId(id);
    // Only the repair of a missing file goes on to the other references; a change from one found
    // file to another stops here.
    if (!succeeded || hadFound)
        return;

    // The cache is emptied before the other references are handled, so that nothing stored before
    // the change is used for them. A database without a document has no cache to empty.
    if (const KvApDocument* document = KrxUtil::GetDocFromDb(id.database()))
        ovik_service::CDocData::Of(*document).GetRequestCache().clear();
    applySamePathToOtherXRefs(id, current, toSave, found);
    // A second rebuild, because the first one ran before the other references were handled.
    m_container.refreshBriefView();
}

// Serves the browse button and the container's selectNewPathFor(). A chosen file takes the same
// way as a typed path, through setSavedPath(), and a null choice changes nothing.
void KvOCXRefDetailController::selectFileAsSavedPath()
{
    if (!isSavedPathEditable())
        return;
    const KvDbObjectId id = objectId();
    const QString chosen = selectFileFromDialog();
    // The tree may have been rebuilt while the chooser was open, and another row have taken this one's place.
    if (!chosen.isNull() && m_container.showDetailForObjectId(id))
        setSavedPath(chosen);
}
