// A row of icon buttons. Each is a QToolButton whose object name is the segment's name.
#pragma once

#include <QIcon>
#include <QWidget>

class QToolButton;

class KvOCUiSegmentedControl : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int segmentCount READ segmentCount WRITE setSegmentCount)

public:
    explicit KvOCUiSegmentedControl(QWidget* parent = nullptr);

    int segmentCount() const { return static_cast<int>(m_segments.size()); }
    void setSegmentCount(int count);

    // Each of these ignores a segment that does not exist.
    void setName(const QString& name, int segment);
    // Also the button's accessible name.
    void setSegmentToolTip(const QString& text, int segment);
    QIcon imageForSegment(int segment) const;
    // Images are shown at their own size.
    void setImage(const QIcon& image, int segment);
    void setSelected(bool selected, int segment);
    // Keeps the segment enabled as the object's bool property says, reading it at each of its notify signals.
    void bindSegmentEnabled(int segment, QObject* object, const char* property);

    // The segment clicked last; -1 before the first click.
    int selectedSegment() const { return m_selectedSegment; }

signals:
    void clicked();

private:
    QList<QToolButton*> m_segments; // Children of this widget.
    int m_selectedSegment = -1;
};
