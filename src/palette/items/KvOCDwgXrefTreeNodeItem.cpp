#include "palette/items/KvOCDwgXrefTreeNodeItem.h"

#include "hostdb/Kved.h"
#include "operations/KvXrefResourceManager.h"
#include "operations/LocalStrings.h"
#include "operations/NamedLine.h"
#include "operations/XrefOperations.h"
#include "palette/ManagerAccess.h"
#include "palette/items/HostLines.h"
#include "palette/items/MenuEntries.h"

#include <korvel/Dialogs.h>
#include <korvel/Xrefs.h>

#include <QMenu>

#include <algorithm>
#include <stdexcept>

namespace {

using Status = XrefTreeNodeStatus;
using Icons = KvXrefResourceManager;

// Values of "DWGCOMPAREMODE" and "XCOMPAREENABLE".
constexpr short kNoComparison = 0;
constexpr short kComparingReference = 3;
constexpr short kCompareDisabled = 0;
constexpr short kCompareOffered = 1;

// A variable that cannot be read as a number counts as 0.
short compareVariable(const std::wstring& name)
{
    try {
        return kved::ShortVar(name);
    } catch (const std::range_error&) {
        return 0;
    }
}

bool comparisonIsRunning()
{
    return compareVariable(SysVar::kDwgCompareMode) == kComparingReference;
}

boost::optional<NamedLine> compareLine(const QString& name, std::wstring_view ending = L"\n")
{
    return NamedLine::make(L"_XCOMPARE ", name.toStdWString(), ending);
}

// What a reference shows while nothing is amiss with it.
Status kindOf(const KvDbBlockTableRecord& block, KvDbObjectId id)
{
    if (block.isFromOverlayReference())
        return Status::kOverlay;
    if (!block.isFromExternalReference())
        return Status::kNone;
    return ManagerAccess::xrefIsUnhandledComparable(id) ? Status::kComparable : Status::kLoaded;
}

Status unloadedFormOf(Status kind)
{
    if (kind == Status::kNone)
        return kind;
    return kind == Status::kOverlay ? Status::kUnloadedOverlay : Status::kUnloaded;
}

// None when the host cannot list them.
boost::optional<KvDbObjectIdArray> insertsOf(const KvDbBlockTableRecord& block)
{
    KvDbObjectIdArray inserts;
    if (block.getBlockReferenceIds(inserts, /*directOnly=*/true, /*forceValidity=*/false) != Korv::kOk)
        return boost::none;
    return inserts;
}

bool fileChanged(KvDbObjectId id)
{
    bool changed = false;
    kvedXrefNotifyCheckFileChanged(id, changed);
    return changed;
}

// Null when the block has none.
KvDbObjectId firstInsertOf(KvDbObjectId id)
{
    const KvDbObjectPointer<KvDbBlockTableRecord> block(id, KvDb::kRead);
    const auto inserts = block ? insertsOf(*block) : boost::none;
    return inserts && !inserts->empty() ? inserts->front() : KvDbObjectId();
}

} // namespace

KvOCDwgXrefTreeNodeItem::KvOCDwgXrefTreeNodeItem()
{
    static const QString title = GetLocalString(QStringLiteral("External References"));
    setTitle(title);
    setImage(xrefIcon(&Icons::dwgXrefImage));
}

KvOCDwgXrefTreeNodeItem::~KvOCDwgXrefTreeNodeItem() = default;

XrefTreeNodeStatus KvOCDwgXrefTreeNodeItem::getStatus() const
{
    const KvDbObjectId id = kvdbObjId();
    if (id.isNull())
        return Status::kNone;

    // The details show the record's status, so it is told what only the row finds out.
    const auto noting = [this](Pelvo::FileDataStatus::Value recordStatus, Status status) {
        fileData()->SetFileDataStatus(recordStatus);
        return status;
    };
    if (xrefIsInCompare(id))
        return noting(Pelvo::FileDataStatus::kInCompare, Status::kInCompare);

    const KvDbObjectPointer<KvDbBlockTableRecord> block(id, KvDb::kRead);
    if (!block)
        return Status::kNone;

    const Status kind = kindOf(*block, id);
    switch (block->isUnloaded() ? KvDb::kUnloaded : block->xrefStatus()) {
    case KvDb::kUnloaded:
        return unloadedFormOf(kind);
    case KvDb::kResolved:
        if (const auto inserts = insertsOf(*block); inserts && inserts->empty())
            return Status::kUnreferenced;
        return fileChanged(id) ? noting(Pelvo::FileDataStatus::kNeedsReloading, Status::kNeedsReloading) : kind;
    case KvDb::kUnreferenced:
        return Status::kUnreferenced;
    case KvDb::kNotFound:
        if (block->xrefReadSubstatus() == Korv::kFileBlocked)
            return noting(Pelvo::FileDataStatus::kReadAccessDenied, Status::kAccessDenied);
        return noting(Pelvo::FileDataStatus::kNotFound, Status::kNotFound);
    default:
        return kind;
    }
}

