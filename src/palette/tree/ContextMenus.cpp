#include "palette/tree/ContextMenus.h"

#include "hostdb/Guarded.h"
#include "operations/LocalStrings.h"
#include "palette/items/MenuEntries.h"
#include "palette/tree/KvOCXRefViewController.h"

#include <QMenu>

#include <span>

namespace {

using Tree = KvOCXRefViewController;

// Each menu lists its entries in the order of their positions; separators fill the gaps.
struct Entry {
    int position;
    const char* titleKey;
    void (Tree::*action)();
    const Entry* submenu = nullptr;
    std::size_t submenuSize = 0;
};

constexpr Entry submenuAt(int position, const char* titleKey, std::span<const Entry> entries)
{
    return {position, titleKey, nullptr, entries.data(), entries.size()};
}

constexpr Entry kPathEntries[] = {
    {PathMenu::kMakeAbsolute, "Make Absolute", &Tree::onMakeAbsolutePath},
    {PathMenu::kMakeRelative, "Make Relative", &Tree::onMakeReleativePath},
    {PathMenu::kRemovePath, "Remove Path", &Tree::onRemovePath},
};

constexpr Entry kCompareEntries[] = {
    {CompareMenu::kRecentChanges, "Recent Changes", &Tree::onCompareRecentChanges},
    {CompareMenu::kSelectedFile, "Selected File…", &Tree::onCompareSelectedFile},
};

constexpr Entry kActiveDwgEntries[] = {
    {ActiveDwgMenu::kOpen, "Open", &Tree::onOpen},
    {ActiveDwgMenu::kShowInFolder, "Show in Folder", &Tree::onShowInFinder},
    {ActiveDwgMenu::kAttachReference, "Attach Reference…", &Tree::onInsertReference},
    {ActiveDwgMenu::kReloadAll, "Reload All", &Tree::onReloadAll},
    {ActiveDwgMenu::kPlot, "Plot…", &Tree::onPrint},
    {ActiveDwgMenu::kClose, "Close", &Tree::onClose},
    {ActiveDwgMenu::kShowDetails, "Show Details", &Tree::onShowDetail},
};

constexpr Entry kXrefEntries[] = {
    {XrefMenu::kShowInModel, "Show in Model", &Tree::onShowInModel},
    {XrefMenu::kEditInPlace, "Edit in Place", &Tree::onEditInPlace},
    {XrefMenu::kOpen, "Open", &Tree::onOpen},
    {XrefMenu::kShowInFolder, "Show in Folder", &Tree::onShowInFinder},
    submenuAt(XrefMenu::kCompare, "Compare", kCompareEntries),
    {XrefMenu::kAttach, "Attach", &Tree::onAttach},
    {XrefMenu::kOverlay, "Overlay", &Tree::onOverlay},
    {XrefMenu::kUnload, "Unload", &Tree::onUnload},
    {XrefMenu::kReload, "Reload", &Tree::onReload},
    {XrefMenu::kBind, "Bind", &Tree::onBindAsBind},
    {XrefMenu::kInsert, "Insert", &Tree::onBindAsInsert},
    {XrefMenu::kDetach, "Detach", &Tree::onDetach},
    submenuAt(XrefMenu::kPath, "Path", kPathEntries),
    {XrefMenu::kSelectNewPath, "Select New Path…", &Tree::onSelectNewPath},
    {XrefMenu::kShowDetails, "Show Details", &Tree::onShowDetail},
};

constexpr Entry kBrokenXrefEntries[] = {
    {BrokenXrefMenu::kDetach, "Detach", &Tree::onDetach},
    submenuAt(BrokenXrefMenu::kPath, "Path", kPathEntries),
    {BrokenXrefMenu::kSelectNewPath, "Select New Path…", &Tree::onSelectNewPath},
    {BrokenXrefMenu::kReload, "Reload", &Tree::onReload},
    {BrokenXrefMenu::kAllowAccess, "Allow Access…", &Tree::onAddSecurePath},
    {BrokenXrefMenu::kShowDetails, "Show Details", &Tree::onShowDetail},
};

constexpr Entry kOtherFilesEntries[] = {
    {OtherFilesMenu::kShowInModel, "Show in Model", &Tree::onShowInModel},
    {OtherFilesMenu::kOpen, "Open", &Tree::onOpen},
    {OtherFilesMenu::kShowInFolder, "Show in Folder", &Tree::onShowInFinder},
    {OtherFilesMenu::kAttach, "Attach", &Tree::onAttach},
    {OtherFilesMenu::kUnload, "Unload", &Tree::onUnload},
    {OtherFilesMenu::kReload, "Reload", &Tree::onReload},
    {OtherFilesMenu::kDetach, "Detach", &Tree::onDetach},
    submenuAt(OtherFilesMenu::kPath, "Path", kPathEntries),
    {OtherFilesMenu::kSelectNewPath, "Select New Path…", &Tree::onSelectNewPath},
    {OtherFilesMenu::kAllowAccess, "Allow Access…", &Tree::onAddSecurePath},
    {OtherFilesMenu::kShowDetails, "Show Details", &Tree::onShowDetail},
};

constexpr Entry kDataLinksEntries[] = {
    {DataLinksMenu::kInsertTable, "Insert Table", &Tree::onAttach},
    {DataLinksMenu::kOpen, "Open", &Tree::onOpen},
    {DataLinksMenu::kShowInFolder, "Show in Folder", &Tree::onShowInFinder},
    {DataLinksMenu::kUpdate, "Update", &Tree::onReload},
    {DataLinksMenu::kEdit, "Edit…", &Tree::onEditInPlace},
    {DataLinksMenu::kDetach, "Detach", &Tree::onDetach},
    submenuAt(DataLinksMenu::kPath, "Path", kPathEntries),
    {DataLinksMenu::kShowDetails, "Show Details", &Tree::onShowDetail},
};

void addEntries(QMenu& menu, std::span<const Entry> entries, Tree& tree)
{
    for (const Entry& entry : entries) {
        while (menu.actions().size() < entry.position)
            menu.addSeparator();

        const QString title = GetLocalString(QString::fromUtf8(entry.titleKey));
        if (entry.submenu) {
            addEntries(*menu.addMenu(title), {entry.submenu, entry.submenuSize}, tree);
            continue;
        }
        QObject::connect(menu.addAction(title), &QAction::triggered, &tree,
                         [&tree, action = entry.action] { Util::Guarded([&] { (tree.*action)(); }); });
    }
}

QMenu* makeMenu(const char* name, std::span<const Entry> entries, Tree& tree, QWidget& owner)
{
    auto* menu = new QMenu(&owner);
    menu->setObjectName(name);
    addEntries(*menu, entries, tree);
    return menu;
}

} // namespace

ContextMenus::ContextMenus(KvOCXRefViewController& controller, QWidget& owner)
    : activeDwgMenu(makeMenu("activeDwgMenu", kActiveDwgEntries, controller, owner)),
      xrefMenu(makeMenu("xrefMenu", kXrefEntries, controller, owner)),
      brokenXrefMenu(makeMenu("brokenXrefMenu", kBrokenXrefEntries, controller, owner)),
      otherFilesMenu(makeMenu("otherFilesMenu", kOtherFilesEntries, controller, owner)),
      dataLinksMenu(makeMenu("dataLinksMenu", kDataLinksEntries, controller, owner))
{
}

void ContextMenus::closeAll() const
{
    for (QMenu* menu : {activeDwgMenu, xrefMenu, brokenXrefMenu, otherFilesMenu, dataLinksMenu})
        menu->hide();
}
