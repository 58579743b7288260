/*
 * Fills a folder with drawings, images, PDFs and other files whose contents and fate come from the
 * dice, and goes on changing them during an episode. Files go by their home place in kFiles;
 * whereIs() turns that into the place where one lies now, and path() into a full path. write() and
 * damage() both end in date(), which advances m_seconds, so what they write carries the project's
 * own time. For a drawing, write() takes its JSON from drawing(), which asks reference() for the
 * name and path of each attachment.
 */
#include "RandomProject.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QJsonDocument>

#include <iostream>

namespace {

constexpr qint64 kFirstDate = 1'700'000'000;
// A later date than this can only come from the real clock. That holds while date() stamps at most
// a million files in one project.
constexpr qint64 kLastDate = kFirstDate + 1'000'000;

// The main drawing has to stay first: the constructor never leaves it out, mainDrawing() returns
// it, and chanceOfReference() favours it.
const QStringList kDrawings{"Work/Main.dwg",      "Work/Site.dwg",        "Work/Refs/Plan.dwg",
                            "Work/Refs/Grid.dwg", "Work/Refs/Roof 2.dwg", "Work/Refs/Deep/Core.dwg",
                            "Private/Vault.dwg"};
// Secret/Safe.dwg is listed here but not among the drawings, so anyFile() can pick it and
// anyDrawing() cannot.
const QStringList kFiles =
    kDrawings + QStringList{"Work/Logo.png",        "Work/Refs/Aerial.jpg", "Private/Scan.png",   "Secret/Safe.dwg",
                            "Work/Refs/Survey.pdf", "Private/Deeds.pdf",    "Work/Refs/Fire.dwf", "Work/Refs/Road.dgn",
                            "Work/Refs/Costs.xlsx", "Work/Rooms.xlsx",      "Private/Fees.xlsx"};

QString nameOf(const QString& file)
{
    return QFileInfo(file).completeBaseName();
}

// Files that move keep their places relative to each other, so that one repair can mend several.
QString movedPlaceOf(const QString& file)
{
    // Only the top folder is replaced: Work/Refs/Plan.dwg goes to Work/Moved/Refs/Plan.dwg, and
    // Private/Vault.dwg to Work/Moved/Vault.dwg, which brings it into the work folder.
    return "Work/Moved/" + file.section('/', 1);
}

// Gives a percentage. The holder is the place being written, so a private drawing written to its
// moved place no longer counts as private here.
int chanceOfReference(const QString& holder, const QString& file)
{
    // What only a private drawing references comes to light when that one is granted.
    if (file.startsWith("Secret/"))
        return holder.startsWith("Private/") ? 80 : 0;
    if (holder == kDrawings.first())
        return 55;
    return file.endsWith(".dwg") ? 22 : 15;
}

void append(QJsonObject& object, const QString& list, const QJsonObject& entry)
{
    // A list that is not there yet reads as an empty array, so the first entry creates it. The sum
    // is a new array and has to be assigned back.
    object[list] = object[list].toArray() + entry;
}

} // namespace

RandomProject::RandomProject(Dice& dice) : m_dice(dice)
{
    QDir().mkpath(path("Work/Refs"));
    for (const QString& file : kFiles) {
        // Of 100 rolls, 75 write the file at home, 15 at its moved place, 5 damage it and 5 leave
        // it missing. The main drawing gets 100, so an episode has something to open.
        const int fate = file == kDrawings.first() ? 100 : m_dice.below(100);
        if (fate >= 25)
            write(file);
        else if (fate >= 10)
            write(movedPlaceOf(file));
        else if (fate >= 5)
            damage(file);
    }
}

QString RandomProject::path(const QString& name) const
{
    return QString::fromStdString(m_project.utf8Path(name.toStdString()));
}

QString RandomProject::mainDrawing() const
{
    return path(kDrawings.first());
}

QString RandomProject::anyDrawing()
{
    return path(whereIs(m_dice.oneOf(kDrawings)));
}

QString RandomProject::anyFile()
{
    return path(whereIs(m_dice.oneOf(kFiles)));
}

QString RandomProject::fileFor(const QString& referenceName)
{
    // The first file whose base name occurs anywhere in the reference name wins, so "Plan-1" still
    // leads to Work/Refs/Plan.dwg. Without a match, any file will do.
    const auto meant =
        std::ranges::find_if(kFiles, [&](const QString& file) { return referenceName.contains(nameOf(file)); });
    return meant == kFiles.end() || m_dice.percent(25) ? anyFile() : path(whereIs(*meant));
}

QString RandomProject::placeToSave()
{
    return m_dice.percent(25) ? anyDrawing()
                              : path(m_dice.oneOf({"Work/Copy.dwg", "Work/Refs/Copy.dwg", "Work/New.dwg"}));
}

QString RandomProject::changeAFile()
{
    const QString home = m_dice.oneOf(kFiles);
    const QString file = whereIs(home);
    // A file that lies in neither place can only be written anew. Otherwise two rolls in eight
    // write, one each damages, removes or moves, and three just touch it.
    switch (QFileInfo::exists(path(file)) ? m_dice.below(8) : 0) {
    case 0:
    case 1:
        // Writes at home even if the file lies at its moved place. Both copies then exist, and
        // whereIs() prefers the one at home until that is gone.
        write(home);
        return "wrote " + home;
    case 2:
        damage(file);
        return "damaged " + file;
    case 3:
        m_project.remove(file.toStdString());
        return "removed " + file;
    case 4:
        m_project.move(file.toStdString(), (file == home ? movedPlaceOf(home) : home).toStdString());
        return "moved " + file;
    default:
        date(file);
        return "touched " + file;
    }
}

