// A notice in the corner of its parent that interrupts nobody. It deletes itself when it closes.
#pragma once

#include <korvel/Dialogs.h>

#include <QFrame>

namespace korvel {

class Balloon : public QFrame {
    Q_OBJECT

public:
    Balloon(const KvApInfoBalloonDialogParams& params, QWidget* parent);

    const KvApInfoBalloonDialogParams& params() const { return m_params; }

protected:
    // Follows the parent's corner.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void moveToCorner();

    KvApInfoBalloonDialogParams m_params;
};

} // namespace korvel
