#include "palette/tree/KvOCXRefCustomButtonCell.h"

#include "palette/tree/KvOCXrefImageAndTextCell.h"

#include <korvel/ui/Stylizer.h>

#include <QPainter>

QRect KvOCXRefCustomButtonCell::getStringNeededWidth(const QString& text) const
{
    return KvOCXrefImageAndTextCell::getStringNeededBox(text, font());
}

QSize KvOCXRefCustomButtonCell::sizeHint() const
{
    return getStringNeededWidth(text()).size();
}

void KvOCXRefCustomButtonCell::paintEvent(QPaintEvent*)
{
    QRect title = getStringNeededWidth(text());
    title.moveCenter(rect().center());

    QPainter painter(this);
    painter.setPen(KvOCStylizer::tableHoverTextColor(nullptr).colorAt(0));
    painter.drawText(title, Qt::TextSingleLine | Qt::TextDontClip, text());
    if (isChecked())
        painter.drawLine(title.bottomLeft(), title.bottomRight());
}
