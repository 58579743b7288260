/*
 * Keeps the current theme and derives from its colours the application's palette, the icons and
 * the text colours. setTheme stores the theme, applies the palettes and only then emits
 * themeChanged, so listeners already read the new colours. getImage picks files from the current
 * theme's folder, so an icon fetched earlier keeps its old picture and must be fetched again after
 * a change. NamedIconEngine wraps these icons to keep their name and to fade them when disabled.
 */
#include <korvel/ui/Stylizer.h>

#include "core/Disk.h"
#include "ui/Colours.h"

#include <korvel/Resources.h>

#include <QApplication>
#include <QDir>
#include <QIconEngine>
#include <QPainter>
#include <QToolTip>

namespace {

// Says light from the start, but no palette is applied until setTheme is first called.
KvOCStylizer::Theme currentTheme = KvOCStylizer::Theme::kLight;

// The numbers are 0xRRGGBB, and QColor makes them opaque: 0xc42b2b is red 196, green 43, blue 43.
// The entries must follow the order of the members in Colours.
const korvel::Colours kLightColours{
    .window = 0xeceef1,
    .base = 0xffffff,
    .alternateBase = 0xf3f4f6,
    .button = 0xf6f7f9,
    .border = 0xc9cdd4,
    .text = 0x1f2328,
    .quietText = 0x5f6772,
    .disabledText = 0x9ba1aa,
    .errorText = 0xc42b2b,
    .selection = 0xc8dcf5,
    .quietSelection = 0xd9e4f3,
    .accent = 0x1f66c1,
    .canvas = 0xfbfbf9,
    .ink = 0x23272d,
    .referenceInk = 0x59626e,
    .highlight = 0xe8740c,
};

const korvel::Colours kDarkColours{
    .window = 0x33373d,
    .base = 0x24272b,
    .alternateBase = 0x2e3237,
    .button = 0x41464d,
    .border = 0x191b1e,
    .text = 0xe4e7eb,
    .quietText = 0xa6adb7,
    .disabledText = 0x757c86,
    .errorText = 0xff8a80,
    .selection = 0x335277,
    .quietSelection = 0x35465c,
    .accent = 0x74b0f7,
    .canvas = 0x1c1f23,
    .ink = 0xe4e7eb,
    .referenceInk = 0xa3acb8,
    .highlight = 0xffab40,
};

QPalette paletteOf(const korvel::Colours& colours)
{
    // This constructor works out all roles from the two colours, so a role not set below still
    // suits the theme.
    QPalette palette(colours.button, colours.window);
    palette.setColor(QPalette::Base, colours.base);
    palette.setColor(QPalette::AlternateBase, colours.alternateBase);
    palette.setColor(QPalette::ToolTipBase, colours.base);
    palette.setColor(QPalette::Mid, colours.border);
    palette.setColor(QPalette::Highlight, colours.selection);
    palette.setColor(QPalette::Link, colours.accent);
    palette.setColor(QPalette::LinkVisited, colours.accent);
    palette.setColor(QPalette::PlaceholderText, colours.quietText);
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::ToolTipText,
                            QPalette::HighlightedText}) {
        // Without a group, setColor sets the role for disabled widgets too, so the disabled colour
        // must come second.
        palette.setColor(role, colours.text);
        palette.setColor(QPalette::Disabled, role, colours.disabledText);
    }
    // Disabled text would otherwise be embossed.
    palette.setColor(QPalette::Disabled, QPalette::Light, colours.window);
    return palette;
}

// An icon that knows its name, and keeps its colours on a selected row.
class NamedIconEngine : public QIconEngine {
public:
    NamedIconEngine(QIcon icon, QString name) : m_icon(std::move(icon)), m_name(std::move(name)) {}

