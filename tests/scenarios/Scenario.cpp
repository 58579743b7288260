/*
 * Runs the driver program as a child process and gives the tests short calls for what a person
 * would do and see. A call becomes one line of JSON on the driver's input, and one line of JSON
 * comes back with the result, the printed text and the commands and dialogs on the way. Everything
 * passes through exchange(), which starts the driver on first use, so files and options must be in
 * place before that. Rows, menu entries and lit objects are written as titles or tags joined by
 * slashes.
 */
#include "Scenario.h"

#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QProcess>

namespace {

// Generous, since sanitizers and a busy machine slow the driver down many times over.
constexpr int kPatienceMs = 120'000;

QString qt(const std::string& text)
{
    return QString::fromStdString(text);
}

std::string textOf(const QJsonValue& value)
{
    return value.toString().toStdString();
}

// Compact output has no line breaks, which matters because one line is one request; a break inside
// a string is escaped.
QByteArray compact(const QJsonArray& array)
{
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

// With a key, takes that member of each entry; without one, the entry itself. A value that is no
// array gives no lines.
Lines linesOf(const QJsonValue& array, const char* key = nullptr)
{
    Lines lines;
    for (const QJsonValue entry : array.toArray())
        lines.push_back(textOf(key ? entry[key] : entry));
    return lines;
}

std::string joined(const QJsonValue& array)
{
    // ["Images", "Aerial"] becomes Images/Aerial; titlesOf() goes the other way.
    return array.toVariant().toStringList().join('/').toStdString();
}

void listEntries(const QJsonValue& entries, const std::string& prefix, Lines& lines)
{
    for (const QJsonValue entry : entries.toArray()) {
        // The ellipsis is dropped, so tests write "Select New Path" without it. A checked entry
        // gets a star and a disabled one brackets, as in (*Path/Make Relative), but entries below
        // it are prefixed with the unmarked name.
        const std::string name = prefix + entry["title"].toString().remove("…").toStdString();
        const std::string marked = entry["checked"].toBool() ? '*' + name : name;
        lines.push_back(entry["enabled"].toBool() ? marked : '(' + marked + ')');
        listEntries(entry["entries"], name + '/', lines);
    }
}

} // namespace

Scenario::Scenario() = default;

Scenario::~Scenario()
{
    // A test that does not quit by itself still gets its driver's exit checked here.
    quit();
}

void Scenario::allow(const std::string& folder)
{
    // Options are handed over only when the driver starts, so a folder allowed later would have no
    // effect.
    EXPECT_FALSE(m_driver) << "the driver runs already";
    m_options << "--allow" << qt(project.utf8Path(folder));
}

void Scenario::quit()
{
    // Taking the driver out of the member first makes a second call return at once and lets the
    // next step start a new driver.
    const auto driver = std::move(m_driver);
    if (!driver)
        return;
    // The end of its input is what tells the driver to finish.
    driver->closeWriteChannel();
    // waitForFinished also returns false for a process that has already ended, so the state is
    // asked first.
    if (driver->state() != QProcess::NotRunning && !driver->waitForFinished(kPatienceMs)) {
        ADD_FAILURE() << "the driver does not quit";
        return;
    }
    EXPECT_EQ(driver->exitStatus(), QProcess::NormalExit) << "the driver crashed";
    EXPECT_EQ(driver->exitCode(), 0);
}

QJsonObject Scenario::exchange(const QJsonArray& words)
{
    if (!m_driver) {
        m_driver = std::make_unique<QProcess>();
        // The driver's error output goes straight to that of the test, which leaves its standard
        // output to the replies.
        m_driver->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_driver->setWorkingDirectory(qt(project.utf8Path()));
        m_driver->start(DRIVER_PROGRAM, m_options);
    }

    m_driver->write(compact(words) + '\n');
    // One deadline for the whole reply. waitForReadyRead may return with only part of a line, and
    // the loop then goes on with the time that is left.
    const QDeadlineTimer deadline(kPatienceMs);
    while (!m_driver->canReadLine()) {
        if (!m_driver->waitForReadyRead(static_cast<int>(deadline.remainingTime()))) {
            m_driver->kill();
            // No later step could tell anything, so the test ends here.
            throw std::runtime_error((deadline.hasExpired() ? "the driver hangs in " : "the driver died in ") +
                                     compact(words).toStdString());
        }
    }
    // A line that is no JSON object gives an empty object, which has no "ok" and so fails in
    // step().
    return QJsonDocument::fromJson(m_driver->readLine()).object();
}

Reply Scenario::step(const QJsonArray& words)
{
    const QJsonObject reply = exchange(words);
    // Reports the failure but goes on, so the caller still gets whatever the reply contains.
    if (!reply["ok"].toBool())
        ADD_FAILURE() << compact(words).toStdString() << " answered " << testing::PrintToString(reply);
    return {reply["result"],
            textOf(reply["printed"]),
            linesOf(reply["commands"]),
            linesOf(reply["dialogs"], "kind"),
            linesOf(reply["dialogs"], "text"),
            linesOf(reply["opened"])};
}

std::string Scenario::refused(const QJsonArray& words)
{
    // The counterpart of step(): here it is a failure if the driver does what it was asked.
    const QJsonObject reply = exchange(words);
    EXPECT_FALSE(reply["ok"].toBool()) << compact(words).toStdString() << " was done";
    return textOf(reply["error"]);
}

Reply Scenario::open(const std::string& file)
{
    return step({"open", qt(project.utf8Path(file))});
}

Reply Scenario::openWithPalette(const std::string& file)
{
    const Reply opening = open(file);
    command("EXTERNALREFERENCES");
    // The caller gets the reply to the opening, not the one to the command that shows the palette.
    return opening;
}

Reply Scenario::start(const std::string& keys)
{
    project.writeDrawing("Main.dwg", keys);
    return openWithPalette("Main.dwg");
}

Reply Scenario::startSample()
{
    project.copySample("riverside");
    return openWithPalette("Riverside.dwg");
}

Reply Scenario::command(const std::string& line)
{
    return step({"command", qt(line)});
}

void Scenario::answer(const std::string& button)
{
    // Sent ahead of the action that asks, since a step waits for its reply and leaves no chance to
    // answer in between.
    step({"answer", qt(button)});
}

QJsonArray Scenario::fullPaths(const Lines& files) const
{
    QJsonArray paths;
    for (const std::string& file : files)
        paths.append(qt(project.utf8Path(file)));
    return paths;
}

void Scenario::answerFiles(const Lines& files)
{
    step({"answer", QJsonObject{{"files", fullPaths(files)}}});
}

void Scenario::answerGrant(const Lines& folders)
{
    step({"answer", QJsonObject{{"grant", fullPaths(folders)}}});
}

void Scenario::answerFields(const QJsonObject& fields)
{
    step({"answer", QJsonObject{{"fields", fields}}});
}

Lines Scenario::describeRows(const char* key)
{
    Lines lines;
    // The top row has an empty path and is skipped; row("") reaches it. toArray() returns an array
    // of its own, so the loop does not depend on the temporary reply.
    for (const QJsonValue row : step({"tree"}).result.toArray())
        if (!row["row"].toArray().isEmpty())
            lines.push_back(joined(row["row"]) + (key ? ": " + textOf(row[key]) : ""));
    return lines;
}

Lines Scenario::rows()
{
    return describeRows(nullptr);
}

Lines Scenario::icons()
{
    return describeRows("icon");
}

Lines Scenario::tooltips()
{
    return describeRows("tooltip");
}

Lines Scenario::selectedRows()
{
    Lines names;
    for (const QJsonValue row : step({"tree"}).result.toArray())
        if (row["selected"].toBool())
            names.push_back(joined(row["row"]));
    return names;
}

RowState Scenario::row(const std::string& name)
{
    // Asks for the tree anew, so the state is the current one. An unknown name is a failure and
    // gives an empty state.
    for (const QJsonValue row : step({"tree"}).result.toArray())
        if (joined(row["row"]) == name)
            return {textOf(row["title"]), textOf(row["icon"]), textOf(row["tooltip"]), row["selected"].toBool()};
    ADD_FAILURE() << "no row \"" << name << "\" among " << testing::PrintToString(rows());
    return {};
}

QJsonArray Scenario::titlesOf(const std::string& row)
{
    // Skipping empty parts turns "" into an empty array, which addresses the top row. A title with
    // a slash in it cannot be written this way.
    return QJsonArray::fromStringList(qt(row).split('/', Qt::SkipEmptyParts));
}

Reply Scenario::select(const std::string& row)
{
    return selectRows({row});
}

Reply Scenario::selectRows(const Lines& rows)
{
    QJsonArray words{"select"};
    for (const std::string& row : rows)
        words.append(titlesOf(row));
    return step(words);
}

Reply Scenario::doubleClick(const std::string& row)
{
    return step({"double-click", titlesOf(row)});
}

Lines Scenario::menu(const std::string& row)
{
    Lines lines;
    listEntries(step({"menu", titlesOf(row)}).result, "", lines);
    return lines;
}

Reply Scenario::choose(const std::string& row, const std::string& entry)
{
    // The row is one nested array, and the titles of the entry follow singly: ["menu", ["Images",
    // "Aerial"], "Path", "Make Relative"]. Without them, as in menu(), the driver lists the
    // entries instead.
    QJsonArray words{"menu", titlesOf(row)};
    for (const QJsonValue title : titlesOf(entry))
        words.append(title);
    return step(words);
}

Lines Scenario::enabledSegments()
{
    Lines names;
    const QJsonObject segments = step({"toolbar"}).result.toObject();
    // The keys come sorted, so tests have to list the segments alphabetically.
    for (const QString& name : segments.keys())
        if (segments[name].toBool())
            names.push_back(name.toStdString());
    return names;
}

Reply Scenario::toolbar(const std::string& segment)
{
    return step({"toolbar", qt(segment)});
}

Reply Scenario::click(const std::string& objectName)
{
    return step({"click", qt(objectName)});
}

Reply Scenario::key(const std::string& name)
{
    return step({"key", qt(name)});
}

Fields Scenario::details()
{
    Fields fields;
    const QJsonObject shown = step({"details"}).result.toObject();
    // Only text values come through; textOf() makes an empty string of anything else.
    for (const QString& property : shown.keys())
        fields[property.toStdString()] = textOf(shown[property]);
    return fields;
}

std::string Scenario::edit(const std::string& property, const std::string& text)
{
    return textOf(step({"details", qt(property), qt(text)}).result);
}

Reply Scenario::pick(const Lines& tags)
{
    QJsonArray words{"pick"};
    for (const std::string& tag : tags)
        words.append(qt(tag));
    return step(words);
}

Lines Scenario::highlighted()
{
    Lines paths;
    for (const QJsonValue path : step({"highlighted"}).result.toArray())
        paths.push_back(joined(path));
    return paths;
}

std::string Scenario::palette()
{
    const QJsonValue state = step({"palette"}).result;
    // Hidden comes first, so the place and the disabled state are told only of a palette that is
    // shown.
    if (!state["shown"].toBool())
        return "hidden";
    return std::string(state["docked"].toBool() ? "docked" : "floating") +
           (state["enabled"].toBool() ? "" : ", disabled");
}

QJsonObject Scenario::read(const std::string& file) const
{
    const QJsonDocument drawing = QJsonDocument::fromJson(QByteArray::fromStdString(project.read(file)));
    EXPECT_TRUE(drawing.isObject()) << file << " is no drawing";
    return drawing.object();
}

QJsonObject Scenario::saved(const std::string& file)
{
    // QSAVE saves the active drawing, so the file named here must be that one; otherwise an older
    // state is read.
    command("QSAVE");
    return read(file);
}

Fields Scenario::pathsIn(const QJsonObject& drawing)
{
    Fields paths;
    for (const char* list : {"xrefs", "images", "underlays", "dataLinks"})
        for (const QJsonValue reference : drawing[list].toArray())
            paths[textOf(reference["name"])] = textOf(reference["path"]);
    return paths;
}

testing::AssertionResult contains(const std::string& text, const std::string& piece)
{
    // The text is attached to the result, so a failed EXPECT_TRUE shows what was searched and not
    // just "false".
    return testing::AssertionResult(text.find(piece) != std::string::npos) << testing::PrintToString(text);
}

testing::AssertionResult contains(const Lines& lines, const std::string& line)
{
    // Looks for a whole line, unlike the overload above, which is content with a part of the text.
    return testing::AssertionResult(std::ranges::find(lines, line) != lines.end()) << testing::PrintToString(lines);
}

void PrintTo(const QJsonValue& value, std::ostream* out)
{
    // QJsonDocument takes only an array or an object at its top. The value is therefore wrapped in
    // an array, and the two brackets are cut off again: ["a"] prints as "a".
    QJsonArray holder;
    holder.append(value);
    *out << compact(holder).chopped(1).sliced(1).toStdString();
}

void PrintTo(const QJsonObject& value, std::ostream* out)
{
    PrintTo(QJsonValue(value), out);
}

void PrintTo(const QJsonArray& value, std::ostream* out)
{
    PrintTo(QJsonValue(value), out);
}
