// The tree controller's life, and how it refreshes the rows.
#include "palette/tree/KvOCXRefViewController.h"

#include "hostdb/DatabaseUtil.h"
#include "hostdb/Guarded.h"
#include "hostdb/KrxUtil.h"
#include "hostdb/RequestCache.h"
#include "model/ApplicationException.h"
#include "operations/KvXrefResourceManager.h"
#include "operations/LocalStrings.h"
#include "palette/KvOCXRefViewContainerController.h"
#include "palette/reactors/KvXRefEditorReactor.h"
#include "palette/tree/ContextMenus.h"
#include "palette/tree/KvOCXrefImageAndTextCell.h"
#include "palette/tree/ReferenceHilighter.h"
#include "palette/tree/TreePosition.h"
#include "palette/tree/XrefTreeBuilder.h"
#include "palette/tree/XrefTreeModel.h"
#include "requests/AttachmentName.h"
#include "requests/FilenameAndType.h"
#include "requests/KorvelChildren.h"
#include "requests/MostRecent.h"
#include "ui_XRefViewer.h"

#include <korvel/ui/Stylizer.h>

#include <QScopedValueRollback>

namespace {

// Swallows ApplicationException alone; whatever else the requests throw goes on to the caller.
template <class Requests>
void ignoringRequestFailure(Requests requests)
{
    try {
        requests();
    } catch (const Util::Exceptions::ApplicationException&) {
    }
}

// For one record or a list of them.
template <class Dependencies>
void mostRecentRequest(const KvApDocument& document, Dependencies& dependencies)
{
    // Each request has a guard of its own, so a failure of the first does not keep the second from
    // running.
    ignoringRequestFailure([&] { Request::MostRecent(nullptr, document, dependencies, Request::kContextPalette); });
    ignoringRequestFailure([&] { Request::AttachmentName(document, dependencies); });
}

} // namespace

KvOCXRefViewController::KvOCXRefViewController(KvDbDatabase* database)
    : m_model(std::make_unique<XrefTreeModel>()),
      m_hilighter(std::make_unique<ReferenceHilighter>()),
      m_editorReactor(std::make_unique<KvXRefEditorReactor>())
{
    // The view must be loaded before the refresh, which uses m_treeView and m_menus at once;
    // loadView is what sets them.
    view();
    refreshWith(database);

    // The editor gets a plain pointer while m_editorReactor keeps the ownership, so the destructor
    // has to take the reactor back.
    if (KvEditor* editor = kvedEditor())
        editor->addReactor(m_editorReactor.get());
    connect(&KvOCStylizer::instance(), &KvOCStylizer::themeChanged, this,
            [this] { Util::Guarded([this] { themeChanged(); }); });
}

KvOCXRefViewController::~KvOCXRefViewController()
{
    // This body runs before the members are destroyed, so the editor has let go of the reactor by
    // the time it is freed.
    if (KvEditor* editor = kvedEditor())
        editor->removeReactor(m_editorReactor.get());
}

QWidget* KvOCXRefViewController::loadView()
{
    auto* widget = new QWidget;
    Ui::XRefViewer layout;
    layout.setupUi(widget);

    m_treeView = layout.treeView;
    m_treeView->setAccessibleName(GetLocalString(QStringLiteral("External References")));
    // The palette shows through.
    m_treeView->viewport()->setAutoFillBackground(false);
    m_treeView->setController(this);
    m_treeView->setItemDelegate(new KvOCXrefImageAndTextCell(this, m_treeView));
    m_treeView->setModel(m_model.get());
    m_menus = std::make_unique<ContextMenus>(*this, *m_treeView);
    // Only after setModel, which gives the tree a new selection model; a connection made earlier
    // would listen to the wrong one.
    connect(m_treeView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { Util::Guarded([this] { outlineViewSelectionDidChange(); }); });
    return widget;
}

KvOCXRefViewContainerController* KvOCXRefViewController::container() const
{
    return m_container;
}

void KvOCXRefViewController::setContainer(KvOCXRefViewContainerController* container)
{
    m_container = container;
}

KvApDocument* KvOCXRefViewController::document() const
{
    return KrxUtil::GetDocFromDb(m_database);
}

void KvOCXRefViewController::themeChanged()
{
    if (resourceManager)
        resourceManager->updateResource();
    refreshWithCurrentDb();
}

void KvOCXRefViewController::refreshWithCurrentDb()
{
    refreshWith(FvxUtil::WorkingDatabase());
}

void KvOCXRefViewController::refreshWithNullDb()
{
    refreshWith(nullptr);
}

