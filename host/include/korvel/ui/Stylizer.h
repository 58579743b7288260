// The light and dark theme: colours, fonts, and the images that come in a variant for each.
#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QObject>

class KvBundle;
class QPainter;

struct KvThemeColor {
    // Index 0 is the colour at full strength, index 1 the quieter one.
    QColor colorAt(int index) const { return index == 0 ? strong : quiet; }

    QColor strong;
    QColor quiet;
};

inline QColor KvOCUiGetThemeColor(const KvThemeColor& color, bool quiet)
{
    return color.colorAt(quiet ? 1 : 0);
}

class KvOCStylizer : public QObject {
    Q_OBJECT

public:
    enum class Theme { kLight, kDark };

    // Lives as long as the process.
    static KvOCStylizer& instance();

    static Theme theme();
    // Sets the application's palette, then sends themeChanged.
    static void setTheme(Theme theme);

    // A new icon from "<theme>/<name>.<type>" in the bundle, with its "@2x" variant; null when there is none.
    static QIcon getImage(const QString& name, const KvBundle& bundle, const QString& type);
    // The name under which getImage loaded the icon, or a copy of it.
    static QString imageName(const QIcon& icon);

    static QFont defaultControlFont();
    static QFont tableRowFont();
    static KvThemeColor paneTitleColor();
    static KvThemeColor controlNormalTextColor();
    static KvThemeColor tableHoverTextColor(const char* style);
    // A red that reads well on the theme's backgrounds.
    static QColor errorTextColor();

signals:
    void themeChanged();
};

// Draws one piece of a control in the theme's look.
class KvVisualStyleRenderer {
public:
    void drawBackground(QPainter& painter, const QRect& rect) const;
};

// Null for a piece that the host does not know; it knows ("", "TableViewRow", "highlight", "selectedByObject").
const KvVisualStyleRenderer* VSGetRenderer(const QString& scope, const QString& className, const QString& piece,
                                           const QString& state);