bool KvOCDwgXrefTreeNodeItem::xrefIsInCompare(const KvDbObjectId& id)
{
    if (!comparisonIsRunning())
        return false;
    KvDbObjectIdArray compared;
    KvDbObjectIdArray copies;
    kvdbComparedXref(compared, copies, nullptr);
    return std::ranges::find(compared, id) != compared.end();
}

QIcon KvOCDwgXrefTreeNodeItem::imageForStatus(XrefTreeNodeStatus status) const
{
    static constexpr std::pair<Status, XrefIcon> kIcons[] = {
        {Status::kLoaded, &Icons::dwgAttachedXrefImage},
        {Status::kUnloaded, &Icons::dwgUnloadedXrefImage},
        {Status::kOverlay, &Icons::dwgOverlayXrefImage},
        {Status::kUnloadedOverlay, &Icons::dwgUnloadedOverlayXrefImage},
        {Status::kNotFound, &Icons::dwgBrokenXrefImage},
        {Status::kAccessDenied, &Icons::dwgDeniedXrefImage},
        {Status::kUnreferenced, &Icons::dwgBrokenXrefImage},
        {Status::kNeedsReloading, &Icons::dwgReloadingXrefImage},
        {Status::kComparable, &Icons::dwgComparableXrefImage},
        {Status::kInCompare, &Icons::dwgInCompareXrefImage},
    };
    for (const auto& [iconStatus, icon] : kIcons)
        if (iconStatus == status)
            return xrefIcon(icon);
    return {};
}

bool KvOCDwgXrefTreeNodeItem::canEditInPlace() const
{
    const Status status = getStatus();
    return status == Status::kLoaded || status == Status::kOverlay;
}

QMenu* KvOCDwgXrefTreeNodeItem::xrefMenu() const
{
    return m_xrefMenu;
}

void KvOCDwgXrefTreeNodeItem::setXrefMenu(QMenu* menu)
{
    m_xrefMenu = menu;
}

QMenu* KvOCDwgXrefTreeNodeItem::brokenXrefMenu() const
{
    return m_brokenXrefMenu;
}

void KvOCDwgXrefTreeNodeItem::setBrokenXrefMenu(QMenu* menu)
{
    m_brokenXrefMenu = menu;
}

QMenu* KvOCDwgXrefTreeNodeItem::contextMenu()
{
    if (!shouldShowContextMenu())
        return nullptr;

    if (comparisonIsRunning()) {
        MenuEntries::resetAll(m_xrefMenu, false);
        MenuEntries::setEnabled(m_xrefMenu, {XrefMenu::kOpen}, true);
        return m_xrefMenu;
    }
    const Status status = getStatus();
    return isBrokenStatus(status) ? brokenMenu() : healthyMenu(status);
}

QMenu* KvOCDwgXrefTreeNodeItem::brokenMenu() const
{
    using namespace BrokenXrefMenu;
    MenuEntries::setEnabled(m_brokenXrefMenu, {kDetach, kSelectNewPath}, !isNested());
    updatePathMenuState(MenuEntries::submenu(m_brokenXrefMenu, kPath));
    return m_brokenXrefMenu;
}

QMenu* KvOCDwgXrefTreeNodeItem::healthyMenu(XrefTreeNodeStatus status) const
{
    using namespace XrefMenu;
    using namespace MenuEntries;

    QMenu* menu = m_xrefMenu;
    resetAllMenuItemsFor(menu);
    switch (status) {
    case Status::kLoaded:
        mark(menu, kAttach);
        break;
    case Status::kOverlay:
        mark(menu, kOverlay);
        break;
    case Status::kUnloaded:
    case Status::kUnloadedOverlay:
        disable(menu, {kShowInModel, kEditInPlace, kOpen, kShowInFolder, kBind, kInsert});
        mark(menu, kUnload);
        break;
    case Status::kUnreferenced:
        disable(menu, {kShowInModel, kEditInPlace, kBind, kInsert, kDetach});
        break;
    case Status::kNeedsReloading:
        disable(menu, {kBind, kInsert});
        break;
    default:
        break;
    }
    if (isNested())
        disable(menu, {kShowInModel, kOverlay, kBind, kInsert, kDetach, kSelectNewPath});

    updatePathMenuState(submenu(menu, kPath));
    updateCompareMenuState(submenu(menu, kCompare));
    return menu;
}

