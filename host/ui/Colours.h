// Every colour of the light and the dark theme.
#pragma once

#include <QColor>

namespace korvel {

struct Colours {
    QColor window, base, alternateBase, button, border;
    QColor text, quietText, disabledText, errorText;
    // Rows keep their text and icons when selected, so the selection is a tint and no solid accent.
    QColor selection, quietSelection, accent;
    QColor canvas, ink, referenceInk, highlight;
};

// Of the current theme.
const Colours& colours();

} // namespace korvel
