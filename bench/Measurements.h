// Measures pieces of work against their targets, and prints a row of a Markdown table for each.
#pragma once

#include "bench/Work.h"

#include <chrono>
#include <map>

namespace bench {

class Measurements {
public:
    // Only the rows whose title holds `only` are measured.
    Measurements(int rounds, QString only);

    // Comes first: the palette must not have been shown yet.
    void memory(int size);
    // Opening a drawing of photographs, which loads each, and the memory that takes.
    void photos(int count, double growthTarget);
    // Opening a drawing of a few huge photographs, half JPEG and half PNG, against decoding each once, one after
    // another; the memory that takes, here and in the processes that the host starts, against `mostBytesAdded`; and
    // selecting a PNG's row again, against `mostMillisecondsToSelect`.
    void largePhotos(int count, QSize size, double floorTarget, double mostBytesAdded, double mostMillisecondsToSelect);
    // What the host and the processes under it hold `idle` after opening a drawing of photographs, against the host
    // alone, and then the time to reload one of them, against `mostMillisecondsToReload`.
    void afterIdle(int count, std::chrono::seconds idle, double target, double mostMillisecondsToReload);
    // The projects of one shape are kept until the next is chosen.
    void useShape(Shape shape, const QString& name);

    // Each takes the most that the ratio may be.
    void againstFloor(const Work& work, int size, double target);
    void againstOpening(const Work& work, int size, double target);
    void against(const Work& work, int size, const Work& base, double target);
    void againstSmaller(const Work& work, int size, int smallerSize, double target);

    int missedTargets() const { return m_missedTargets; }

private:
    template <class Base>
    void compare(const Work& work, int size, const QString& baseName, Base base, double target);
    void printRow(const QString& title, const QString& measured, const QString& base, double value, double target,
                  const char* unit);

    const GeneratedProject& projectOf(int size);
    double medianOf(const Work& work, int size);
    // One round of the work, after the untimed opening that it does first.
    double timeOnce(const Work& work, int size);
    double floorOf(int size);
    double floorOf(const QString& program, const QStringList& files);
    double openingPhotos(const PhotoProject& project);

    Workbench m_bench;
    int m_rounds;
    QString m_only;
    int m_missedTargets = 0;

    Shape m_shape = Shape::kFlat;
    QString m_shapeName;
    std::map<int, GeneratedProject> m_projects;
    std::map<std::pair<const Work*, int>, double> m_medians;
};

} // namespace bench
