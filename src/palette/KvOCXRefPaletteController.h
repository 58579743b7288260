// The window in which the palette floats. There is at most one: from the first time it is needed until the plug-in is
// unloaded.
#pragma once

#include <korvel/ui/Panes.h>

#include <QIcon>

class KvOCXRefPaletteController : public KvPaletteController {
    Q_OBJECT

public:
    // Null when there is none.
    static KvOCXRefPaletteController* current();
    // Makes it unless it exists, and tells the host to float the view in it.
    static KvOCXRefPaletteController& makeXrefPaletteController(KvViewController& viewController);
    // Closes the window for good; the view stays its controller's.
    static void release(bool quitting);

    void initPalette() override;
    QIcon paletteImage() override;
    int paletteTabIndex() const override;

protected:
    void setUpWindow(KvPalette& window) override;
    void windowDidLoad() override { initPalette(); }

private:
    KvOCXRefPaletteController();

    QIcon m_paletteIcon;
};
