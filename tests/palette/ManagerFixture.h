// The fixture of tests that work the real manager, with its view on screen in a window of its own.
#pragma once

#include "hostdb/TextId.h"
#include "operations/KvXrefResourceManager.h"
#include "palette/KvOCXrefManagerController.h"
#include "palette/XrefPalette.h"
#include "palette/items/KvOCXrefTreeNodeItem.h"
#include "support/HostTest.h"

#include <korvel/ui/TextField.h>

#include <QApplication>
#include <QTest>
#include <QTreeView>

class ManagerFixture : public HostTest {
protected:
    ManagerFixture()
    {
        SetResourceInstance(LoadLibrary(L"KvXrefTybRes.dll"));
        initResourceManager();
        manager.view()->resize(320, 800);
        manager.view()->show();
    }

    // The manager outlives the test.
    ~ManagerFixture() override
    {
        UnloadXrefManager(/*quitting=*/false);
        manager.setHandler({});
        manager.view()->hide();
        uninitResourceManager();
        FreeLibrary(GetResourceInstance());
    }

    QTreeView& tree() const { return *manager.view()->findChild<QTreeView*>(); }

    // Selects the first row with that title.
    void select(const QString& title) const
    {
        const QAbstractItemModel& model = *tree().model();
        const QModelIndexList rows =
            model.match(model.index(0, 0), Qt::DisplayRole, title, 1, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_FALSE(rows.isEmpty()) << title.toStdString();
        tree().setCurrentIndex(rows.front());
    }

    // Of the details panel that is shown.
    KvOCUiTextField& field(const QString& name) const
    {
        if (auto* found = manager.view()->findChild<KvOCUiTextField*>(name))
            return *found;
        throw std::runtime_error("no field " + name.toStdString());
    }

    // Leaves the edit open.
    void type(const QString& name, const QString& text) const
    {
        // Without a display, a window that is shown for the second time does not become active by asking.
        QCoreApplication::processEvents();
        QApplication::setActiveWindow(manager.view());
        field(name).setFocus();
        ASSERT_TRUE(field(name).hasFocus());
        field(name).selectAll();
        QTest::keyClicks(&field(name), text);
    }

    KvOCXrefManagerController& manager = getXrefViewController();
};
