/*
 * Works the main window and the open drawing for the driver, partly by simulated input and partly
 * by direct calls into korvel. Each step reaches the window afresh through mainWindow() and leaves
 * nothing here for the next step to read. A step that only acts answers a null value, while the
 * window steps answer the sizes from windowFacts(). Whatever a step cannot do is thrown as a
 * Refusal that says why.
 */
#include "driver/WindowSteps.h"

#include "core/Application.h"
#include "core/Frontend.h"
#include "core/Objects.h"
#include "driver/Input.h"
#include "driver/PaletteSteps.h"

#include <korvel/ui/Stylizer.h>

#include <QApplication>
#include <QDockWidget>
#include <QEventLoop>
#include <QJsonObject>
#include <QLineEdit>
#include <QPainter>
#include <QTimer>

namespace driver {
namespace {

QWidget& mainWindow()
{
    return *static_cast<QWidget*>(korvel::frontend().mainWindow());
}

KvApDocument& currentDocument()
{
    KvApDocument* document = kvapCurrentDocument();
    if (!document)
        throw Refusal("no drawing is open");
    return *document;
}

// The answer is a reference, so an entity without state gets the one static string, which outlives
// the call.
const KvString& tagOf(KvDbObjectId entity)
{
    static const KvString none;
    const auto* state = korvel::stateOf<korvel::EntityState>(entity);
    return state ? state->tag : none;
}

// Whether the word is the first of the two that it may be.
bool isFirstOf(const QJsonValue& word, const QString& first, const QString& second)
{
    if (word != first && word != second)
        throw Refusal(first + " or " + second + " is expected");
    return word == first;
}

// Null when each dock is hidden or floating. With several docked, the first that findChildren
// lists wins.
QDockWidget* dockedPane()
{
    for (QDockWidget* dock : mainWindow().findChildren<QDockWidget*>())
        if (dock->isVisible() && !dock->isFloating())
            return dock;
    return nullptr;
}

QJsonObject windowFacts()
{
    const QDockWidget* pane = dockedPane();
    return QJsonObject{{"width", mainWindow().width()},
                       {"height", mainWindow().height()},
                       {"pane", pane ? QJsonValue(pane->width()) : QJsonValue()}};
}

} // namespace

QJsonValue openStep(const QJsonArray& words)
{
    if (!korvel::openDrawing(korvel::fullPath(textOf(words[0]).toStdWString(), korvel::processFolder())))
        throw Refusal("the drawing did not open");
    return {};
}

QJsonValue commandStep(const QJsonArray& words)
{
    // The line goes in through the command field and its Return key, so it passes the same widget
    // handling as a typed command.
    auto& input = *mainWindow().findChild<QLineEdit*>("commandInput");
    const QString line = textOf(words[0]);
    focus(input);
    replaceText(input, line);
    pressKey(input, Qt::Key_Return);
    return {};
}

QJsonValue clickStep(const QJsonArray& words)
{
    const QString name = textOf(words[0]);
    // Several widgets may share a name. Hidden ones are passed over and the first shown one
    // decides, so if it is disabled the step refuses instead of trying the next. An empty name
    // skips each widget and ends in the refusal below.
    for (QWidget* widget : mainWindow().findChildren<QWidget*>(name)) {
        if (name.isEmpty() || !widget->isVisible())
            continue;
        if (!widget->isEnabled())
            throw Refusal(name + " is disabled");
        click(*widget, widget->rect().center());
        return {};
    }
    throw Refusal("nothing named " + name + " is shown");
}

QJsonValue keyStep(const QJsonArray& words)
{
    // Portable text reads the same in any language of the system. "Ctrl+Z" counts as one key,
    // while "Ctrl+K, Ctrl+C" counts as two and an empty text as none, so both of those are
    // refused.
    const QKeySequence keys(textOf(words[0]), QKeySequence::PortableText);
    if (keys.count() != 1 || keys[0].key() == Qt::Key_unknown)
        throw Refusal("no such key: " + textOf(words[0]));

    // An open popup, such as a menu, comes before the widget with the focus, as it does for a real
    // keyboard.
    QWidget* target = QApplication::activePopupWidget();
    if (!target)
        target = QApplication::focusWidget();
    if (!target) {
        // No widget of the application has the focus, so the one the window remembers, or else the
        // window itself, must take it before the key is sent.
        target = mainWindow().focusWidget() ? mainWindow().focusWidget() : &mainWindow();
        focus(*target);
    }
    pressKey(*target, keys[0]);
    return {};
}

QJsonValue pickStep(const QJsonArray& words)
{
    KvApDocument& document = currentDocument();
    const KvDbImpDatabase& database = document.database()->imp();
    const KvDbObjectId current = document.database()->currentSpaceId();
    // The current space is read first and try_emplace keeps the first entry, so a tag used in both
    // model and layout space means the entity in the current one.
    std::unordered_map<KvString, KvDbObjectId> tagged;
    for (const KvDbObjectId space :
         {current, current == database.modelSpace ? database.layoutSpace : database.modelSpace})
        for (const KvDbObjectId entity : korvel::liveMembers(space))
            tagged.try_emplace(tagOf(entity), entity);

    // All tags are looked up before anything is picked, so one unknown tag leaves the selection as
    // it was.
    KvDbObjectIdArray entities;
    for (const QJsonValue tag : words) {
        const auto found = tagged.find(textOf(tag).toStdWString());
        if (found == tagged.end())
            throw Refusal("no entity is tagged " + textOf(tag));
        entities.push_back(found->second);
    }
    korvel::pickEntities(document, std::move(entities));
    return {};
}

QJsonValue highlightedStep(const QJsonArray&)
{
    // One array of tags for each highlighted path, for example [["site", "gate"]]. With no drawing
    // open the answer is an empty array, not a refusal.
    QJsonArray paths;
    if (const KvApDocument* document = kvapCurrentDocument()) {
        for (const KvDbObjectIdArray& path : korvel::highlightedPaths(*document)) {
            QJsonArray tags;
            for (const KvDbObjectId entity : path)
                tags << korvel::toQt(tagOf(entity));
            paths.append(tags);
        }
    }
    return paths;
}

QJsonValue themeStep(const QJsonArray& words)
{
    using enum KvOCStylizer::Theme;
    KvOCStylizer::setTheme(isFirstOf(words[0], "light", "dark") ? kLight : kDark);
    return {};
}

QJsonValue pluginStep(const QJsonArray& words)
{
    if (!(isFirstOf(words[0], "load", "unload") ? korvel::loadPlugin(kPluginFile) : korvel::unloadPlugin(kPluginFile)))
        throw Refusal("the plug-in did not " + textOf(words[0]));
    return {};
}

QJsonValue waitStep(const QJsonArray& words)
{
    // The default of -1 stands for whatever is not a whole number, so a text or 1.5 is refused
    // together with the negatives.
    if (words[0].toInt(-1) < 0)
        throw Refusal("a number of milliseconds is expected");
    // A local event loop keeps timers and repaints going during the wait, which a plain sleep
    // would hold up.
    QEventLoop loop;
    QTimer::singleShot(words[0].toInt(), Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
    return {};
}

QJsonValue screenshotStep(const QJsonArray& words)
{
    QPixmap picture = mainWindow().grab();
    // A docked palette is already part of the window's own picture. A floating one is a window of
    // its own, so it is painted in where it lies over the main window, and what reaches beyond the
    // picture is cut off.
    if (QWidget* palette = shownPalette(); palette && palette->isWindow()) {
        const QRect area(mainWindow().mapFromGlobal(palette->mapToGlobal(QPoint())), palette->size());
        // The painter must be gone before the picture is saved, and the end of this block sees to
        // that.
        QPainter painter(&picture);
        painter.drawPixmap(area, palette->grab());
        painter.setPen(palette->palette().color(QPalette::Mid));
        // The frame runs just outside the palette: one 50 wide at x = 100 covers 100 to 149, and
        // the lines fall on 99 and 150.
        painter.drawRect(area.adjusted(-1, -1, 0, 0));
    }
    saveScreenshot(picture, textOf(words[0]));
    return {};
}

QJsonValue windowStep(const QJsonArray& words)
{
    if (!words.isEmpty()) {
        if (words.size() != 2 || !words[0].isDouble() || !words[1].isDouble())
            throw Refusal("a width and a height are expected");
        // The window goes no smaller than its contents allow.
        mainWindow().resize(words[0].toInt(), words[1].toInt());
        settle();
    }
    return windowFacts();
}

QJsonValue paneWidthStep(const QJsonArray& words)
{
    QDockWidget* pane = dockedPane();
    if (!pane)
        throw Refusal("no pane is docked");
    if (!words[0].isDouble())
        throw Refusal("a width is expected");
    // The edge that the person takes lies between the pane and what is beside it.
    const bool onTheRight = pane->x() > mainWindow().width() / 2;
    // A pane on the right at x = 900 is taken at 899, one on the left just past its last column.
    const int edge = onTheRight ? pane->x() - 1 : pane->geometry().right() + 1;
    // To go from 300 to 350 wide, a right pane's edge moves 50 to the left and a left pane's 50 to
    // the right. The layout may stop the drag early, so the answer gives the width that was
    // reached.
    const int growth = words[0].toInt() - pane->width();
    const QPoint from(edge, pane->y() + pane->height() / 2);
    drag(mainWindow(), from, from + QPoint(onTheRight ? -growth : growth, 0));
    settle();
    return windowFacts();
}

} // namespace driver
