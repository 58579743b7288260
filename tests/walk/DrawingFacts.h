// What a walk compares of an open drawing, read from the host's own side so that no fault of the plug-in can hide it.
#pragma once

#include <korvel/Documents.h>

#include <QStringList>

struct DrawingFacts {
    explicit DrawingFacts(const KvApDocument& document);

    // The names of the drawing's own references, but for data extractions, which the palette does not list.
    QStringList titles;
    // A line for each of its own references, with all that a save must keep; sorted.
    QStringList references;
    // A line for each object, nested references and load states included: all that undo must bring back.
    QStringList objects;
    // Of the entities that can be picked.
    QStringList tags;
};

// The lines that only one of the two has; empty when they are equal.
QString differences(const QStringList& expected, const QStringList& actual);
