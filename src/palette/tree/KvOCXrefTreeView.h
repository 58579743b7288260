// The widget of the reference tree. It tells single clicks from double ones, offers each row's context menu and draws
// the selection; scrolling is Qt's own.
#pragma once

#include <QPointer>
#include <QTimer>
#include <QTreeView>

class KvOCXRefViewController;

class KvOCXrefTreeView : public QTreeView {
    Q_OBJECT

public:
    // In milliseconds.
    static constexpr int kDoubleClickInterval = 300;

    explicit KvOCXrefTreeView(QWidget* parent = nullptr);
    ~KvOCXrefTreeView() override;

    KvOCXRefViewController* controller() const;
    void setController(KvOCXRefViewController* controller);
    void setModel(QAbstractItemModel* model) override;
    // Makes the rows wide enough for a title at that depth; the view scrolls sideways when it is narrower.
    void makeRoomForDepth(int depth);
    // Whether no row above it is collapsed.
    bool isRowShown(const QModelIndex& index) const;
    void selectAlone(const QModelIndex& index);

    // Selects the row that the event is about. Null when there is no menu to show.
    QMenu* menuForEvent(const QContextMenuEvent& event);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    bool isSecondClick(const QMouseEvent& press) const;
    void awaitSecondClick(const QMouseEvent& press);
    void handleSingleClick();
    void handleDoubleClick();

    QPointer<KvOCXRefViewController> m_theController;
    QTimer m_clickTimer; // Runs while a click may still become a double one.
    quint64 m_lastMouseDown = 0;
};
