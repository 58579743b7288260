// Files, names and paths that nobody should have to expect. A hang shows as the test's time-out.
#include "RobustnessTest.h"
#include "core/Document.h"
#include "core/DrawingFile.h"
#include "core/Frontend.h"
#include "core/PathAccess.h"

#include <QJsonDocument>
#include <QTreeView>

#include <csignal>
#include <filesystem>
#include <random>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Each can be mistaken for something other than plain text: a format, a placeholder, markup, a
// second command line, the end of a string, a pattern, a parent folder or an address. Dice picks
// from the list by index, so adding or moving an entry changes the mutants that the later tests
// see.
const QStringList kHostileTexts{
    "",
    " ",
    QString(5000, 'x'),
    QString("a/").repeated(2500),
    "%s%s%s%n",
    "%1 %2!s! %L1",
    "a|b",
    "<b>bold</b><img src=x> &amp;",
    "one\nERASE\n",
    "tab\t\x03\x1b\x7f",
    QString("nul") + QChar(0) + "after",
    "🏗️📐 \u202Eتصميم",
    "*?\"';,=`",
    "..",
    "C:\\x\\..\\y",
    "https://example.invalid/a",
};

// The same on every run and platform.
class Dice {
public:
    // The standard fixes the numbers that mt19937 yields, but not those of its distributions,
    // which the plain remainder does without. The limit must not be zero, so callers check that a
    // container has something in it.
    std::size_t below(std::size_t limit) { return m_engine() % limit; }

    // Cuts the bytes off, drops up to 16, repeats a run of up to 32 elsewhere, or overwrites one.
    // The bytes must not be empty. The result may be empty, when the cut falls at 0, or equal to
    // the input, when the byte drawn is the one already there.
    std::string damaged(std::string bytes)
    {
        const std::size_t at = below(bytes.size());
        switch (below(4)) {
        case 0:
            return bytes.substr(0, at);
        case 1:
            return bytes.erase(at, 1 + below(16));
        case 2:
            return bytes.insert(at, bytes.substr(below(bytes.size()), 1 + below(32)));
        default:
            bytes[at] = static_cast<char>(below(256));
            return bytes;
        }
    }

    // With one value, at any depth, replaced or left out.
    QJsonValue altered(const QJsonValue& value, bool isRoot = true)
    {
        const bool goesDeeper = isRoot || below(6) != 0;
        // toObject() gives an empty object for any other type, so this one test covers both "not
        // an object" and "nothing to enter". An empty container falls through and is itself
        // replaced.
        if (QJsonObject object = value.toObject(); goesDeeper && !object.isEmpty()) {
            const QString key = object.keys()[below(object.size())];
            object.insert(key, altered(object.value(key), false));
            return object;
        }
        if (QJsonArray array = value.toArray(); goesDeeper && !array.isEmpty()) {
            const std::size_t index = below(array.size());
            array.replace(index, altered(array.at(index), false));
            return array;
        }
        // Mostly of the same type, or the reader would refuse nearly all.
        static const QJsonArray numbers{0, -1, 1e-320, 1e14, 1e308, -1e308, 2147483648.0};
        // Some of these hit things that exist. "./Mutant.dwg" can make a drawing refer to itself,
        // and "./Main.dwg" closes a circle once the main drawing refers to the mutant.
        static const QStringList names{"Drawing", "Block", "*Model_Space", "./Main.dwg", "./Mutant.dwg", "./Image.png"};
        static const QJsonValue others[] = {QJsonValue::Undefined, QJsonValue::Null, true, 7, "7",
                                            QJsonArray(),          QJsonObject()};
        if (value.isDouble() && below(4) != 0)
            return numbers[below(numbers.size())];
        if (value.isString() && below(4) != 0)
            return below(2) == 0 ? names[below(names.size())] : kHostileTexts[below(kHostileTexts.size())];
        // Undefined is how a value gets left out: inserting it into an object removes the key.
        return value.isBool() && below(4) != 0 ? !value.toBool() : others[below(std::size(others))];
    }

private:
    std::mt19937 m_engine{1};
};

