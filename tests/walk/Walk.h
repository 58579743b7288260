// A random walk through the whole program, in episodes that each have a project of their own. It prints each step
// before it takes it, so the output of a walk that crashed ends with the step that did it. A seed repeats its walk.
#pragma once

#include "DrawingFacts.h"
#include "RandomProject.h"
#include "driver/Driver.h"

#include <map>
#include <optional>

class Walk : private KvApDocManagerReactor {
public:
    struct Tally {
        int taken = 0;
        int changedDrawing = 0;
        int changedAnything = 0; // A drawing, which ones are open, the disk, the prompt, or what the palette shows.
    };

    explicit Walk(unsigned seed);
    ~Walk() override;

    // Throws at the first thing that is wrong. The steps that only look, prepare or check are not counted.
    void run(int steps);
    // By kind of step.
    const std::map<QString, Tally>& tallies() const { return m_tallies; }

private:
    struct Move {
        int weight;
        // Takes one step and answers its kind; nothing when there is none to take now.
        QString (Walk::*take)();
        bool mayChangeDrawing;
        bool needsTree;
    };
    // A drawing goes by an id that no later one can have.
    using Drawings = std::map<KvDbObjectId, QStringList>;

    // Walk.cpp: the episodes, and what must hold.
    void documentCreated(KvApDocument* document) override;
    void beginEpisode();
    bool takeStep();
    void endEpisode();
    void checkTree();
    void checkUndoAndRedo();
    void checkReopening();
    void showPalette();

    QJsonObject step(const QJsonArray& words, const QJsonArray& answers = {});
    QJsonObject command(const QString& line, const QJsonArray& answers = {});
    QJsonValue look(const QJsonArray& words);
    void lookAround();
    QStringList paletteLines();

    // Moves.cpp: what a person might do.
    const Move& anyMove();
    QString chooseFromMenu();
    QString clickToolbar();
    QString selectRows();
    QString doubleClickRow();
    QString pressKey();
    QString rename();
    QString typePath();
    QString attach();
    QString pick();
    QString erase();
    QString undoOrRedo();
    QString typeReferenceCommand();
    QString leaveCommandWaiting();
    QString finishWhatIsUnderWay();
    QString setVariable();
    QString save();
    QString switchDrawing();
    QString closeDrawing();
    QString movePalette();
    QString changeTheme();
    QString unloadOrLoad();
    QString changeDisk();
    QString killChecker();

    void open(const QString& file);
    QJsonArray anyRow();
    QJsonArray selectReference();
    QString anyReferenceName();
    QJsonValue yesOrNo();
    QJsonArray answersToChoose(const QString& file);
    QJsonArray answersToAttach(const QString& file);

    Dice m_dice;
    driver::Driver m_driver;
    std::optional<RandomProject> m_project;
    std::map<QString, Tally> m_tallies;

    Drawings m_asOpened;
    Drawings m_drawings;
    QJsonObject m_palette;
    QJsonArray m_rows; // Empty while the palette is hidden.
    bool m_pluginLoaded = true;
    bool m_darkTheme = false;
    // Nothing tells the palette of a change on disk, so until the next refresh it may be behind.
    bool m_diskChanged = false;
};
