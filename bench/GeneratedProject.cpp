/*
 * Writes throwaway drawings as JSON, with the files they reference, for the benchmarks to open.
 * The GeneratedProject constructor writes the referenced files and fills m_files with a row for
 * each reference, nested ones included, while m_references and m_kinds keep only the top level, in
 * step with each other. The main drawings are written later, on request, from those two lists.
 * PhotoProject does its writing in its constructor. A failed write throws std::runtime_error.
 */
#include "bench/GeneratedProject.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPdfWriter>

#include <filesystem>

namespace bench {
namespace {

constexpr char kFilesFolder[] = "Received";
// The constructor makes only kFilesFolder, so paths through this folder lead to no file.
constexpr char kFormerFilesFolder[] = "Consultants";
constexpr int kNestedInEach = 99;
constexpr int kSide = 10;

void write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

QByteArray imageBytes()
{
    QImage image(GeneratedProject::kImageSide, GeneratedProject::kImageSide, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QBuffer buffer;
    image.save(&buffer, "PNG");
    return buffer.data();
}

// Smooth shades crossed by fine lines, which a JPEG holds in about as many bytes as a photograph.
QImage photo(int width, int height)
{
    constexpr int kLineSpacing = 7;
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient shade(0, 0, width, height);
    shade.setColorAt(0, Qt::darkCyan);
    shade.setColorAt(1, Qt::darkYellow);
    painter.fillRect(image.rect(), shade);
    painter.setPen(QColor(250, 240, 230, 90));
    // Each line falls to the left by the full height, so the starts must run past the right edge
    // to reach the bottom right corner. At 2000 × 1500 the last starts at x = 3493 and ends at
    // 1993.
    for (int x = 0; x < width + height; x += kLineSpacing)
        painter.drawLine(x, 0, x - height, height);
    return image;
}

QByteArray pdfBytes()
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&buffer);
    // The temporary painter ends with this statement, which completes the PDF before the buffer is
    // read.
    QPainter(&pdf).fillRect(0, 0, pdf.width() / 2, pdf.height() / 2, Qt::darkBlue);
    return buffer.data();
}

} // namespace

struct GeneratedProject::Kind {
    QString extension, list, entity, group;
};

// The JSON of a drawing: an outline, and its references side by side on a square grid.
class GeneratedProject::Drawing {
public:
    // No references give zero columns, by which add() would divide, so such a drawing must stay
    // empty.
    Drawing(int references, int pitch) : m_columns(qCeil(std::sqrt(references))), m_pitch(pitch) {}

    void add(const Kind& kind, const QString& name, QJsonObject entry)
    {
        entry["name"] = name;
        // Several kinds share this list, so an entry has to say which it is.
        if (kind.list == "underlays")
            entry["kind"] = kind.entity;
        m_lists[kind.list] << entry;

        // Counted before the entity is added, so places start at 0. With 10 columns and a pitch of
        // 10, the twelfth reference has place 11 and lands at 10, 10.
        const auto place = static_cast<int>(m_lists["model"].size());
        QJsonObject entity{{kind.entity, kind.entity == "table" ? QJsonValue(QJsonArray{name}) : name},
                           {"at", QJsonArray{place % m_columns * m_pitch, place / m_columns * m_pitch, 0}},
                           {"tag", name}};
        if (kind.entity != "insert")
            entity["size"] = QJsonArray{kSide, kSide};
        m_lists["model"] << entity;
    }

    QByteArray bytes() const
    {
        QJsonObject drawing{{"korvel", 1}};
        for (auto list = m_lists.begin(); list != m_lists.end(); ++list)
            drawing[list.key()] = list.value();
        const QJsonArray outline{QJsonArray{0, 0}, QJsonArray{kSide, 0}, QJsonArray{kSide, kSide}, QJsonArray{0, 0}};
        // Replaces the model copied by the loop with one that also holds the outline. On a const
        // map a missing key gives an empty array, so a drawing without references still gets its
        // outline.
        drawing["model"] = m_lists["model"] + QJsonObject{{"line", outline}};
        return QJsonDocument(drawing).toJson(QJsonDocument::Compact);
    }

private:
    QMap<QString, QJsonArray> m_lists;
    int m_columns;
    int m_pitch;
};