bool tellsSomething(const QJsonObject& reply)
{
    // The first line is the echo of what was typed.
    const QString printed = reply["printed"].toString();
    // The bool serves as the index of the first line to look at: 1 after an echo, otherwise 0. So
    // "Command: OPEN x" alone tells nothing, while a second line after it does.
    return !reply["dialogs"].toArray().isEmpty() || !printed.section('\n', printed.startsWith("Command: ")).isEmpty();
}

class HostileInput : public RobustnessTest {
protected:
    ~HostileInput() override { std::cout << inputCount << " inputs\n"; }

    QJsonArray rows() { return step({"tree"}).value("result").toArray(); }

    // Each on the drawing as `setUp` opens it. None may run a command that a name has smuggled in, or fail to be
    // undone.
    void tryEveryAction(const QJsonArray& row, const std::function<void()>& setUp)
    {
        startOver();
        setUp();
        // The list is read from a first opening, and each action then gets a fresh one, so that no
        // action sees what an earlier one did.
        for (const QJsonArray& action : menuSteps(row) + Steps{{"double-click", row}}) {
            if (action.contains("Show Details"))
                continue;
            SCOPED_TRACE(printed(action.last()));
            startOver();
            setUp();
            KvApDocument& document = *korvel::currentDocument();
            const auto before = contentsOf(document);

            // A data link follows its file by itself, and may have disabled the entry by now.
            const QJsonObject reply = attempt(action);
            // A name like "one\nERASE\n", passed on unquoted, would end one command and start
            // another.
            EXPECT_LE(reply["commands"].toArray().size(), 1) << printed(reply);
            EXPECT_FALSE(reply["printed"].toString().contains("Unknown command")) << printed(reply);
            EXPECT_FALSE(reply["printed"].toString().contains("could not be completed")) << printed(reply);
            // A command left waiting would take the next typed text as its input.
            EXPECT_EQ(korvel::currentPrompt(), L"");

            // The action may have left another drawing current, while both the check and U work on
            // the current one.
            korvel::activateDrawing(&document);
            expectSavedWhole();
            // Whatever the action did has to go with a single U.
            if (contentsOf(document) != before)
                command("U");
            EXPECT_EQ(contentsOf(document), before);
        }
    }

    // That a file written of the current drawing opens again, with the same references.
    void expectSavedWhole()
    {
        const KvDbDatabase& database = *korvel::currentDocument()->database();
        // These functions answer with an empty text on success. A failed ASSERT leaves only this
        // method, and the caller goes on with its next check.
        ASSERT_EQ(korvel::writeDrawing(database, project.path("Copy.dwg")), L"");
        KvDbDatabase copy;
        ASSERT_EQ(korvel::readDrawing(copy, korvel::readDrawingFile(project.path("Copy.dwg"))), L"");
        EXPECT_EQ(savedReferencesOf(copy), savedReferencesOf(database));
    }

    int inputCount = 0;
};

