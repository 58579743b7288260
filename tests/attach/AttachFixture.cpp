/*
 * Gives the attach tests a driver for the dialog and readers for the saved drawing. ShownDialog
 * sends key events to named fields or sets their selection, while attach() queues the files for
 * the chooser, runs the command and works the dialog from inside its event loop. The readers turn
 * the saved text into short strings, so that one comparison covers names, paths and placement.
 */
#include "AttachFixture.h"

#include "attach/AttachDefaults.h"
#include "attach/AttachDialog.h"

#include <korvel/Attach.h>

#include <QApplication>
#include <QComboBox>
#include <QJsonDocument>
#include <QListWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

void ShownDialog::type(const char* name, const QString& text) const
{
    // Selects and deletes the old text first, since the keys would otherwise add to it.
    QTest::keyClick(&field(name), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&field(name), Qt::Key_Delete);
    QTest::keyClicks(&field(name), text);
}

void ShownDialog::toggle(const char* name) const
{
    QTest::keyClick(&field(name), Qt::Key_Space);
}

void ShownDialog::choose(const char* name, int index) const
{
    field<QComboBox>(name).setCurrentIndex(index);
}

void ShownDialog::select(const QString& entry) const
{
    // An unknown entry gives row -1, which leaves the list without a current row.
    field<QListWidget>("xrefItems").setCurrentRow(static_cast<int>(entries().indexOf(entry)));
}

void ShownDialog::press(Qt::Key key) const
{
    QTest::keyClick(window.focusWidget(), key);
}

QStringList ShownDialog::entries() const
{
    QStringList names;
    // An empty text is contained in every row, so this finds them all, in the order that select()
    // relies on.
    for (const QListWidgetItem* row : field<QListWidget>("xrefItems").findItems("", Qt::MatchContains))
        names << row->text();
    return names;
}

QString ShownDialog::detail(const QString& name) const
{
    const auto rows = field<QTreeWidget>("details").findItems(name, Qt::MatchRecursive);
    return rows.isEmpty() ? "no such row" : rows.front()->text(1);
}

AttachFixture::AttachFixture()
{
    korvel::installModule({L"KvXref.krx", {L"KvXref"}, {{L"XAttachUI", reinterpret_cast<void*>(&XAttachUI)}}}, true);
    kvedCommandStack()->addCommand(L"KvXref", L"XATTACH", L"XATTACH", 0, xattach);
    kvedCommandStack()->addCommand(L"KvXref", L"-XATTACH", L"-XATTACH", 0, xattachCommand);
    // These are globals that an earlier test may have changed.
    s_bDefInsertPrompt = s_bDefScalePrompt = s_bDefRotatePrompt = false;
    gXrefType = 0;
}

void AttachFixture::attach(const std::vector<std::string>& files, const Work& work)
{
    std::vector<KvString>& chosen = frontend.chosenFiles.emplace_back();
    // A colon marks a drive or a web address, which is passed on as it stands; other names are
    // taken from the project's folder.
    for (const std::string& file : files)
        chosen.push_back(file.find(':') == std::string::npos ? project.path(file) : kvutFromUtf8(file));

    bool shown = false;
    // The timer's context. If no dialog appears, its destruction cancels the call, which would
    // otherwise use locals that are gone.
    const QObject untilTheCommandEnds;
    QTimer::singleShot(0, &untilTheCommandEnds, [&] {
        auto* window = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(window);
        shown = true;
        const ShownDialog dialog{*window};
        if (work) {
            // Catches here what the work throws, because an exception must not pass through Qt's
            // event loop.
            EXPECT_NO_THROW(work(dialog));
        }
        if (window->isVisible())
            dialog.press(Qt::Key_Return);
        EXPECT_FALSE(window->isVisible());
        // A dialog that refused to close would keep run() waiting for good, so it is hidden after
        // the failure is recorded.
        window->hide();
    });
    run(L"XATTACH");
    EXPECT_TRUE(shown);
}

QJsonArray AttachFixture::saved(const char* list)
{
    return QJsonDocument::fromJson(QByteArray::fromStdString(savedText()))[list].toArray();
}

std::string AttachFixture::savedPaths(const char* list)
{
    QStringList entries;
    for (const QJsonValue entry : saved(list))
        entries << entry["name"].toString() + '=' + entry["path"].toString();
    // Replaces the project's folder, so that full paths compare equal wherever the tests run.
    return entries.join(' ').replace(QString::fromStdString(project.utf8Path()), "$ROOT/").toStdString();
}

std::string AttachFixture::savedInserts()
{
    // Values within Qt's tolerance of zero print as 0, which removes rounding remains and a
    // negative zero, while 1e-9 is still shown.
    const auto number = [](double value) { return QString::number(qFuzzyIsNull(value) ? 0 : value, 'g', 13); };
    const auto triple = [&](const QJsonValue& xyz, double absent) {
        return number(xyz[0].toDouble(absent)) + ',' + number(xyz[1].toDouble(absent)) + ',' +
               number(xyz[2].toDouble(absent));
    };
    QStringList lines;
    for (const QJsonValue entity : saved("model"))
        if (entity["insert"].isString())
            lines << entity["insert"].toString() + " at " + triple(entity["at"], 0) + " scale " +
                         triple(entity["scale"], 1) + " rotation " + number(entity["rotation"].toDouble());
    return lines.join('\n').toStdString();
}
