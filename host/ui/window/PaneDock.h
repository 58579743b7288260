// The place at the window's side where one pane is docked. The view in it is only borrowed: the dock hides when the
// view is taken elsewhere, and gives it back before going away.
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

private:
    KVPaneLayoutItem m_pane;
    QPointer<KvViewController> m_controller; // Its creator's.
};

} // namespace korvel
