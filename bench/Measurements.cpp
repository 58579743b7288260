/*
 * Times work on generated drawings, weighs its memory, and prints each result as a table row with
 * a ratio and the most it may be. The public methods first test their row title against m_only, so
 * that nothing is generated or run for a row left out. They then drive the shared m_bench, closing
 * the drawings after each run so that the next starts without them, and hand the medians or peaks
 * to printRow, which counts the misses. Projects and medians are kept by size for the current
 * shape, so useShape must come before the work on a shape.
 */
#include "bench/Measurements.h"

#include "bench/PeakMemory.h"

#include <QCoreApplication>
#include <QLocale>
#include <QProcess>

#include <fstream>
#include <malloc.h>
#include <unistd.h>

namespace bench {
namespace {

constexpr char kRowFormat[] = "| %-48s | %10s | %-27s | %9s | %6s | %-6s |\n";
constexpr double kMostKilobytesARow = 3;
constexpr int kRefreshesForEachRound = 40;
// The heap in use wavers by some kilobytes with Qt's caches. Keeping anything for each row would show as 16 or more.
constexpr double kMostBytesKeptARow = 8;

// Takes a copy because it sorts. Five values give the third twice, halved; four give the mean of
// the second and third. There must be at least one value, so the number of rounds must be
// positive.
double median(std::vector<double> values)
{
    std::ranges::sort(values);
    return (values[values.size() / 2] + values[(values.size() - 1) / 2]) / 2;
}

QString grouped(int number)
{
    return QLocale(QLocale::English).toString(number);
}

QString inMilliseconds(double time)
{
    return QString::number(time, 'f', 1) + " ms";
}

QString inKilobytes(double bytes)
{
    return grouped(qRound(bytes / 1024)) + " KB";
}

double heapInUse()
{
    const auto heap = mallinfo2();
    // Blocks that malloc maps on their own are not part of uordblks, so large buffers would be
    // missed without hblkhd.
    return static_cast<double>(heap.uordblks + heap.hblkhd);
}

double residentMemory()
{
    double allPages = 0, residentPages = 0;
    // The first two fields of statm are the total and the resident pages; the first is read only
    // to get past it.
    std::ifstream("/proc/self/statm") >> allPages >> residentPages;
    return residentPages * static_cast<double>(sysconf(_SC_PAGESIZE));
}

// Starts the count of the most resident memory afresh, from what is resident now.
void resetPeakMemory()
{
    constexpr char kResetPeak[] = "5";
    std::ofstream("/proc/self/clear_refs") << kResetPeak;
}

double peakResidentMemory()
{
    constexpr double kBytesInAKilobyte = 1024;
    std::ifstream status("/proc/self/status");
    // Reads word by word until the label, whose next word is the figure in kilobytes. Without the
    // label the answer is 0.
    for (std::string field; status >> field;)
        if (field == "VmHWM:") {
            double kilobytes = 0;
            status >> kilobytes;
            return kilobytes * kBytesInAKilobyte;
        }
    return 0;
}

} // namespace

Measurements::Measurements(int rounds, QString only) : m_rounds(rounds), m_only(std::move(only))
{
    std::printf(kRowFormat, "work", "median", "against", "ratio", "target", "");
    std::printf(kRowFormat, "---", "---:", "---", "---:", "---:", "---");
}

void Measurements::memory(int size)
{
    const QString title = QString("memory, %1 %2").arg(grouped(size), m_shapeName);
    // Tested before the endings such as ": heap" are added, so a filter on those words alone skips
    // the whole measurement.
    if (!title.contains(m_only))
        return;
    const auto refresh = [this](int times) {
        while (times-- > 0)
            m_bench.step({"toolbar", "refreshSegment"});
    };

    m_bench.step({"open", projectOf(size).healthyDrawing()});
    // Or the palette would live in what the opening has freed.
    malloc_trim(0);
    // The base is taken with the drawing open and the palette not yet shown, so the difference is
    // the palette's share alone.
    const double heapWithout = heapInUse(), residentWithout = residentMemory();
    m_bench.showPalette();
    // These first refreshes count towards the palette's own memory, so that what is filled once
    // does not show up as kept by the later ones.
    refresh(m_rounds);
    const double heapWith = heapInUse(), residentWith = residentMemory();
    // With 5 rounds this is 200 refreshes. Memory kept by each would add up and show in the
    // difference.
    const int refreshes = m_rounds * kRefreshesForEachRound;
    refresh(refreshes);
    const double kept = heapInUse() - heapWith;
    // Checked after the last reading, so that whatever the check allocates stays out of the
    // figures.
    m_bench.expectRows(size);
    m_bench.closeDrawings();

    // Bytes become kilobytes a row: 3,072,000 bytes for 1,000 rows is 3.00 KB, just within the
    // limit.
    for (const auto& [kind, added] :
         {std::pair(": heap", heapWith - heapWithout), std::pair(": resident", residentWith - residentWithout)})
        printRow(title + kind, inKilobytes(added), "a row", added / size / 1024, kMostKilobytesARow, " KB");
    printRow(title + QString(": %1 refreshes").arg(refreshes), inKilobytes(kept), "a row", kept / size,
             kMostBytesKeptARow, " B");
}

void Measurements::photos(int count, double growthTarget)
{
    constexpr int kBytesAPixel = 3;
    constexpr double kMostPicturesHeld = 2;
    constexpr double kMostKilobytesAPhoto = 64;
    const QString title =
        QString("load %1 photos of %2 × %3").arg(grouped(count)).arg(PhotoProject::kWidth).arg(PhotoProject::kHeight);
    if (!title.contains(m_only))
        return;
    // At least one photo, so that a count below 10 still has something to compare with.
    const int tenth = std::max(count / 10, 1);
    // The temporary project, and its folder with it, is gone before the full one is written.
    const double smaller = openingPhotos(PhotoProject(tenth));

    const PhotoProject project(count);
    std::vector<double> times;
    double heapAdded = 0, peakAdded = 0;
    while (std::ssize(times) < m_rounds) {
        // Gives freed pages back to the system. Otherwise a later round could reuse them, and its
        // growth in resident memory would look too small.
        malloc_trim(0);
        const double heapBefore = heapInUse(), residentBefore = residentMemory();
        resetPeakMemory();
        times.push_back(m_bench.step({"open", project.drawing()}).milliseconds);
        // Read before the palette is shown, so only the opening counts. Memory takes the worst
        // round, while time takes the median.
        heapAdded = std::max(heapAdded, heapInUse() - heapBefore);
        peakAdded = std::max(peakAdded, peakResidentMemory() - residentBefore);
        m_bench.showPalette();
        m_bench.expectRows(count);
        m_bench.expectRows(0, "unload|not_found|broken");
        m_bench.closeDrawings();
    }
    const double time = median(times);
    // The ratio is growth: with a tenth of the photos as the base, time in proportion to the count
    // gives about 10.
    printRow(title, inMilliseconds(time), grouped(tenth) + ": " + inMilliseconds(smaller), time / smaller, growthTarget,
             "");
    // 2000 × 1500 × 3 is 9,000,000 bytes, so the peak may rise by 18,000,000. The leading 1.0
    // makes the product a double.
    const double picture = 1.0 * PhotoProject::kWidth * PhotoProject::kHeight * kBytesAPixel;
    printRow(title + ": peak resident", inKilobytes(peakAdded), "one photo's pixels", peakAdded / picture,
             kMostPicturesHeld, "");
    printRow(title + ": heap", inKilobytes(heapAdded), "a photo", heapAdded / count / 1024, kMostKilobytesAPhoto,
             " KB");
}

void Measurements::largePhotos(int count, QSize size, double floorTarget, double mostBytesAdded,
                               double mostMillisecondsToSelect)
{
    const QString photos = QString("%1 photos of %2 × %3").arg(count).arg(size.width()).arg(size.height());
    const QString openTitle = "open " + photos + ", JPEG and PNG";
    const QString selectTitle = QString("select a PNG of %1 × %2 again").arg(size.width()).arg(size.height());
    // The two halves are filtered apart but share one project, which is written if either is
    // wanted.
    const bool opens = openTitle.contains(m_only), selects = selectTitle.contains(m_only);
    if (!opens && !selects)
        return;
    const PhotoProject project(count, size, {"jpg", "png"});
    if (opens) {
        const double floor = floorOf("kvxref-imagefloor", project.files());
        // So that the host's checking processes have started, as they have after any earlier image, and the files
        // are in the page cache, as they are for the floor.
        m_bench.step({"open", project.drawing()});
        m_bench.closeDrawings();
        std::vector<double> times;
        double added = 0;
        int processes = 0;
        while (std::ssize(times) < m_rounds) {
            malloc_trim(0);
            // Made after the trim and just before the opening, because it takes its starting
            // figures when constructed.
            PeakMemory memory;
            times.push_back(m_bench.step({"open", project.drawing()}).milliseconds);
            // This also ends the sampling, so the palette shown below adds nothing to the figure.
            added = std::max(added, memory.added());
            processes = std::max(processes, memory.processesSeen());
            m_bench.showPalette();
            m_bench.expectRows(count);
            m_bench.expectRows(0, "unload|not_found|broken");
            m_bench.closeDrawings();
        }
        const double time = median(times);
        printRow(openTitle, inMilliseconds(time), "the image floor: " + inMilliseconds(floor), time / floor,
                 floorTarget, "");
        printRow(openTitle + QString(": memory added, %1 children").arg(processes), inKilobytes(added),
                 "the limit: " + inKilobytes(mostBytesAdded), added / mostBytesAdded, 1, "");
        // Shared libraries count in each process's resident memory.
        const auto [idle, children] = residentBelow();
        std::printf("| %s |\n", qPrintable(QString("%1 children of the host hold %2 when idle, their libraries "
                                                   "counted in each")
                                               .arg(children)
                                               .arg(inKilobytes(idle))));
    }
    if (selects) {
        // The formats take turns from JPEG, so the first PNG is photo 1, and a single photo would
        // fail the check below. The index in files() is also the number that rowOf() takes.
        const auto png =
            std::ranges::find_if(project.files(), [](const QString& file) { return file.endsWith(".png"); });
        expect(png != project.files().end(), "a PNG among the photos");
        const QJsonArray row = PhotoProject::rowOf(static_cast<int>(png - project.files().begin()));
        m_bench.step({"open", project.drawing()});
        m_bench.showPalette();
        // An untimed first selection, since the row measures selecting the photo again.
        m_bench.step({"select", row});
        std::vector<double> times;
        while (std::ssize(times) < m_rounds) {
            // Selecting an empty row in between makes the timed step a change of selection instead
            // of a repeat.
            m_bench.step({"select", QJsonArray()});
            times.push_back(m_bench.step({"select", row}).milliseconds);
            expect(!m_bench.ask({"details"})["preview"].toString().isEmpty(), "a preview of the photo");
        }
        m_bench.closeDrawings();
        const double time = median(times);
        printRow(selectTitle, inMilliseconds(time), "the limit: " + inMilliseconds(mostMillisecondsToSelect),
                 time / mostMillisecondsToSelect, 1, "");
    }
}

void Measurements::afterIdle(int count, std::chrono::seconds idle, double target, double mostMillisecondsToReload)
{
    const QString photos =
        QString("%1 photos of %2 × %3").arg(grouped(count)).arg(PhotoProject::kWidth).arg(PhotoProject::kHeight);
    const QString holdTitle = QString("held %1 s after a load of %2").arg(idle.count()).arg(photos);
    const QString reloadTitle = QString("reload one of %1 after %2 s idle").arg(photos).arg(idle.count());
    const bool holds = holdTitle.contains(m_only), reloads = reloadTitle.contains(m_only);
    if (!holds && !reloads)
        return;
    const PhotoProject project(count);
    const QJsonArray row = PhotoProject::rowOf(0);
    std::vector<double> ratios, held, alone, times;
    // The loop counts its rounds by the reload times, so the reload runs even when only the held
    // memory is wanted.
    while (std::ssize(times) < m_rounds) {
        m_bench.step({"open", project.drawing()});
        m_bench.showPalette();
        m_bench.expectRows(0, "unload|not_found|broken");
        m_bench.step({"select", row});
        // The step takes milliseconds: 30 s is passed as 30000.
        m_bench.step({"wait", static_cast<int>(std::chrono::milliseconds(idle).count())});
        const double host = residentMemory();
        const double children = residentBelow().first;
        held.push_back(host + children);
        alone.push_back(host);
        // Both parts come from the same moment of the same round. The median of these ratios is
        // printed, so it can differ a little from dividing the two printed medians.
        ratios.push_back((host + children) / host);
        times.push_back(m_bench.step({"menu", row, "Reload"}).milliseconds);
        expect(m_bench.ask({"details"})["status"] == "Loaded", "the photo reloaded");
        m_bench.closeDrawings();
    }
    // Shared libraries count in each process's resident memory.
    if (holds)
        printRow(holdTitle, inKilobytes(median(held)), "the host alone: " + inKilobytes(median(alone)), median(ratios),
                 target, "");
    if (reloads)
        printRow(reloadTitle, inMilliseconds(median(times)), "the limit: " + inMilliseconds(mostMillisecondsToReload),
                 median(times) / mostMillisecondsToReload, 1, "");
}

double Measurements::openingPhotos(const PhotoProject& project)
{
    std::vector<double> times;
    while (std::ssize(times) < m_rounds) {
        times.push_back(m_bench.step({"open", project.drawing()}).milliseconds);
        m_bench.closeDrawings();
    }
    return median(times);
}

// Both stores are keyed by size without the shape. If they were not emptied, the next shape would
// get the projects and times of the last one.
void Measurements::useShape(Shape shape, const QString& name)
{
    m_shape = shape;
    m_shapeName = name;
    m_projects.clear();
    m_medians.clear();
}

// The floor is passed as a function, so compare() runs it only once the title has passed the
// filter.
void Measurements::againstFloor(const Work& work, int size, double target)
{
    compare(
        work, size, "the floor", [&] { return floorOf(size); }, target);
}

void Measurements::againstOpening(const Work& work, int size, double target)
{
    against(work, size, kOpen, target);
}

// A round of the base and one of the work in turn, as a person compares them: each ratio then holds whatever the
// machine does meanwhile, where a base measured once, at another time, would not.
void Measurements::against(const Work& work, int size, const Work& base, double target)
{
    const QString title = QString("%1, %2 %3").arg(work.name, grouped(size), m_shapeName);
    if (!title.contains(m_only))
        return;
    std::vector<double> baseTimes, times;
    while (std::ssize(times) < m_rounds) {
        baseTimes.push_back(timeOnce(base, size));
        times.push_back(timeOnce(work, size));
    }
    const double baseTime = median(baseTimes), time = median(times);
    printRow(title, inMilliseconds(time), QString(base.name) + ": " + inMilliseconds(baseTime), time / baseTime, target,
             "");
}

void Measurements::againstSmaller(const Work& work, int size, int smallerSize, double target)
{
    compare(
        work, size, grouped(smallerSize), [&] { return medianOf(work, smallerSize); }, target);
}

template <class Base>
void Measurements::compare(const Work& work, int size, const QString& baseName, Base base, double target)
{
    const QString title = QString("%1, %2 %3").arg(work.name, grouped(size), m_shapeName);
    if (!title.contains(m_only))
        return;
    const double baseTime = base();
    const double time = medianOf(work, size);
    printRow(title, inMilliseconds(time), baseName + ": " + inMilliseconds(baseTime), time / baseTime, target, "");
}

// A value equal to the target is met. The comparison uses the unrounded value, so 1.004 against 1
// prints as 1.00 and still counts as missed.
void Measurements::printRow(const QString& title, const QString& measured, const QString& base, double value,
                            double target, const char* unit)
{
    m_missedTargets += value > target;
    std::printf(kRowFormat, qPrintable(title), qPrintable(measured), qPrintable(base),
                qPrintable(QString::number(value, 'f', 2) + unit), qPrintable(QString::number(target) + unit),
                value > target ? "MISSED" : "met");
    std::fflush(stdout);
}

const GeneratedProject& Measurements::projectOf(int size)
{
    // Builds the project in place on the first request for a size. The map never moves its
    // entries, so the reference holds until useShape() clears them.
    return m_projects.try_emplace(size, m_shape, size).first->second;
}

double Measurements::medianOf(const Work& work, int size)
{
    // The key is the address of the work, not its name, so callers must pass the same object to
    // share a median. A second comparison of that work at that size then runs nothing.
    const auto [entry, isNew] = m_medians.try_emplace({&work, size});
    if (isNew) {
        std::vector<double> times;
        for (const Cost& cost : work.run(m_bench, projectOf(size), m_rounds))
            times.push_back(cost.milliseconds);
        m_bench.closeDrawings();
        entry->second = median(times);
    }
    return entry->second;
}

// Unlike medianOf(), this keeps nothing, because against() needs a fresh time in each round.
double Measurements::timeOnce(const Work& work, int size)
{
    const Costs costs = work.run(m_bench, projectOf(size), 1);
    m_bench.closeDrawings();
    return costs.front().milliseconds;
}

double Measurements::floorOf(int size)
{
    return floorOf("kvxref-floor", projectOf(size).files());
}

double Measurements::floorOf(const QString& program, const QStringList& files)
{
    QProcess floor;
    floor.start(QCoreApplication::applicationDirPath() + '/' + program, {QString::number(m_rounds)});
    floor.write(files.join('\n').toUtf8());
    // Ends the program's input, so that it can tell the last path from a pause.
    floor.closeWriteChannel();
    floor.waitForFinished(-1);

    std::vector<double> times;
    while (floor.canReadLine())
        times.push_back(floor.readLine().toDouble());
    // A program that did not start leaves no lines, so it is caught here, before median() gets an
    // empty list.
    expect(std::ssize(times) == m_rounds, program + " to run");
    return median(times);
}

} // namespace bench