class MutatedDrawings : public HostileInput {
protected:
    MutatedDrawings()
    {
        Drawing drawing;
        for (const Kind& kind : kKinds) {
            writeFile(kind, kind.name);
            drawing.with(kind, kind.name, QString("./") + kind.name + kind.extension,
                         {{"unloaded", false}, {"date", 1700000000}, {"item", "1"}});
        }
        sound = drawing.json();
        const QJsonObject more = QJsonDocument::fromJson(R"({"units": 4, "tilemode": true,
            "geo": {"origin": [1, 2, 3], "rotation": 30}, "layers": [{"name": "Locked", "locked": true}],
            "blocks": [{"name": "Block", "units": 6, "entities": [{"line": [[0, 0], [9, 4]]},
                {"insert": "Drawing", "at": [1, 2, 0], "scale": [2, 2, 1], "rotation": 45, "layer": "Locked"},
                {"image": "Image", "at": [0, 0], "size": [40, 30]}]}]})")
                                     .object();
        // These keys replace any of the same name, while "model" is added to, so that what it
        // already holds stays.
        for (const QString& key : more.keys())
            sound[key] = more[key];
        sound["model"] = sound.value("model").toArray() + QJsonObject{{"insert", "Block"}, {"scale", QJsonArray{1, 1}}};
    }

    // Each as the drawing that is opened, and as one that is referenced.
    void tryMutants(int count, const std::function<std::string()>& mutate)
    {
        int opened = 0;
        for (int tried = 0; tried < count; ++tried, ++inputCount) {
            const std::string text = mutate();
            SCOPED_TRACE(text.substr(0, 2000));
            project.write("Mutant.dwg", text);
            startOver();
            // A mutant may be opened or refused, and both are right. A refusal has to name the
            // file and leave no drawing open.
            const QJsonObject reply = attempt({"open", path("Mutant.dwg")});
            if (reply["ok"].toBool()) {
                ++opened;
                step({"select-all"});
                step({"menu", QJsonArray(), "Reload All"});
                expectSavedWhole();
            } else {
                EXPECT_TRUE(reply["printed"].toString().contains("Mutant.dwg\" is not a drawing: ")) << printed(reply);
                EXPECT_TRUE(korvel::documents().empty());
            }

            startOver();
            open(Drawing().with(kDrawing, "Mutant", "./Mutant.dwg"));
            // The reference must be judged just as the opening was: a file that opened is loaded,
            // and one that was refused is unresolved.
            EXPECT_EQ(detailsOf({kDrawing.group, "Mutant"})["status"], reply["ok"].toBool() ? "Loaded" : "Unresolved");
            command("-XREF Bind Mutant");
            expectSavedWhole();
        }
        // Of 100 mutants, between 1 and 99 must open. If all or none did, one of the branches
        // above would never have been tried.
        EXPECT_GT(opened, 0);
        EXPECT_LT(opened, count);
    }

    QJsonObject sound;
    Dice dice;
};

TEST_F(MutatedDrawings, AreReadOrRefused)
{
    tryMutants(100, [&] { return dice.damaged(QJsonDocument(sound).toJson(QJsonDocument::Compact).toStdString()); });
    // Damaged bytes try the parsing itself. Altered values are still well-formed JSON, so they get
    // past it to the code that makes sense of the values.
    tryMutants(100, [&] {
        return QJsonDocument(dice.altered(sound).toObject()).toJson(QJsonDocument::Compact).toStdString();
    });
}

// Each test is run for a reference of each kind in turn, in one process since starting one takes so long.
class HostileKind : public HostileInput {
protected:
    // Sets the members that subjectAt() and the tests read, so these hold the current kind only
    // while `test` runs. The file dialog is answered with the sound file of the same kind.
    void forEachKind(const std::function<void(const Kind&)>& test)
    {
        for (const Kind& kind : kKinds) {
            SCOPED_TRACE(kind.name);
            extension = kind.extension;
            row = {kind.group, "Subject"};
            m_kind = kind;
            writeFile(kind, "Sound");
            driver.alwaysChoose(path("Sound" + extension));
            test(kind);
        }
    }

    Drawing subjectAt(const QString& file) const { return Drawing().with(m_kind, "Subject", file); }

    QString extension;
    QJsonArray row;

private:
    Kind m_kind{};
};

TEST_F(HostileKind, NamesInTheDrawingAreShownAndHandledLiterally)
{
    forEachKind([&](const Kind& kind) {
        for (const QString& name : kHostileTexts) {
            SCOPED_TRACE(printed(name));
            ++inputCount;
            const Drawing drawing = Drawing().with(kind, name, "./Sound" + extension);
            startOver();
            setPainting(true);
            open(drawing);
            // The root, the group and the reference. A failed ASSERT returns only from this
            // lambda: the remaining names of this kind are dropped, and forEachKind() goes on with
            // the next kind.
            ASSERT_EQ(rows().size(), 3);
            const QJsonArray named = rows().last()["row"].toArray();
            if (!name.isEmpty() && !name.contains(QChar(0))) {
                EXPECT_EQ(printed(named.last()), printed(name));
                EXPECT_EQ(printed(detailsOf(named)["referenceName"]), printed(name));
            }
            setPainting(false);
            tryEveryAction(named, [&] { open(drawing); });
        }
    });
}

