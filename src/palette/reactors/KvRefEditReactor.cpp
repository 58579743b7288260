#include "palette/reactors/KvRefEditReactor.h"

#include "palette/ManagerAccess.h"

namespace {

void setEditing(const KvDbLongTransaction& transaction, bool editing)
{
    if (transaction.type() == KvDbLongTransaction::kReferenceEdit)
        DisableXrefMgr(editing);
}

} // namespace

void KvRefEditReactor::Start()
{
    if (KvApLongTransactionManager* transactions = kvapLongTransactionManagerPtr())
        transactions->addReactor(this);
}

void KvRefEditReactor::Stop()
{
    if (KvApLongTransactionManager* transactions = kvapLongTransactionManagerPtr())
        transactions->removeReactor(this);
}

void KvRefEditReactor::beginCheckOut(KvDbLongTransaction& transaction, KvDbObjectIdArray& /*objectIds*/)
{
    setEditing(transaction, true);
}

void KvRefEditReactor::endCheckIn(KvDbLongTransaction& transaction)
{
    setEditing(transaction, false);
}

void KvRefEditReactor::abortLongTransaction(KvDbLongTransaction& transaction)
{
    setEditing(transaction, false);
}
