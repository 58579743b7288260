// Describes the docked pane to the host's pane system. The only one lives as long as the process.
#pragma once

#include <korvel/ui/Panes.h>

class KvXRefPaneCreator : public KVPaneCreator {
public:
    QString paneIdentifier() const override;
    KVPaneLayoutItem makePaneLayoutItem() const override;
};
