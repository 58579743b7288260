#include "palette/items/MenuEntries.h"

#include <QMenu>

namespace {

QAction* entryAt(QMenu* menu, int position)
{
    return menu ? menu->actions().value(position) : nullptr;
}

// An entry that is merely checkable would show an empty box.
void setMarked(QAction& entry, bool marked)
{
    entry.setCheckable(true);
    entry.setChecked(marked);
    entry.setCheckable(marked);
}

} // namespace

void MenuEntries::resetAll(QMenu* menu, bool enabled)
{
    if (!menu)
        return;
    for (QAction* entry : menu->actions()) {
        entry->setVisible(true);
        entry->setEnabled(enabled);
        setMarked(*entry, false);
    }
}

void MenuEntries::setEnabled(QMenu* menu, std::initializer_list<int> positions, bool enabled)
{
    for (const int position : positions)
        if (QAction* entry = entryAt(menu, position))
            entry->setEnabled(enabled);
}

void MenuEntries::disable(QMenu* menu, std::initializer_list<int> positions)
{
    setEnabled(menu, positions, false);
}

void MenuEntries::hide(QMenu* menu, int position)
{
    if (QAction* entry = entryAt(menu, position))
        entry->setVisible(false);
}

void MenuEntries::mark(QMenu* menu, int position)
{
    if (QAction* entry = entryAt(menu, position))
        setMarked(*entry, true);
}

QMenu* MenuEntries::submenu(QMenu* menu, int position)
{
    const QAction* entry = entryAt(menu, position);
    return entry ? entry->menu() : nullptr;
}
