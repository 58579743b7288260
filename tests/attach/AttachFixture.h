// A host in which the attach commands reach this folder's dialog, and ways to work that dialog and read the outcome.
#pragma once

#include "support/HostTest.h"

#include <QDialog>
#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

// The attach dialog while it is up.
struct ShownDialog {
    template <class Widget = QWidget>
    Widget& field(const char* name) const
    {
        auto* widget = window.findChild<Widget*>(name);
        if (!widget)
            throw std::logic_error(std::string("no field ") + name);
        return *widget;
    }

    void type(const char* name, const QString& text) const;
    void toggle(const char* name) const;
    void choose(const char* name, int index) const;
    void select(const QString& entry) const;
    void press(Qt::Key key) const;

    QStringList entries() const;
    QString detail(const QString& name) const;

    QDialog& window;
};

class AttachFixture : public HostTest {
protected:
    using Work = std::function<void(const ShownDialog&)>;

    AttachFixture();

    // Runs "XATTACH" on these files of the project, works the dialog, and presses Return if it is still up.
    // The dialog starts with nothing to be specified on screen.
    void attach(const std::vector<std::string>& files, const Work& work = {});

    // A list of the saved drawing.
    QJsonArray saved(const char* list);
    // "name=path" for each of the list's entries, with "$ROOT/" for the project's folder.
    std::string savedPaths(const char* list = "xrefs");
    // "name at x,y,z scale x,y,z rotation r" for each insert, a line each.
    std::string savedInserts();
};
