// Where each entry of the rows' context menus stands, and the means by which rows set their states.
// The positions left out are separators.
#pragma once

#include <initializer_list>

class QMenu;

namespace ActiveDwgMenu {
enum Position { kOpen = 1, kShowInFolder, kAttachReference = 4, kReloadAll, kPlot = 7, kClose, kShowDetails = 10 };
}

namespace XrefMenu {
enum Position {
    kShowInModel = 0,
    kEditInPlace = 1,
    kOpen = 2,
    kShowInFolder = 4,
    kCompare = 5,
    kAttach = 7,
    kOverlay = 8,
    kUnload = 9,
    kReload = 10,
    kBind = 12,
    kInsert = 13,
    kDetach = 14,
    kPath = 16,
    kSelectNewPath = 17,
    kShowDetails = 19,
};
}

namespace BrokenXrefMenu {
enum Position { kDetach = 0, kPath = 2, kSelectNewPath, kReload, kAllowAccess, kShowDetails = 7 };
}

namespace OtherFilesMenu {
enum Position {
    kShowInModel = 0,
    kOpen = 1,
    kShowInFolder = 3,
    kAttach = 5,
    kUnload = 6,
    kReload = 7,
    kDetach = 9,
    kPath = 11,
    kSelectNewPath = 12,
    kAllowAccess = 14,
    kShowDetails = 15,
};
}

namespace DataLinksMenu {
enum Position {
    kInsertTable = 0,
    kOpen = 1,
    kShowInFolder = 3,
    kUpdate = 5,
    kEdit = 6,
    kDetach = 7,
    kPath = 9,
    kShowDetails = 11,
};
}

namespace PathMenu {
enum Position { kMakeAbsolute, kMakeRelative, kRemovePath };
}

namespace CompareMenu {
enum Position { kRecentChanges, kSelectedFile };
}

// Each of these ignores a null menu, and a position that the menu lacks.
namespace MenuEntries {

// Makes every entry shown, unmarked, and enabled or not.
void resetAll(QMenu* menu, bool enabled);
void setEnabled(QMenu* menu, std::initializer_list<int> positions, bool enabled);
void disable(QMenu* menu, std::initializer_list<int> positions);
void hide(QMenu* menu, int position);
// Marks the entry as the state that the reference is in.
void mark(QMenu* menu, int position);
QMenu* submenu(QMenu* menu, int position);

} // namespace MenuEntries
