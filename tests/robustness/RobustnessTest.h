// The fixture of the robustness tests: the real module in the real window, worked through the driver in this process,
// with the palette shown and a temporary project folder.
#pragma once

#include "core/Application.h"
#include "driver/Driver.h"
#include "driver/Offscreen.h"
#include "support/Project.h"

#include <gtest/gtest.h>

#include <set>

using Texts = std::set<std::string>;
using Steps = QList<QJsonArray>;

// A kind of reference, as a drawing file and the palette know it.
struct Kind {
    const char* name;
    const char* group; // The title of its rows' parent.
    const char* list;
    const char* entityKey;
    const char* extension;
};
inline constexpr Kind kDrawing{"Drawing", "External References", "xrefs", "insert", ".dwg"};
inline constexpr Kind kImage{"Image", "Images", "images", "image", ".png"};
inline constexpr Kind kPdf{"Pdf", "Underlays", "underlays", "pdf", ".pdf"};
inline constexpr Kind kDwf{"Dwf", "Other Files", "underlays", "dwf", ".dwf"};
inline constexpr Kind kDgn{"Dgn", "Other Files", "underlays", "dgn", ".dgn"};
inline constexpr Kind kLink{"Link", "Data Links", "dataLinks", "table", ".xlsx"};
inline constexpr Kind kKinds[] = {kDrawing, kImage, kPdf, kDwf, kDgn, kLink};

// For tests that take a kind as their parameter.
inline void PrintTo(const Kind& kind, std::ostream* out)
{
    *out << kind.name;
}

// The contents of a drawing file.
class Drawing {
public:
    // Adds a reference, with further keys for its entry, and an entity that shows it and is tagged with its name.
    Drawing& with(const Kind& kind, const QString& name, const QString& path, QJsonObject keys = {});
    Drawing& withUnplaced(const Kind& kind, const QString& name, const QString& path, QJsonObject keys = {});
    const QJsonObject& json() const { return m_json; }
    std::string text() const;

private:
    void append(const char* list, const QJsonObject& entry);

    QJsonObject m_json{{"korvel", 1}};
};

class RobustnessTest : public testing::Test {
protected:
    RobustnessTest();
    ~RobustnessTest() override;

    // Answers the driver's reply. The step may be one that cannot be done, but must leave the host's rules unbroken.
    QJsonObject attempt(const QJsonArray& step);
    // The step must be done.
    QJsonObject step(const QJsonArray& step);
    QJsonObject command(const QString& line) { return step({"command", line}); }
    // Selects the row, and answers the fields of its details.
    QJsonObject detailsOf(const QJsonArray& row);
    // A step for each entry of the row's menu that is enabled.
    Steps menuSteps(const QJsonArray& row);

    // Closes every drawing, and takes back what was done to the host.
    void startOver();
    // Writes the drawing as "Main.dwg" and opens it.
    QJsonObject open(const Drawing& drawing);
    // Writes a sound file of the kind; the name has no extension.
    void writeFile(const Kind& kind, const QString& name) const;
    QString path(const QString& name = {}) const { return QString::fromStdString(project.utf8Path()) + name; }

    // Brings it back, docked and with its details, from wherever a step has left it.
    void showPalette();
    // As another module would ask for it, which works even while the toolbar is disabled.
    void refresh();
    // That the tree has the rows of the current drawing's references and no others, each sound or not as it truly is.
    void expectTrueTree();
    // Painting takes most of a step's time.
    void setPainting(bool painting);

    Project project;
    driver::Offscreen offscreen;
    driver::Driver driver;
};

// All that the host holds of the document and that a person would miss: a line for each object.
std::multiset<std::string> contentsOf(const KvApDocument& document);
// Less than that: what is in it and which files its references lead to, however their paths are spelt.
std::multiset<std::string> substanceOf(const KvApDocument& document);
// The names and paths of the references that belong in the drawing's file.
Texts savedReferencesOf(const KvDbDatabase& database);

std::string printed(const QJsonValue& value);
