// Editing a reference in place. The stand-in edits no geometry: it keeps the long transaction that says that an edit
// is under way, as an object of the drawing, so that undo takes its start and its end back.
#pragma once

#include <korvel/ObjectId.h>

class KvApDocument;

namespace korvel {

// Null when there is none. Its name is that of the reference being edited.
KvDbObjectId longTransactionUnderWay(const KvApDocument& document);
void endLongTransaction(KvDbObjectId transaction, bool checkIn);

} // namespace korvel
