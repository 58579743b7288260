// A drawing with any number of references, each placed once. It lies in a temporary folder
// that goes with this object.
#pragma once

#include <QJsonArray>
#include <QSize>
#include <QTemporaryDir>

namespace bench {

enum class Shape {
    kFlat,   // Drawings.
    kNested, // Drawings that attach 99 drawings each.
    kSheets, // Drawings that each attach a DWF underlay of their own, and all the same title block.
    kMixed,  // Drawings, images, the three kinds of underlay and data links, in turn.
    kImages, // Small images.
};

inline constexpr std::pair<Shape, const char*> kShapes[] = {
    {Shape::kFlat, "flat"}, {Shape::kNested, "nested"}, {Shape::kSheets, "sheets"}, {Shape::kMixed, "mixed"}};

class GeneratedProject {
public:
    // One of the main drawing's own references.
    struct Reference {
        QJsonArray row; // As the driver names it.
        QString file;   // Below the folder of the referenced files.
        QString tag;    // Of the entity that shows it.
        bool isDrawing = false;
        bool isLink = false;
    };

    // The side of each image, in pixels.
    static constexpr int kImageSide = 10;

    GeneratedProject(Shape shape, int size);

    // Rows of references, nested ones included.
    int size() const { return static_cast<int>(m_files.size()); }
    const QList<Reference>& references() const { return m_references; }
    // The full path of each row's file.
    const QStringList& files() const { return m_files; }
    QString folder() const { return m_folder.path(); }
    QString filesFolder() const;

    // Each writes a main drawing afresh and answers its path.
    QString healthyDrawing() const;
    // It looks for its files in a folder that has since been renamed to filesFolder().
    QString movedDrawing() const;
    // Every drawing that it references has changed since it was saved.
    QString outdatedDrawing() const;
    // Its images are unloaded, and their files are there.
    QString unloadedDrawing() const;

private:
    struct Kind;
    class Drawing;

    QString addFile(const Kind& kind, const Drawing& contents);
    enum class Entries { kAsFound, kOutdated, kImagesUnloaded };
    QString writeMainDrawing(const QString& name, const QString& filesFolder, Entries entries) const;

    QTemporaryDir m_folder;
    QStringList m_files;
    QList<Reference> m_references;
    QList<const Kind*> m_kinds; // One for each of m_references.
};

// A drawing that shows photographs of a real size, each from a file of its own, though the files of one format share
// their bytes. The formats take turns.
class PhotoProject {
public:
    static constexpr int kWidth = 2000, kHeight = 1500;

    explicit PhotoProject(int count, QSize size = {kWidth, kHeight}, const QStringList& formats = {"jpg"});

    QString drawing() const { return m_folder.filePath("Photos.dwg"); }
    // The full path of each photo's file.
    const QStringList& files() const { return m_files; }
    // As the driver names it.
    static QJsonArray rowOf(int photo);

private:
    QTemporaryDir m_folder;
    QStringList m_files;
};

} // namespace bench
