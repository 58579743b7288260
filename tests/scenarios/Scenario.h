// The fixture of tests that work the whole program as a person would: a temporary project, and korvel-drive running as
// a child process. The driver starts with the first step, with the plug-in loaded, no drawing open and the palette
// hidden. A step that fails, a driver that hangs, and an exit code other than 0 (a sanitizer's report) fail the test.
//
// A row is named by the titles below the root row, as in "External References/Site"; "" is the root row. Menu entries
// are named likewise: "Path/Make Absolute". Files are named from the project's folder. All texts are UTF-8.
#pragma once

#include "support/Project.h"

#include <QJsonArray>
#include <QJsonObject>
#include <gtest/gtest.h>

#include <map>

class QProcess;

using Lines = std::vector<std::string>;
using Fields = std::map<std::string, std::string>;

// What happened during one step.
struct Reply {
    QJsonValue result;
    std::string printed; // On the command line.
    Lines commands;      // The global names of those that started.
    Lines dialogs;       // Their kinds: "message", "task", "files", "attach", "access", "balloon".
    Lines dialogTexts;   // In the same order.
    Lines opened;        // On the desktop.
};

struct RowState {
    std::string title, icon, tooltip;
    bool selected = false;
};

class Scenario : public testing::Test {
protected:
    Scenario();
    ~Scenario() override;

    // Grants one of the project's folders, and so blocks all that is not granted. It comes before the first step.
    void allow(const std::string& folder);
    // Ends the driver and checks its exit; a further step starts a new one.
    void quit();

    // Any step of the driver's; the second answers the error of one that must fail.
    Reply step(const QJsonArray& words);
    std::string refused(const QJsonArray& words);

    Reply open(const std::string& file);
    // Each opens a drawing, shows the palette, and answers what the opening did: a file of the project, "Main.dwg"
    // with these keys (see Project::writeDrawing), or a copy of the sample.
    Reply openWithPalette(const std::string& file);
    Reply start(const std::string& keys = "");
    Reply startSample();
    Reply command(const std::string& line);

    // Each keeps one answer for the next dialog that has none.
    void answer(const std::string& button); // "yes", "no", "ok" or "cancel".
    void answerFiles(const Lines& files);
    void answerGrant(const Lines& folders);
    void answerFields(const QJsonObject& fields);

    // Every row below the root, by name; and as "<name>: <icon>" and "<name>: <tooltip>".
    Lines rows();
    Lines icons();
    Lines tooltips();
    Lines selectedRows();
    RowState row(const std::string& name);

    Reply select(const std::string& row);
    Reply selectRows(const Lines& rows);
    Reply selectAll() { return step({"select-all"}); }
    Reply doubleClick(const std::string& row);

    // The visible entries without their ellipses, each submenu followed by its own:
    // "Open", "(Reload)" when disabled, "*Attach" when checked, "(*Overlay)", "Path", "(Path/Remove Path)".
    Lines menu(const std::string& row);
    Reply choose(const std::string& row, const std::string& entry);

    // The names of the enabled segments, in alphabetical order.
    Lines enabledSegments();
    Reply toolbar(const std::string& segment);
    // A button by its object name: "dockingButton", "balloonLink".
    Reply click(const std::string& objectName);
    // "Down", "Ctrl+A", "Esc", for the widget that has the focus.
    Reply key(const std::string& name);

    Fields details();
    // Types in the field and presses Return; answers the refusal's message, or nothing.
    std::string edit(const std::string& property, const std::string& text);

    Reply pick(const Lines& tags);
    // Each path as its tags, outermost first: "site/tree-1".
    Lines highlighted();
    // "hidden", "docked" or "floating", followed by ", disabled" when it is.
    std::string palette();

    // A drawing file as it lies on disk; and the current drawing after "QSAVE", which must have that name.
    QJsonObject read(const std::string& file) const;
    QJsonObject saved(const std::string& file = "Main.dwg");
    // Name and saved path of every reference in such a drawing, of whatever kind.
    static Fields pathsIn(const QJsonObject& drawing);

    // A row's name as the driver takes it.
    static QJsonArray titlesOf(const std::string& row);

    Project project;

private:
    QJsonObject exchange(const QJsonArray& words);
    QJsonArray fullPaths(const Lines& files) const;
    Lines describeRows(const char* key);

    QStringList m_options;
    std::unique_ptr<QProcess> m_driver;
};

// For EXPECT_TRUE(contains(reply.printed, "...")), which then shows the whole text.
testing::AssertionResult contains(const std::string& text, const std::string& piece);
testing::AssertionResult contains(const Lines& lines, const std::string& line);

// Failed comparisons show JSON as JSON.
void PrintTo(const QJsonValue& value, std::ostream* out);
void PrintTo(const QJsonObject& value, std::ostream* out);
void PrintTo(const QJsonArray& value, std::ostream* out);
