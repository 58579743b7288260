#include "palette/items/KvOCGeneralTreeNodeItem.h"

#include "hostdb/DatabaseUtil.h"
#include "palette/ManagerAccess.h"
#include "palette/items/MenuEntries.h"

#include <korvel/Documents.h>

#include <QMenu>

KvOCGeneralTreeNodeItem::KvOCGeneralTreeNodeItem() = default;
KvOCGeneralTreeNodeItem::~KvOCGeneralTreeNodeItem() = default;

std::shared_ptr<KvOCGeneralTreeNodeItem> KvOCGeneralTreeNodeItem::shared()
{
    return std::static_pointer_cast<KvOCGeneralTreeNodeItem>(shared_from_this());
}

KvOCGeneralTreeNodeItem* KvOCGeneralTreeNodeItem::parent() const
{
    return static_cast<KvOCGeneralTreeNodeItem*>(KvOCTreeNodeItem::parent());
}

void KvOCGeneralTreeNodeItem::setParent(KvOCGeneralTreeNodeItem* parent)
{
    countInParent(-1);
    KvOCTreeNodeItem::setParent(parent);
    countInParent(+1);
    m_depth = parent ? parent->depth() + 1 : 0;
}

KvOCGeneralTreeNodeItem* KvOCGeneralTreeNodeItem::childAt(int position) const
{
    if (position < 0 || position >= childCount())
        return nullptr;
    return static_cast<KvOCGeneralTreeNodeItem*>(children()[static_cast<std::size_t>(position)].get());
}

bool KvOCGeneralTreeNodeItem::isNested() const
{
    return depth() > kTopLevelDepth || ManagerAccess::isNested(this);
}

bool KvOCGeneralTreeNodeItem::isQuiescent() const
{
    const KvApDocument* document = kvapCurrentDocument();
    return !document || document->isQuiescent();
}

bool KvOCGeneralTreeNodeItem::isBrokenStatus(XrefTreeNodeStatus status)
{
    return status == XrefTreeNodeStatus::kNotFound || status == XrefTreeNodeStatus::kAccessDenied;
}

void KvOCGeneralTreeNodeItem::setShownStatus(XrefTreeNodeStatus status)
{
    countInParent(-1);
    m_shownStatus = status;
    countInParent(+1);
}

void KvOCGeneralTreeNodeItem::countInParent(int change)
{
    if (parent() && isBrokenStatus(m_shownStatus))
        parent()->m_brokenChildCount += change;
}

QMenu* KvOCGeneralTreeNodeItem::contextMenu()
{
    return sharedMenu();
}

QMenu* KvOCGeneralTreeNodeItem::sharedMenu() const
{
    return m_contextMenu;
}

void KvOCGeneralTreeNodeItem::setContextMenu(QMenu* menu)
{
    m_contextMenu = menu;
}

void KvOCGeneralTreeNodeItem::resetAllMenuItemsFor(QMenu* menu)
{
    MenuEntries::resetAll(menu, true);

    // A menu that can show its reference in the model has that entry first.
    static_assert(int{XrefMenu::kShowInModel} == OtherFilesMenu::kShowInModel);
    const KvDbDatabase* database = FvxUtil::WorkingDatabase();
    if (database && !database->tilemode())
        MenuEntries::disable(menu, {XrefMenu::kShowInModel});
}

void KvOCGeneralTreeNodeItem::updatePathMenuState(QMenu* submenu) const
{
    using namespace PathMenu;
    MenuEntries::setEnabled(submenu, {kMakeAbsolute, kMakeRelative, kRemovePath}, !isNested());
}

void KvOCGeneralTreeNodeItem::onAddSecurePath()
{
    if (KvApDocument* document = kvapCurrentDocument())
        kvapDocManager()->sendStringToExecute(document, L"_SECUREPATHDIALOG\n", /*activate=*/true,
                                              /*wrapUpInactiveDocument=*/false, /*echo=*/false);
}
