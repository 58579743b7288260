// The place at the window's side where one pane is docked. The view in it is only borrowed: the dock hides when the
// view is taken elsewhere, and gives it back before going away. A window made too narrow squeezes the dock, and one
// made wide again gives it back the width that it had before, or that the person dragged it to.
#pragma once

#include <korvel/ui/Panes.h>

#include <QDockWidget>

namespace korvel {

class PaneDock : public QDockWidget {
    Q_OBJECT

public:
    static constexpr int kWidth = 320;

    PaneDock(const KVPaneLayoutItem& pane, QWidget* parent);
    ~PaneDock() override;

    // Takes the view from wherever it is; false when the pane has none.
    bool showView();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void takeWantedWidth();

    KVPaneLayoutItem m_pane;
    QPointer<KvViewController> m_controller; // Its creator's.
    int m_wantedWidth = kWidth;
    QSize m_windowSize; // As the dock last took it in; the window's layout has resized the dock before that.
    bool m_restoring = false;
};

} // namespace korvel