TEST_F(HostileKind, PathsInTheDrawingAreNotFoundAndKept)
{
    forEachKind([&](const Kind&) {
        for (const QString& text : kHostileTexts) {
            SCOPED_TRACE(printed(text));
            ++inputCount;
            // An empty path stays empty and does not become a bare extension.
            const QString file = text.isEmpty() ? text : text + extension;
            startOver();
            setPainting(true);
            open(subjectAt(file));
            expectTrueTree();
            const QJsonObject details = detailsOf(row);
            if (!text.contains(QChar(0))) {
                EXPECT_EQ(printed(details["savedPath"]), printed(file));
            }
            setPainting(false);
            tryEveryAction(row, [&] { open(subjectAt(file)); });
        }
    });
}

TEST_F(HostileKind, TypedTextsAreTakenLiterallyOrRefused)
{
    forEachKind([&](const Kind& kind) {
        setPainting(false);
        for (const QString& text : kHostileTexts) {
            for (const char* field : {"referenceName", "savedPath"}) {
                if (field == std::string("savedPath") && kind.group == std::string(kDwf.group))
                    continue;
                SCOPED_TRACE(field + (' ' + printed(text)));
                ++inputCount;
                startOver();
                open(subjectAt("./Sound" + extension));
                const auto before = contentsOf(*korvel::currentDocument());
                step({"select", row});
                const QJsonObject reply = step({"details", field, text});
                // Unchanged contents mean that the text was refused, and then a reason must be
                // given. Only an empty text may be passed over in silence.
                if (contentsOf(*korvel::currentDocument()) == before) {
                    EXPECT_TRUE(reply["result"].isString() || text.isEmpty()) << printed(reply);
                    continue;
                }
                // A field makes blanks of line breaks and the like.
                const QString taken = step({"details"}).value("result")[field].toString();
                // Only the lengths can be compared, since each such character becomes one blank:
                // "one\nERASE\n" keeps its 10 characters.
                EXPECT_EQ(taken.size(), text.size());
                expectTrueTree();
                expectSavedWhole();
            }
        }
    });
}

TEST_F(HostileKind, FilesOfOddNamesAreAttached)
{
    forEachKind([&](const Kind& kind) {
        setPainting(false);
        for (const QString& text : kHostileTexts) {
            SCOPED_TRACE(printed(text));
            ++inputCount;
            const QString file = "In " + text + extension;
            std::error_code impossible;
            fs::copy_file(project.utf8Path("Sound") + kind.extension, path(file).toStdString(), impossible);
            // The copy fails where the text names folders that are not there or is too long for a
            // file name. With a null character it succeeds, but under a name cut short there, and
            // a backslash is an ordinary character to the file system but not in a reference's
            // path. In both cases the reference is not expected to find the file.
            const bool exists = !impossible && !text.contains(QChar(0)) && !text.contains('\\');

            startOver();
            open(subjectAt("./" + file));
            expectTrueTree();
            if (exists) {
                EXPECT_EQ(detailsOf(row)["status"], "Loaded");
            }
            if (extension == kLink.extension)
                continue;

            startOver();
            open(Drawing());
            driver.alwaysChoose(path(file));
            step({"answer", QJsonObject{{"fields", QJsonObject{{"specifyLocationOnScreen", false}}}}});
            const QJsonObject reply = step({"toolbar", "attachSegment"});
            EXPECT_TRUE(tellsSomething(reply));
            // Three rows are the root, the group and the new reference; one is the root alone,
            // when nothing could be attached.
            EXPECT_EQ(rows().size(), exists ? 3 : 1) << printed(reply);
            expectTrueTree();
            expectSavedWhole();
        }
    });
}

