// The real window with the real plug-in, worked through the driver. A step that fails, or a check that does not hold,
// throws. There can be one at a time.
#pragma once

#include "core/TestHooks.h"
#include "driver/Driver.h"

namespace bench {

struct Cost {
    double milliseconds = 0; // As the driver reports them: until the window is idle and painted.
    korvel::CallCounts calls;
};

class Workbench {
public:
    Cost step(const QJsonArray& words);
    QJsonValue ask(const QJsonArray& words) { return run(words)["result"]; }

    void showPalette() { step({"command", "EXTERNALREFERENCES"}); }
    // Without saving.
    void closeDrawings();
    // Drops the answers that no dialog has taken, so that the next dialog takes only the next answer.
    void forgetAnswers() { m_driver.forgetAnswers(); }
    // Every file chooser answers this file without coming up, until the empty text brings them back.
    void alwaysChoose(const QString& file) { m_driver.alwaysChoose(file); }

    // Rows of references: all, or those whose icon's name matches the pattern.
    int countRows(const QString& icon = {});
    void expectRows(int rows, const QString& icon = {});

private:
    QJsonObject run(const QJsonArray& words);

    driver::Driver m_driver;
};

void expect(bool holds, const QString& what);

} // namespace bench