void KvOCDwgXrefTreeNodeItem::updateCompareMenuState(QMenu* submenu) const
{
    if (!submenu)
        return;
    const bool enabled = compareVariable(SysVar::kXCompareEnable) != kCompareDisabled;
    const bool comparable =
        kvdbXrefIsComparable(title().toStdWString(), kvapCurrentDocument()) || getStatus() == Status::kNeedsReloading;
    MenuEntries::setEnabled(submenu, {CompareMenu::kRecentChanges}, enabled && comparable);
    MenuEntries::setEnabled(submenu, {CompareMenu::kSelectedFile}, enabled);
}

void KvOCDwgXrefTreeNodeItem::onOpen()
{
    withValidId([this](KvDbObjectId id) { KrxUtil::XOpenFile(id, fileData()->AbsoluteFilePath()); });
}

void KvOCDwgXrefTreeNodeItem::onAttach()
{
    if (getStatus() != Status::kLoaded)
        withValidId(AttachXrefDwg);
}

void KvOCDwgXrefTreeNodeItem::onOverlay()
{
    if (getStatus() != Status::kOverlay)
        withValidId(OverlayXrefDwg);
}

void KvOCDwgXrefTreeNodeItem::onUnload()
{
    const Status status = getStatus();
    if (status != Status::kUnloaded && status != Status::kUnloadedOverlay)
        withValidId(UnloadXrefDwg);
}

void KvOCDwgXrefTreeNodeItem::onBindHelper(short bindType)
{
    withValidId([bindType](KvDbObjectId id) { BindXrefDwg(id, bindType); });
}

void KvOCDwgXrefTreeNodeItem::onBindAsBind()
{
    onBindHelper(kBindAsBind);
}

void KvOCDwgXrefTreeNodeItem::onBindAsInsert()
{
    onBindHelper(kBindAsInsert);
}

void KvOCDwgXrefTreeNodeItem::onDetach()
{
    withValidId(DetachXrefDwg);
}

void KvOCDwgXrefTreeNodeItem::onReload()
{
    withValidId([this](KvDbObjectId id) {
        ReloadXrefDwg(id);
        promptXrefCompare();
    });
}

void KvOCDwgXrefTreeNodeItem::promptXrefCompare()
{
    // The record still says what was true before the reload.
    if (fileData()->FileDataStatus() != Pelvo::FileDataStatus::kNeedsReloading ||
        compareVariable(SysVar::kDwgCompareMode) != kNoComparison ||
        compareVariable(SysVar::kXCompareEnable) != kCompareOffered)
        return;

    // Nothing is offered that could not be done.
    const auto line = compareLine(title());
    if (!line)
        return;
    VnHostTaskDialog offer;
    offer.loadFromFile(L"/KvTaskDialogs;component/TaskDialogs.xaml", L"XrefCompare.Reload", nullptr, 0);
    if (offer.showDialog({tgmw_korvMainWnd()}) != kAnswerNo)
        line->queue(NamedLine::kEcho);
}

void KvOCDwgXrefTreeNodeItem::compareRecentChanges()
{
    withValidId([this](KvDbObjectId id) {
        const auto line = compareLine(title());
        if (!line)
            return;
        if (getStatus() == Status::kNeedsReloading)
            ReloadXrefDwg(id);
        line->queue(NamedLine::kEcho);
    });
}

void KvOCDwgXrefTreeNodeItem::compareSelectedFile()
{
    if (!isFileDataValid())
        return;
    if (const auto line = compareLine(title(), L"\n_FILE"))
        line->queue(NamedLine::kEcho);
}

void KvOCDwgXrefTreeNodeItem::onShowInModel()
{
    withValidId(Vendrosk::Korvel::Core::Xrefs::showInModelSpace);
}

void KvOCDwgXrefTreeNodeItem::onEditInPlace()
{
    withValidId([](KvDbObjectId id) {
        const KvDbObjectId insert = firstInsertOf(id);
        KvEntityName name{};
        KvSelectionSet picked{};
        if (insert.isNull() || kvdbGetEntityName(name, insert) != Korv::kOk ||
            kvedSSAdd(name, nullptr, picked) != Korv::kResultNormal)
            return;

        // The command starts with the reference picked.
        kvedSSSetFirst(&picked, nullptr);
        queueOnCurrentDocument(L"_refedit", /*echo=*/true);
        kvedSSFree(picked);
    });
}

void KvOCDwgXrefTreeNodeItem::onToggleState()
{
    withValidId(ToggleXrefDwgState);
}

void KvOCDwgXrefTreeNodeItem::setSavedPath(const QString& savedPath, const QString& pathToSave)
{
    withValidId([&](KvDbObjectId id) { SetXrefSavedPath(id, pathToSave, savedPath); });
}
