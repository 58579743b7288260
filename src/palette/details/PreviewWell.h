// The box in a details panel that shows a picture of the file, or says that there is none. The picture is fetched when
// it is first looked at, so a row that is only passed over, or a box that is scrolled away, decodes nothing.
#pragma once

#include <QPixmap>
#include <QWidget>

#include <functional>
#include <optional>

class PreviewWell : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QPixmap pixmap READ pixmap)

public:
    // Pictures need be no larger than this.
    static constexpr QSize kPictureSize{500, 360};

    explicit PreviewWell(QWidget* parent = nullptr);

    // Drops the picture; the next one comes from the source.
    void setSource(std::function<QPixmap()> source);
    // Null when there is no preview.
    QPixmap pixmap() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<QPixmap()> m_source;
    mutable std::optional<QPixmap> m_pixmap;
};
