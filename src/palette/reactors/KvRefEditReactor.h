// Disables the palette while a reference is edited in place. The manager owns it, and starts it while the palette is
// on screen.
#pragma once

#include <korvel/Documents.h>

class KvRefEditReactor : public KvApLongTransactionReactor {
public:
    KvRefEditReactor() = default;
    KvRefEditReactor(const KvRefEditReactor&) = delete;

    void Start();
    void Stop();

    void beginCheckOut(KvDbLongTransaction& transaction, KvDbObjectIdArray& objectIds) override;
    void endCheckIn(KvDbLongTransaction& transaction) override;
    void abortLongTransaction(KvDbLongTransaction& transaction) override;
};