    QIconEngine* clone() const override { return new NamedIconEngine(m_icon, m_name); }
    QString iconName() override { return m_name; }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return m_icon.availableSizes(); }
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return m_icon.actualSize(size); }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override
    {
        // The size is in device pixels, but the icon hands out its "@2x" image only when asked by ratio.
        const QSize plain = m_icon.availableSizes().value(0, size).boundedTo(size);
        // An icon of 16 pixels wanted at 32 gives a plain size of 16 and a ratio of 2, which finds
        // the "@2x" image. Wanted at 12, it gives 12 and a ratio of 1. The lower bound of 1 avoids
        // a division by zero.
        QPixmap normal = m_icon.pixmap(plain, static_cast<double>(size.width()) / std::max(plain.width(), 1));
        // A selected or active icon gets the same picture as a normal one.
        if (mode != QIcon::Disabled || normal.isNull())
            return normal;
        QPixmap faded(normal.size());
        // With equal ratios the picture drawn at the origin covers the new one exactly.
        faded.setDevicePixelRatio(normal.devicePixelRatio());
        // A new pixmap holds undefined pixels until it is filled.
        faded.fill(Qt::transparent);
        QPainter painter(&faded);
        painter.setOpacity(kDisabledOpacity);
        painter.drawPixmap(0, 0, normal);
        return faded;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override
    {
        // The fading multiplies whatever opacity the painter already has: 0.5 becomes 0.2. The old
        // value is put back, since the painter belongs to the caller.
        const double opacity = painter->opacity();
        if (mode == QIcon::Disabled)
            painter->setOpacity(opacity * kDisabledOpacity);
        // No mode is passed on, so the inner icon paints as normal and the style does not grey it
        // a second time.
        m_icon.paint(painter, rect, Qt::AlignCenter);
        painter->setOpacity(opacity);
    }

private:
    // The style would grey a disabled icon by the window's brightness, which on the dark theme leaves light ink as
    // bright as ever. Fading it reads as disabled on either theme, like the disabled text beside it.
    static constexpr double kDisabledOpacity = 0.4;

    QIcon m_icon;
    QString m_name;
};

} // namespace

const korvel::Colours& korvel::colours()
{
    return currentTheme == KvOCStylizer::Theme::kDark ? kDarkColours : kLightColours;
}

KvOCStylizer& KvOCStylizer::instance()
{
    // Never deleted, so it is still there for objects that are destroyed late, as the program
    // ends.
    static auto* const stylizer = new KvOCStylizer;
    return *stylizer;
}

KvOCStylizer::Theme KvOCStylizer::theme()
{
    return currentTheme;
}

void KvOCStylizer::setTheme(Theme theme)
{
    // The desktops' own styles ignore parts of a palette.
    [[maybe_unused]] static const QStyle* const style = QApplication::setStyle("Fusion");

    // Must be set before colours() is read on the next line, which chooses by it.
    currentTheme = theme;
    const QPalette palette = paletteOf(korvel::colours());
    QApplication::setPalette(palette);
    // Tool tips have a palette of their own, which the application's does not reach.
    QToolTip::setPalette(palette);
    emit instance().themeChanged();
}

QIcon KvOCStylizer::getImage(const QString& name, const KvBundle& bundle, const QString& type)
{
    const QString stem =
        QDir(korvel::toQt(bundle.folder())).filePath((theme() == Theme::kDark ? "dark/" : "light/") + name);
    QIcon icon;
    for (const QString& file : {QString(stem + '.' + type), QString(stem + "@2x." + type)})
        if (QFile::exists(file))
            icon.addFile(file);
    // With no file found the null icon is answered as it is, so that a caller can test for it;
    // inside the engine it would no longer count as null.
    return icon.isNull() ? icon : QIcon(new NamedIconEngine(icon, name));
}

QString KvOCStylizer::imageName(const QIcon& icon)
{
    // The name is the one given to getImage, answered by NamedIconEngine.
    return icon.name();
}

QFont KvOCStylizer::defaultControlFont()
{
    return QApplication::font();
}

QFont KvOCStylizer::tableRowFont()
{
    // The font set for item views, or the application's font when there is none.
    return QApplication::font("QAbstractItemView");
}

KvThemeColor KvOCStylizer::paneTitleColor()
{
    return controlNormalTextColor();
}

KvThemeColor KvOCStylizer::controlNormalTextColor()
{
    return {korvel::colours().text, korvel::colours().quietText};
}

KvThemeColor KvOCStylizer::tableHoverTextColor(const char* /*style*/)
{
    return {korvel::colours().accent, korvel::colours().quietText};
}

QColor KvOCStylizer::errorTextColor()
{
    return korvel::colours().errorText;
}

void KvVisualStyleRenderer::drawBackground(QPainter& painter, const QRect& rect) const
{
    painter.fillRect(rect, korvel::colours().quietSelection);
}

const KvVisualStyleRenderer* VSGetRenderer(const QString& scope, const QString& className, const QString& piece,
                                           const QString& state)
{
    static const KvVisualStyleRenderer selectedRow;
    const bool known =
        scope.isEmpty() && className == "TableViewRow" && piece == "highlight" && state == "selectedByObject";
    // Any other combination gives null, which callers must test for. The renderer is static, and
    // the caller must not delete it.
    return known ? &selectedRow : nullptr;
}
