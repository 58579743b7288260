// A tab for each open drawing. It only shows the host's list and asks for changes; sync() reads the list again.
#pragma once

#include <QTabBar>

class KvApDocument;

namespace korvel {

// The file's name without its folder.
QString titleOf(const KvApDocument& document);

class DrawingTabs : public QTabBar {
    Q_OBJECT

public:
    explicit DrawingTabs(QWidget* parent = nullptr);

    void sync();

signals:
    void activationWanted(KvApDocument* document);
    void closingWanted(KvApDocument* document);
};

} // namespace korvel
