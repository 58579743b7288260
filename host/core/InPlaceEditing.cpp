/*
 * Keeps a long transaction as an object in a container of the drawing: beginning one appends it,
 * and ending one marks it erased. Reactors sit in one list for the whole process and are told
 * after either step. A finished transaction stays among the container's members, so it can still
 * be looked up later.
 */
#include "core/InPlaceEditing.h"

#include "core/Contents.h"
#include "core/Overrides.h"

using namespace korvel;

namespace {

Reactors<KvApLongTransactionReactor>& reactors()
{
    return lasting<Reactors<KvApLongTransactionReactor>>();
}

KvDbLongTransaction& transactionOf(KvDbObjectId id)
{
    return *KvDbLongTransaction::cast(findObject(id));
}

} // namespace

namespace korvel {

KvDbObjectId longTransactionUnderWay(const KvApDocument& document)
{
    return KvDbIterator(findObject(document.database()->imp().longTransactions)->imp().members).objectId();
}

KvDbObjectId beginLongTransaction(KvApDocument& document, KvDbLongTransaction::Type type, const KvString& name)
{
    KvDbDatabase& database = *document.database();
    const KvDbObjectId id = append(database, newObject<KvDbLongTransaction>(), database.imp().longTransactions,
                                   {.name = name, .data = EditState{type}});
    KvDbObjectIdArray checkedOut;
    // The transaction is appended before the notice goes out, so a reactor that looks up its id
    // finds it.
    reactors().tell([&](KvApLongTransactionReactor& reactor) { reactor.beginCheckOut(transactionOf(id), checkedOut); });
    return id;
}

void endLongTransaction(KvDbObjectId transaction, bool checkIn)
{
    erase(transaction);
    const auto notice =
        checkIn ? &KvApLongTransactionReactor::endCheckIn : &KvApLongTransactionReactor::abortLongTransaction;
    // Erasing only sets a flag and leaves the object in the table, so transactionOf still finds it
    // here.
    reactors().tell([&](KvApLongTransactionReactor& reactor) { (reactor.*notice)(transactionOf(transaction)); });
}

} // namespace korvel

KvDbLongTransaction::Type KvDbLongTransaction::type() const
{
    return stateOf<EditState>(this)->type;
}

KvApLongTransactionManager* kvapLongTransactionManagerPtr()
{
    return offered<KvApLongTransactionManager>(Service::kLongTransactionManager);
}

KvDbObjectId KvApLongTransactionManager::currentLongTransactionFor(const KvApDocument* document) const
{
    if (!document)
        return {};
    const KvDbObjectId underWay = longTransactionUnderWay(*document);
    const KvDbObjectIdArray& all = findObject(document->database()->imp().longTransactions)->imp().members;
    // With none under way the newest member answers, since append adds at the end: after two
    // finished edits it is the second. The id is null when the container has no members.
    return underWay.isNull() && !all.empty() ? all.back() : underWay;
}

void KvApLongTransactionManager::addReactor(KvApLongTransactionReactor* reactor)
{
    reactors().add(reactor);
}

void KvApLongTransactionManager::removeReactor(KvApLongTransactionReactor* reactor)
{
    reactors().remove(reactor);
}