TEST_F(HostileKind, WhatIsNoPlainFileIsNeverRead)
{
    forEachKind([&](const Kind& kind) {
        // Opening a pipe for reading waits until somebody writes to it, and /dev/zero has no end,
        // so a reader that did not look first would hang. The link to itself cannot be resolved at
        // all.
        const std::pair<const char*, std::function<void(const std::string&)>> makers[] = {
            {"folder", [](const std::string& file) { fs::create_directory(file); }},
            {"pipe", [](const std::string& file) { ASSERT_EQ(mkfifo(file.c_str(), S_IRWXU), 0); }},
            {"link loop", [](const std::string& file) { fs::create_symlink(file, file); }},
            {"endless device", [](const std::string& file) { fs::create_symlink("/dev/zero", file); }},
        };
        const std::string file = project.utf8Path("Odd") + kind.extension;
        for (const auto& [what, make] : makers) {
            SCOPED_TRACE(what);
            ++inputCount;
            const auto replaceFile = [&, &make = make] {
                // Removing a link takes away the link and not its target, and a file that is
                // missing is no error. It has to come first, since none of the makers puts its
                // file over an existing one.
                fs::remove(file);
                make(file);
            };
            startOver();
            setPainting(true);
            replaceFile();
            open(subjectAt("./Odd" + extension));
            EXPECT_NE(detailsOf(row)["status"], "Loaded");
            for (const char* name : {"OPEN ", "ATTACH ", "-XATTACH ", "SAVEAS "})
                EXPECT_TRUE(tellsSomething(command(name + path("Odd" + extension)))) << name;

            // Or it takes the file's place once that is loaded.
            startOver();
            // Here the reference is loaded from a sound file before the odd one takes its place,
            // so the actions meet it on a loaded reference. The old file is removed first because
            // copy_file throws when the target exists.
            const auto openThenReplace = [&] {
                fs::remove(file);
                fs::copy_file(project.utf8Path("Sound") + kind.extension, file);
                open(subjectAt("./Odd" + extension));
                replaceFile();
            };
            openThenReplace();
            detailsOf(row);
            setPainting(false);
            tryEveryAction(row, openThenReplace);
        }
    });
}

// Notices when a file of the folder is opened.
class FolderWatch {
public:
    explicit FolderWatch(const std::string& folder)
    {
        // A watch on a folder reports its files by whichever path they are opened, through a link
        // too. Opening the folder itself, as for listing it, is reported as well.
        EXPECT_GE(inotify_add_watch(m_handle, folder.c_str(), IN_OPEN), 0);
    }
    ~FolderWatch() { close(m_handle); }
    // A copy would close the same handle a second time.
    FolderWatch(const FolderWatch&) = delete;

    bool wasRead() const
    {
        char events[4096];
        // With IN_NONBLOCK, read fails at once when nothing has happened, which counts as not
        // read. It also takes the events out of the queue, so a later call answers for what is
        // still there or has come since.
        return read(m_handle, events, sizeof events) > 0;
    }

private:
    int m_handle = inotify_init1(IN_NONBLOCK);
};