void KvOCXRefViewController::refreshWith(KvDbDatabase* database)
{
    // The rows that a menu or the highlight were made for are about to go.
    m_menus->closeAll();
    // Read before clearHighlight runs, so that showSelection at the end learns how things stood
    // when the refresh began.
    const bool wasHighlighted = m_selectionIsHighlighted;
    Util::Guarded([this] { clearHighlight(); });

    {
        // True until the end of this block, also when something throws. The flag is back at its
        // old value before showSelection runs.
        const QScopedValueRollback inRefresh(m_inRefresh, true);
        // Must be made while the old rows still exist, since it notes what is selected and where
        // the tree is scrolled to.
        const TreePosition position(*m_treeView);
        // The exchange stores the new database, which the build below reads, and answers the old
        // one for the comparison. Going from drawing A to B gives false; refreshing A again, or
        // null after null, gives true.
        const bool sameDrawing = std::exchange(m_database, database) == database;

        // The old rows go first, so that the new ones take their memory.
        m_model->setTree({});
        // Rows of another drawing would be worse than none, so a rebuild that fails leaves the tree empty.
        setXrefTreeNodeRoots(Util::Guarded([this] { return XrefTreeBuilder::build(m_database, *m_menus); }, {}));
        // What was chosen in one drawing means nothing in another.
        if (sameDrawing)
            position.restore(*m_treeView);
        else
            m_treeView->scrollToTop();
    }
    showSelection(wasHighlighted);
}

const std::vector<KvOCXRefViewController::ItemPointer>& KvOCXRefViewController::xrefTreeNodeRoots() const
{
    return m_model->tree().xrefTreeNodeRoots;
}

void KvOCXRefViewController::setXrefTreeNodeRoots(XrefTree tree)
{
    m_model->setTree(std::move(tree));
    // Asked of the model, because the tree passed in has been moved from by now.
    m_treeView->makeRoomForDepth(m_model->tree().greatestDepth);
    m_treeView->expandAll();
}

void KvOCXRefViewController::updateNode(KvOCXrefTreeNodeItem* item)
{
    // Without a row, a record or an open document there is nothing to request, and the row stays
    // as it is.
    const KvApDocument* shown = document();
    if (!item || !item->fileData() || !shown)
        return;

    // The requests work on a copy, which is then handed back to the row. As their failures are
    // ignored, the row is given the copy and redrawn even when neither request succeeded.
    Attachment::FileData record = *item->fileData();
    mostRecentRequest(*shown, record);
    item->setFileData(&record);
    m_model->reloadRow(*item);
}

const std::vector<KvOCXrefTreeNodeItem*>& KvOCXRefViewController::xrefValidTreeNodes() const
{
    return m_model->tree().xrefValidTreeNodes;
}

bool KvOCXRefViewController::isNested(const KvOCGeneralTreeNodeItem* item) const
{
    // A row below the top level is nested by its depth alone. A top-level row still counts as
    // nested when the id of its record is a key in the tree's map. A null item, or a top-level row
    // without a record, is not nested.
    if (item && item->depth() > KvOCGeneralTreeNodeItem::kTopLevelDepth)
        return true;

    // By the record's id and not the row's, which opens the object of an image: painting comes through here.
    const auto* reference = dynamic_cast<const KvOCXrefTreeNodeItem*>(item);
    return reference && reference->fileData() &&
           m_model->tree().fileIdentiferMap.contains(reference->fileData()->KvdbObjectId());
}

void KvOCXRefViewController::updateFileData() const
{
    updateActiveDwg();
    updateOtherXrefs();
}

void KvOCXRefViewController::updateActiveDwg() const
{
    const KvApDocument* shown = document();
    if (!shown)
        return;

    // A copy of the constant, filled by the requests and dropped on return. The two direct
    // requests stand outside any guard, so their exceptions reach the caller; those inside
    // mostRecentRequest do not.
    Attachment::FileData record = Attachment::FileData::kActiveDwg;
    Request::FilenameAndType(*shown, record);
    Request::AttachmentName(*shown, record);
    mostRecentRequest(*shown, record);
}

void KvOCXRefViewController::updateOtherXrefs() const
{
    const KvApDocument* shown = document();
    if (!shown)
        return;

    // One guard around the whole chain: if listing the children fails, the later requests have no
    // records to work on and are skipped as well.
    ignoringRequestFailure([shown] {
        // Lives to the end of the lambda, so that it spans all the requests below.
        const ovik_service::AutoEnableRequestCache cache(*shown);
        std::vector<Attachment::FileData> records = Request::KorvelChildren(*shown);
        Request::FilenameAndType(*shown, records);
        Request::AttachmentName(*shown, records);
        if (!records.empty())
            mostRecentRequest(*shown, records);
    });
}
