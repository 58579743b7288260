/*
 * A row of flat tool buttons, each addressed by its index. Segments are added and removed only at
 * the end, so a button's place in the list, its place in the layout and the number its click
 * handler captured stay the same. A click stores that number before clicked is emitted, so a
 * listener can already ask for it. An index outside the row gives a null button, and the call then
 * changes nothing.
 */
#include <korvel/ui/SegmentedControl.h>

#include <QHBoxLayout>
#include <QMetaProperty>
#include <QSignalMapper>
#include <QToolButton>

namespace {

constexpr QSize kSegmentSize(30, 28);

} // namespace

KvOCUiSegmentedControl::KvOCUiSegmentedControl(QWidget* parent) : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins({});
    row->setSpacing(2);
    row->addStretch();
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void KvOCUiSegmentedControl::setSegmentCount(int count)
{
    // A negative count is taken as 0. Going from 5 to 3 deletes segments 4 and 3, and a deleted
    // button leaves the layout by itself.
    while (segmentCount() > std::max(count, 0))
        delete m_segments.takeLast();

    for (int segment = segmentCount(); segment < count; ++segment) {
        auto* button = new QToolButton(this);
        button->setAutoRaise(true);
        button->setMinimumSize(kSegmentSize);
        connect(button, &QToolButton::clicked, this, [this, segment] {
            m_selectedSegment = segment;
            emit clicked();
        });
        // Inserting at the segment's own index keeps the stretch from the constructor behind the
        // last button.
        static_cast<QHBoxLayout*>(layout())->insertWidget(segment, button);
        m_segments.append(button);
    }
}

void KvOCUiSegmentedControl::setName(const QString& name, int segment)
{
    if (QToolButton* button = m_segments.value(segment))
        button->setObjectName(name);
}

void KvOCUiSegmentedControl::setSegmentToolTip(const QString& text, int segment)
{
    if (QToolButton* button = m_segments.value(segment)) {
        button->setToolTip(text);
        button->setAccessibleName(text);
    }
}

QIcon KvOCUiSegmentedControl::imageForSegment(int segment) const
{
    const QToolButton* button = m_segments.value(segment);
    return button ? button->icon() : QIcon();
}

void KvOCUiSegmentedControl::setImage(const QIcon& image, int segment)
{
    if (QToolButton* button = m_segments.value(segment)) {
        button->setIcon(image);
        // Takes the first size the image offers; an image that names none leaves the button's icon
        // size as it was.
        button->setIconSize(image.availableSizes().value(0, button->iconSize()));
    }
}

void KvOCUiSegmentedControl::setSelected(bool selected, int segment)
{
    if (QToolButton* button = m_segments.value(segment)) {
        // A segment that is never selected stays a plain button, to the eye and to a screen reader.
        if (selected)
            button->setCheckable(true);
        // Has no effect on a button that was never made checkable.
        button->setChecked(selected);
    }
}

void KvOCUiSegmentedControl::bindSegmentEnabled(int segment, QObject* object, const char* property)
{
    QToolButton* button = m_segments.value(segment);
    if (!button || !object)
        return;

    const QMetaProperty source = object->metaObject()->property(object->metaObject()->indexOfProperty(property));
    // Reads the property afresh at each call, so the relay need not carry the new value. The first
    // call sets the state at once, and without a notify signal that state stays.
    const auto follow = [=] { button->setEnabled(source.read(object).toBool()); };
    follow();
    if (!source.hasNotifySignal())
        return;

    // A signal known only at run time cannot be connected to a lambda, so a mapper stands between them.
    auto* relay = new QSignalMapper(button);
    relay->setMapping(object, segment);
    // map() takes no arguments, so it fits a notify signal whatever that one carries. The relay
    // belongs to the button and goes with it, which ends the binding.
    connect(object, source.notifySignal(), relay,
            relay->metaObject()->method(relay->metaObject()->indexOfSlot("map()")));
    connect(relay, &QSignalMapper::mappedInt, button, follow);
}
