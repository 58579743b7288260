/*
 * Shows the host's open drawings as tabs, where a tab's index is the drawing's index in
 * documents(). A click changes nothing in the host: it looks up the document at that index and
 * emits a signal. The owner acts on it and calls sync() to bring the tabs up to date.
 */
#include "ui/window/DrawingTabs.h"

#include "core/Application.h"
#include "core/Disk.h"

#include <QToolButton>

namespace korvel {
namespace {

constexpr QSize kCloseButtonSize(18, 18);

KvApDocument* documentAt(int tab)
{
    const std::vector<KvApDocument*> open = documents();
    // The index is -1 when no tab is left, and may lie past the end until sync() has run.
    return tab >= 0 && tab < std::ssize(open) ? open[tab] : nullptr;
}

} // namespace

QString titleOf(const KvApDocument& document)
{
    return toQt(fileNameOf(document.fileName()));
}

DrawingTabs::DrawingTabs(QWidget* parent) : QTabBar(parent)
{
    setObjectName("drawingTabs");
    setAccessibleName("Open drawings");
    setDocumentMode(true);
    setDrawBase(false);
    setExpanding(false);
    setElideMode(Qt::ElideMiddle);
    connect(this, &QTabBar::currentChanged, this, [this](int tab) {
        if (KvApDocument* document = documentAt(tab))
            emit activationWanted(document);
    });
}

void DrawingTabs::sync()
{
    // Otherwise adding, removing or selecting tabs here would ask for an activation that nobody
    // wanted.
    const QSignalBlocker blocker(this);
    const std::vector<KvApDocument*> open = documents();
    while (count() > std::ssize(open))
        removeTab(count() - 1);
    while (count() < std::ssize(open)) {
        const int tab = addTab({});
        auto* button = new QToolButton;
        button->setText("×");
        button->setAccessibleName("Close drawing");
        button->setAutoRaise(true);
        button->setFixedSize(kCloseButtonSize);
        // Tabs come and go only at the end, so the caught index stays right. When the first of
        // three drawings closes, the third tab goes and the other two are relabelled.
        connect(button, &QToolButton::clicked, this, [this, tab] {
            if (KvApDocument* document = documentAt(tab))
                emit closingWanted(document);
        });
        setTabButton(tab, RightSide, button);
    }

    for (int tab = 0; tab < count(); ++tab) {
        // A single ampersand would be taken for a shortcut mark.
        const QString text = titleOf(*open[tab]).replace('&', "&&") + (isModified(*open[tab]) ? "*" : "");
        if (text != tabText(tab))
            setTabText(tab, text);
        setTabToolTip(tab, "<p style='white-space:pre'>" + toQt(open[tab]->fileName()).toHtmlEscaped());
        if (open[tab] == kvapCurrentDocument())
            setCurrentIndex(tab);
    }
}

} // namespace korvel
