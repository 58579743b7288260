/*
 * Passes words to the driver and turns its replies into costs, counts or exceptions. Steps and
 * questions all go through run(), which throws unless the reply is ok, so callers never see a
 * failed one.
 */
#include "bench/Workbench.h"

#include "core/Application.h"

#include <QRegularExpression>

#include <algorithm>

namespace bench {

void expect(bool holds, const QString& what)
{
    if (!holds)
        throw std::runtime_error("expected " + what.toStdString());
}

QJsonObject Workbench::run(const QJsonArray& words)
{
    QJsonObject reply = m_driver.run(words);
    expect(reply["ok"].toBool(), words[0].toString() + " to work, but: " + reply["error"].toString());
    return reply;
}

Cost Workbench::step(const QJsonArray& words)
{
    // The calls are the difference of two readings around the step: 120 loads before and 150 after
    // make 30.
    const korvel::CallCounts before = korvel::callCounts();
    const double milliseconds = run(words)["ms"].toDouble();
    const korvel::CallCounts after = korvel::callCounts();
    return {milliseconds,
            {after.opens - before.opens, after.loads - before.loads, after.locks - before.locks,
             after.graphs - before.graphs, after.graphNodes - before.graphNodes, after.fileChecks - before.fileChecks}};
}

void Workbench::closeDrawings()
{
    // Ends only when no document is current, so each turn must close one.
    while (KvApDocument* document = kvapCurrentDocument())
        korvel::closeDrawing(document);
    step({"wait", 0});
}

int Workbench::countRows(const QString& icon)
{
    const QJsonArray rows = ask({"tree"}).toArray();
    const QRegularExpression pattern(icon);
    return static_cast<int>(std::count_if(rows.begin(), rows.end(), [&](const QJsonValue& row) {
        // The root's path is empty and a group's has one entry, so longer paths are references. An
        // empty pattern matches every icon.
        const bool isReference = row["row"].toArray().size() > 1;
        return isReference && row["icon"].toString().contains(pattern);
    }));
}

void Workbench::expectRows(int rows, const QString& icon)
{
    const int found = countRows(icon);
    expect(found == rows, QString("%1 rows (%2), not %3").arg(rows).arg(icon.isEmpty() ? "all" : icon).arg(found));
}

} // namespace bench
