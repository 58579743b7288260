// The icons of a kind of row that tells only four states apart.
#pragma once

#include "operations/KvXrefResourceManager.h"
#include "operations/XrefTreeNodeStatus.h"

struct StatusIcons {
    // Null for any other status.
    QIcon operator[](XrefTreeNodeStatus status) const
    {
        switch (status) {
        case XrefTreeNodeStatus::kLoaded:
            return xrefIcon(loaded);
        case XrefTreeNodeStatus::kUnloaded:
            return xrefIcon(unloaded);
        case XrefTreeNodeStatus::kNotFound:
            return xrefIcon(notFound);
        case XrefTreeNodeStatus::kAccessDenied:
            return xrefIcon(accessDenied);
        default:
            return {};
        }
    }

    XrefIcon loaded;
    XrefIcon unloaded;
    XrefIcon notFound;
    XrefIcon accessDenied;
};
