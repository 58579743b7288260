// A project made by chance, for one episode of a walk. A few drawings attach each other at random, which gives nesting,
// diamonds, cycles and clashes of names; some files are missing, moved or damaged, and some lie in private folders.
#pragma once

#include "Dice.h"
#include "support/Project.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

class RandomProject {
public:
    explicit RandomProject(Dice& dice);

    // Full paths. All but the private files lie in the work folder.
    QString path(const QString& name = {}) const;
    QString workFolder() const { return path("Work"); }
    QString mainDrawing() const;
    QString anyDrawing();
    QString anyFile();
    // Mostly the file that a reference of this name was meant to show, where it lies now.
    QString fileFor(const QString& referenceName);
    // Where a drawing may be saved: a new name, another folder, or over a file that others reference.
    QString placeToSave();

    // Touches, rewrites, damages, moves or removes a file, and says which.
    QString changeAFile();
    // Dates what the host has just saved by the project's own clock, so that the real one has no say in a walk.
    void dateSavedFiles();

private:
    QString whereIs(const QString& file) const;
    void write(const QString& file);
    void damage(const QString& file);
    void date(const QString& file);
    QJsonObject drawing(const QString& file);
    QJsonObject reference(const QString& holder, const QString& file, const QString& name);

    Dice& m_dice;
    Project m_project;
    int m_seconds = 0; // How far its clock has run.
};
