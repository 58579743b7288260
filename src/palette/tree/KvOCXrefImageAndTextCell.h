// Draws a row of the reference tree: its icon and title, and behind them how many rows lie directly below it and how
// many of those are broken. The tree view owns the one that draws all its rows.
#pragma once

#include <korvel/ui/ImageAndTextCell.h>

#include <QPointer>

class KvOCGeneralTreeNodeItem;
class KvOCXRefViewController;

class KvOCXrefImageAndTextCell : public KvOCImageAndTextCell {
    Q_OBJECT

public:
    // The controller is told whether a click landed on an icon.
    KvOCXrefImageAndTextCell(KvOCXRefViewController* controller, QObject* parent);
    ~KvOCXrefImageAndTextCell() override;

    // Null for an invalid index.
    static const KvOCGeneralTreeNodeItem* generalTreeNodeItem(const QModelIndex& index);
    static int getCountOfBrokenChildItem(const QModelIndex& index);
    // Empty for a null text.
    static QRect getStringNeededBox(const QString& text, const QFont& font);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // Nested references are drawn in a quieter colour.
    QColor textThemedColor(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    QPointer<KvOCXRefViewController> m_theController;
};
