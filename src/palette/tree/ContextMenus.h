// The five context menus of the tree. One serves all rows of a kind; a row sets the entries' states when it is asked.
#pragma once

class KvOCXRefViewController;
class QMenu;
class QWidget;

struct ContextMenus {
    // The menus belong to the widget, and send their actions to the controller.
    ContextMenus(KvOCXRefViewController& controller, QWidget& owner);

    void closeAll() const;

    QMenu* activeDwgMenu;
    QMenu* xrefMenu;
    QMenu* brokenXrefMenu;
    QMenu* otherFilesMenu;
    QMenu* dataLinksMenu;
};