void RandomProject::dateSavedFiles()
{
    for (QDirIterator files(path(), {"*.dwg"}, QDir::Files, QDirIterator::Subdirectories); files.hasNext();)
        if (const QFileInfo file = files.nextFileInfo(); file.lastModified().toSecsSinceEpoch() > kLastDate)
            date(QDir(path()).relativeFilePath(file.filePath()));
}

QString RandomProject::whereIs(const QString& file) const
{
    // A file that exists nowhere keeps its home place, so callers can get a path with nothing
    // behind it.
    return !QFileInfo::exists(path(file)) && QFileInfo::exists(path(movedPlaceOf(file))) ? movedPlaceOf(file) : file;
}

void RandomProject::write(const QString& file)
{
    const std::string name = file.toStdString();
    if (file.endsWith(".dwg")) {
        const std::string text = QJsonDocument(drawing(file)).toJson(QJsonDocument::Compact).toStdString();
        std::cout << "# " << name << ": " << text << '\n';
        m_project.write(name, text);
    } else if (file.endsWith(".png") || file.endsWith(".jpg")) {
        m_project.writeImage(name, 1 + m_dice.below(60));
    } else if (file.endsWith(".pdf")) {
        // Making one is slow under the sanitizers.
        static const std::string bytes = [&] {
            // The first PDF of the process is made and read back; each later one, in later
            // projects too, gets the same bytes.
            m_project.writePdf(name);
            return m_project.read(name);
        }();
        m_project.write(name, bytes);
    } else {
        m_project.write(name);
    }
    date(file);
}

void RandomProject::damage(const QString& file)
{
    // The content is drawn without regard to the extension, so an image may hold the start of a
    // drawing.
    m_project.write(file.toStdString(), m_dice.oneOf({"", "{\"korvel\": 1, \"xrefs\": [", "%PDF-1.4", "\x89PNG\r\n"}));
    date(file);
}

void RandomProject::date(const QString& file)
{
    QFile opened(path(file));
    // Each stamp is a second later than the one before, so a file rewritten at once still shows a
    // new date.
    if (opened.open(QIODevice::ReadOnly))
        opened.setFileTime(QDateTime::fromSecsSinceEpoch(kFirstDate + ++m_seconds), QFile::FileModificationTime);
}

QJsonObject RandomProject::reference(const QString& holder, const QString& file, const QString& name)
{
    // Points to the home place even if the file was moved or left out, which is how broken
    // references arise. From Work/Refs/Plan.dwg, the logo is ../Logo.png and the grid ./Grid.dwg.
    QString relative = QFileInfo(path(holder)).dir().relativeFilePath(path(file));
    if (!relative.startsWith("../"))
        relative.prepend("./");
    // Three in seven are relative, two are full paths, one has backslashes and one is the bare
    // file name.
    const QString saved = m_dice.oneOf({relative, relative, relative, path(file), path(file),
                                        QString(relative).replace('/', '\\'), QFileInfo(file).fileName()});
    QJsonObject entry{{"name", name}, {"path", saved}};
    if (m_dice.percent(12))
        entry["unloaded"] = true;
    if (m_dice.percent(20))
        entry["date"] = kFirstDate;
    return entry;
}

QJsonObject RandomProject::drawing(const QString& file)
{
    QJsonObject drawing{{"korvel", 1},
                        {"units", m_dice.oneOf({0, 1, 4, 6})},
                        {"tilemode", m_dice.percent(85)},
                        {"layers", QJsonArray{QJsonObject{{"name", "Locked"}, {"locked", true}}}}};
    QJsonObject block{{"name", "Door"}};
    append(drawing, "model", {{"line", QJsonArray{QJsonArray{0, 0}, QJsonArray{90, 40}}}, {"tag", "line"}});
    append(drawing, "model", {{"insert", "Door"}, {"tag", "door"}});

    QStringList names;
    for (const QString& other : kFiles) {
        const QString suffix = QFileInfo(other).suffix();
        const bool isDrawing = suffix == "dwg";
        // Now and then a reference goes by the name that other drawings give to another file.
        const QString name = nameOf(isDrawing && m_dice.percent(10) ? m_dice.oneOf(kDrawings) : other);
        // A name is used once per drawing, whatever the kind of file. If Site.dwg was attached
        // under the name Plan, Plan.dwg itself is then passed over unless it draws another name.
        if (!m_dice.percent(chanceOfReference(file, other)) || names.contains(name))
            continue;
        names << name;

        QJsonObject entry = reference(file, other, name);
        QJsonObject entity;
        if (isDrawing) {
            entry["overlay"] = m_dice.percent(15);
            append(drawing, "xrefs", entry);
            entity["insert"] = name;
        } else if (suffix == "png" || suffix == "jpg") {
            append(drawing, "images", entry);
            entity["image"] = name;
        } else if (suffix == "xlsx") {
            entry["extraction"] = m_dice.percent(15);
            append(drawing, "dataLinks", entry);
            entity["table"] = QJsonArray{name};
        } else {
            entry["kind"] = suffix;
            append(drawing, "underlays", entry);
            entity[suffix] = name;
        }

        // One reference in six gets no copy: it is attached but nothing shows it. Counting down
        // gives each copy its own tag, such as Plan-2 and Plan-1.
        for (int copies = m_dice.oneOf({0, 1, 1, 1, 1, 2}); copies > 0; --copies) {
            entity["tag"] = name + '-' + QString::number(copies);
            entity["layer"] = m_dice.percent(10) ? "Locked" : "0";
            if (m_dice.percent(10))
                append(block, "entities", entity);
            else
                append(drawing, m_dice.percent(15) ? "layout" : "model", entity);
        }
    }
    // Has to come last, because append() stores a copy and the loop above may still put entities
    // into the block.
    append(drawing, "blocks", block);
    return drawing;
}