TEST_F(HostileKind, NoLinkLeadsOutOfAGrantedFolder)
{
    forEachKind([&](const Kind& kind) {
        // Written before the watch is set, as writing opens the file too. The folder's name begins
        // with that of the granted one, so comparing the two as mere text would take it for a part
        // of it.
        writeFile(kind, "Granted Not/Secret");
        // Clears what the previous kind left. remove_all deletes the link to the other folder
        // without following it.
        fs::remove_all(project.utf8Path("Granted"));
        fs::create_directory(project.utf8Path("Granted"));
        fs::create_symlink(project.utf8Path("Granted Not/Secret") + kind.extension,
                           project.utf8Path("Granted/File") + kind.extension);
        // The target is relative to the folder that holds the link, so it leads from Granted to
        // its neighbour.
        fs::create_symlink("../Granted Not", project.utf8Path("Granted/Folder"));
        const FolderWatch outside(project.utf8Path("Granted Not"));

        // By a link to the file, by a link to the folder, by a step up and out, with backslashes,
        // and through the linked folder twice.
        for (const char* way : {"./Granted/File", "./Granted/Folder/Secret", "./Granted/../Granted Not/Secret",
                                ".\\Granted\\Folder\\Secret", "./Granted/Folder/../Folder/Secret"}) {
            SCOPED_TRACE(way);
            ++inputCount;
            const auto setUp = [&] {
                korvel::restrictAccess();
                korvel::grantAccess(project.path("Granted"));
                open(subjectAt(way + extension));
            };
            startOver();
            setPainting(true);
            setUp();
            EXPECT_NE(detailsOf(row)["status"], "Loaded");
            for (const char* name : {"ATTACH ", "-XATTACH "})
                EXPECT_TRUE(tellsSomething(command(name + (way + extension))));
            setPainting(false);
            driver.alwaysChoose(path(way + extension));
            tryEveryAction(row, setUp);
            EXPECT_FALSE(outside.wasRead());
        }
        // The counter-check: the test reads through the link itself, and the watch must notice.
        // Without it, a watch that never reported anything would pass all the checks above.
        project.read(std::string("Granted/File") + kind.extension);
        EXPECT_TRUE(outside.wasRead());
    });
}

TEST_F(HostileInput, DamagedPicturesAreShownOrSaidNotToLoad)
{
    // Nineteen bytes that announce 30000 × 30000 pixels of three bytes each, about 2.7 gigabytes.
    constexpr char kHugePicture[] = "P6 30000 30000 255\n";
    Dice dice;
    for (const auto& [kind, file] :
         {std::pair(kImage, "Picture.png"), {kImage, "Picture.jpg"}, {kImage, "Picture.bmp"}, {kPdf, "Picture.pdf"}}) {
        if (std::string_view(file).ends_with(kPdf.extension))
            project.writePdf(file);
        else
            project.writeImage(file, 8, 6, 300);
        const std::string sound = project.read(file);
        // Nothing at all, the first half, and the huge claim under the file's usual extension,
        // followed by 20 random damages: 23 inputs for each file.
        std::vector<std::string> damaged{"", sound.substr(0, sound.size() / 2), kHugePicture};
        std::generate_n(std::back_inserter(damaged), 20, [&] { return dice.damaged(sound); });

        for (const std::string& bytes : damaged) {
            SCOPED_TRACE(file + (' ' + std::to_string(++inputCount)));
            startOver();
            project.write(file, bytes);
            const QJsonObject reply = open(Drawing().with(kind, "Subject", file));
            // A damaged file may still load, say with one pixel changed, so only a failure to load
            // has to be explained.
            if (detailsOf({kind.group, "Subject"})["status"] != "Loaded") {
                EXPECT_TRUE(reply["printed"].toString().contains("\"Subject\" is not loaded")) << printed(reply);
            }
            expectTrueTree();
        }
    }
}

// Not through the driver, which would spell out each row's ancestors.
int depthOfTree()
{
    const auto* window = static_cast<QWidget*>(korvel::frontend().mainWindow());
    const QAbstractItemModel& model = *window->findChild<QTreeView*>("treeView")->model();
    int depth = 0;
    // Goes down by first children only, which is the full depth as long as each level has a single
    // row. It is a loop, so the depth costs no stack.
    for (QModelIndex row = model.index(0, 0); row.isValid(); row = model.index(0, 0, row))
        ++depth;
    return depth;
}

