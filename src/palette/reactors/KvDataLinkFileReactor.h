// Refreshes a data link's row when its source file changes. The manager owns it, and starts it while the palette is
// on screen.
#pragma once

#include <korvel/DataLinks.h>

class KvDataLinkFileReactor : public KvDataLinkFileManagerReactor {
public:
    KvDataLinkFileReactor() = default;
    KvDataLinkFileReactor(const KvDataLinkFileReactor&) = delete;

    // Each answers the host's result, or 0 when the host has no such function.
    int Start();
    int Stop();

    void dataLinkFileModified(const KvDbObjectId& dataLinkId) override;
};