GeneratedProject::GeneratedProject(Shape shape, int size)
{
    // Static because m_kinds keeps pointers into it after the constructor returns.
    static const Kind kKinds[] = {
        {"dwg", "xrefs", "insert", "External References"},
        {"dwf", "underlays", "dwf", "Other Files"},
        {"png", "images", "image", "Images"},
        {"pdf", "underlays", "pdf", "Underlays"},
        {"dgn", "underlays", "dgn", "Other Files"},
        {"xlsx", "dataLinks", "table", "Data Links"},
    };
    const Kind& drawingKind = kKinds[0];
    const Kind& underlayKind = kKinds[1];
    const Kind& imageKind = kKinds[2];
    const int nestedInEach = shape == Shape::kNested ? kNestedInEach : shape == Shape::kSheets ? 2 : 0;

    QDir().mkpath(filesFolder());
    while (this->size() < size) {
        // One row is kept back for the drawing that holds the nested ones. A nested project of 250
        // rows is thus built as 100, 100 and 50, the last with 49 nested.
        const int nestedHere = std::min(nestedInEach, size - this->size() - 1);
        Drawing contents(nestedHere, kSide);
        for (int i = 0; i < nestedHere; ++i) {
            const Kind& nestedKind = shape == Shape::kSheets && i > 0 ? underlayKind : drawingKind;
            // Later sheets repeat the first file, the title block, as a row without writing it
            // again. The repeat still takes a number: the second sheet's underlay is Sheet
            // 000004.dwf, and there is no Sheet 000003.
            if (shape == Shape::kSheets && i == 0 && !m_files.isEmpty())
                m_files << m_files.first();
            else
                addFile(nestedKind, Drawing(0, 0));
            const QString file = QFileInfo(m_files.last()).fileName();
            contents.add(nestedKind, QFileInfo(file).baseName(), {{"path", "./" + file}});
        }

        const Kind& kind = shape == Shape::kMixed    ? kKinds[m_files.size() % std::size(kKinds)]
                           : shape == Shape::kImages ? imageKind
                                                     : drawingKind;
        const QString file = addFile(kind, contents);
        const QString name = QFileInfo(file).baseName();
        m_references << Reference{{kind.group, name}, file, name, &kind == &drawingKind, kind.entity == "table"};
        m_kinds << &kind;
    }
}

QString GeneratedProject::addFile(const Kind& kind, const Drawing& contents)
{
    static const QMap<QString, QByteArray> kBytes{{"png", imageBytes()}, {"pdf", pdfBytes()}};
    // Numbered by the rows so far, so the name must be built before the file is appended.
    QString file = QString("Sheet %1.%2").arg(size(), 6, 10, QChar('0')).arg(kind.extension);
    m_files << filesFolder() + '/' + file;
    write(m_files.last(), kind.extension == "dwg" ? contents.bytes() : kBytes.value(kind.extension, "opaque"));
    return file;
}

QString GeneratedProject::filesFolder() const
{
    return m_folder.filePath(kFilesFolder);
}

QString GeneratedProject::healthyDrawing() const
{
    return writeMainDrawing("Healthy.dwg", kFilesFolder, Entries::kAsFound);
}

QString GeneratedProject::movedDrawing() const
{
    return writeMainDrawing("Moved.dwg", kFormerFilesFolder, Entries::kAsFound);
}

QString GeneratedProject::outdatedDrawing() const
{
    return writeMainDrawing("Outdated.dwg", kFilesFolder, Entries::kOutdated);
}

QString GeneratedProject::unloadedDrawing() const
{
    return writeMainDrawing("Unloaded.dwg", kFilesFolder, Entries::kImagesUnloaded);
}

QString GeneratedProject::writeMainDrawing(const QString& name, const QString& filesFolder, Entries entries) const
{
    const auto count = static_cast<int>(m_references.size());
    // Leaves room for the nested grid and a gap of kSide. 1,000 rows under 10 drawings average 100
    // each, a grid 10 columns wide, so the pitch is 110. There must be at least one reference, or
    // this divides by zero.
    Drawing drawing(count, kSide * (1 + qCeil(std::sqrt(size() / count))));
    for (int i = 0; i < count; ++i) {
        QJsonObject entry{{"path", "./" + filesFolder + '/' + m_references[i].file}};
        if (entries == Entries::kOutdated && m_references[i].isDrawing)
            entry["date"] = 1;
        if (entries == Entries::kImagesUnloaded && m_kinds[i]->list == "images")
            entry["unloaded"] = true;
        drawing.add(*m_kinds[i], m_references[i].tag, entry);
    }
    write(m_folder.filePath(name), drawing.bytes());
    return m_folder.filePath(name);
}

PhotoProject::PhotoProject(int count, QSize size, const QStringList& formats)
{
    constexpr int kColumns = 40, kPitch = 25, kUnitsAPixel = 100;
    QStringList firsts;
    for (const QString& format : formats) {
        firsts << m_folder.filePath("Original." + format);
        if (!photo(size.width(), size.height()).save(firsts.last()))
            throw std::runtime_error("cannot write " + firsts.last().toStdString());
    }
    QJsonArray images, model;
    for (int i = 0; i < count; ++i) {
        const QString& first = firsts[i % firsts.size()];
        const QString name = rowOf(i).last().toString(), file = name + '.' + QFileInfo(first).suffix();
        m_files << m_folder.filePath(file);
        std::error_code error;
        // A link spares encoding and storing the same pixels for each photo. Where the file system
        // refuses it, a copy takes its place.
        std::filesystem::create_hard_link(first.toStdString(), m_files.last().toStdString(), error);
        if (error && !QFile::copy(first, m_files.last()))
            throw std::runtime_error("cannot write " + m_files.last().toStdString());
        images << QJsonObject{{"name", name}, {"path", "./" + file}};
        // Whole units: 2000 × 1500 pixels become 20 × 15, which fits the pitch of 25. Photo 41
        // lies at 25, 25.
        model << QJsonObject{{"image", name},
                             {"at", QJsonArray{i % kColumns * kPitch, i / kColumns * kPitch, 0}},
                             {"size", QJsonArray{size.width() / kUnitsAPixel, size.height() / kUnitsAPixel}}};
    }
    write(drawing(), QJsonDocument(QJsonObject{{"korvel", 1}, {"images", images}, {"model", model}}).toJson());
}

QJsonArray PhotoProject::rowOf(int photo)
{
    return {"Images", QString("Photo %1").arg(photo)};
}

} // namespace bench