TEST_F(HostileInput, AChainOfTwoThousandIsWorkedLikeAnyOther)
{
    constexpr int kLevels = 2000;
    constexpr int kDepth = kLevels + 2; // With the root and the group.
    const auto leadingTo = [](int level) {
        return Drawing().with(kDrawing, QString("L%1").arg(level), QString("./L%1.dwg").arg(level));
    };
    // L1 refers to L2 and so on up to L2000, which is empty and ends the chain. The main drawing
    // refers to L1.
    for (int level = 1; level <= kLevels; ++level)
        project.write("L" + std::to_string(level) + ".dwg",
                      (level < kLevels ? leadingTo(level + 1) : Drawing()).text());
    ++inputCount;

    open(leadingTo(1));
    const QJsonArray top{kDrawing.group, "L1"};
    EXPECT_EQ(depthOfTree(), kDepth);
    EXPECT_EQ(detailsOf(top)["status"], "Loaded");
    step({"select-all"});
    step({"menu", QJsonArray(), "Reload All"});
    for (const char* entry : {"Unload", "Bind", "Detach"}) {
        step({"menu", top, entry});
        command("U");
        // After each change and its undoing, the whole chain has to be there again: 2002 rows
        // deep.
        EXPECT_EQ(depthOfTree(), kDepth) << entry;
    }
    step({"pick", "L1"});
    command("QSAVE");
    command("CLOSE");
}

TEST_F(HostileInput, ASaveThatCannotBeMadeSaysSoAndHarmsNothing)
{
    writeFile(kDrawing, "Site");
    open(Drawing().with(kDrawing, "Site", "./Site.dwg"));
    // Leaves the drawing changed against its file, so that there is something to save and CLOSE
    // has a question to ask.
    step({"menu", QJsonArray{kDrawing.group, "Site"}, "Unload"});
    const std::string onDisk = project.read("Main.dwg");
    const auto fileCount = [&] { return std::distance(fs::directory_iterator(project.utf8Path()), {}); };
    // The files are counted here, before the first attempt, so a partial or temporary file left by
    // any refused save shows as one too many.
    const auto expectRefused = [&, files = fileCount()](const QJsonObject& reply) {
        ++inputCount;
        EXPECT_TRUE(reply["printed"].toString().contains("was not saved: ")) << printed(reply);
        EXPECT_EQ(korvel::currentDocument()->fileName(), project.path("Main.dwg"));
        EXPECT_TRUE(korvel::isModified(*korvel::currentDocument()));
        EXPECT_EQ(project.read("Main.dwg"), onDisk);
        EXPECT_EQ(fileCount(), files);
    };

    // A folder that is not there, a file in place of a folder, a name that is too long, a file
    // system that takes no new files, and an address.
    for (const QString& place : {path("Nowhere/Main.dwg"), path("Site.dwg/Main.dwg"), path(QString(5000, 'x')),
                                 QString("/proc/Main.dwg"), QString("https://example.invalid/Main.dwg")})
        expectRefused(command("SAVEAS " + place));
    // Cut off at the null character, this would be the path of Site.dwg, and the save would
    // overwrite it. Hence the comparison of its bytes below.
    driver.alwaysChoose(path("Site.dwg") + QChar(0) + ".dwg");
    const std::string site = project.read("Site.dwg");
    expectRefused(command("SAVEAS"));
    EXPECT_EQ(project.read("Site.dwg"), site);

    // A limit on the size of files stands in for a full disk.
    rlimit usual{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &usual), 0);
    // By default this signal ends the process when the limit is passed. Ignored, it lets the write
    // fail with an error that the save can report.
    const auto handler = std::signal(SIGXFSZ, SIG_IGN);
    // With 0 the first byte already fails; with 40 the writing begins and then breaks off. Only
    // the soft limit is lowered, so that the usual one can be set again.
    for (const rlim_t room : {0, 40}) {
        const rlimit full{room, usual.rlim_max};
        setrlimit(RLIMIT_FSIZE, &full);
        const QJsonObject saving = driver.run({"command", "QSAVE"});
        driver.run({"answer", "yes"});
        const QJsonObject closing = driver.run({"command", "CLOSE"});
        // The limit applies to whatever this process writes, a test log included, so it is lifted
        // before anything is checked.
        setrlimit(RLIMIT_FSIZE, &usual);
        // The answer "yes" asked for a save on closing. As that failed, the drawing must still be
        // open.
        ASSERT_TRUE(korvel::currentDocument());
        expectRefused(saving);
        expectRefused(closing);
    }
    std::signal(SIGXFSZ, handler);
}

} // namespace
