// The drawing's selection and highlights, and the selection sets that modules hold.
#pragma once

class KvApDocument;

namespace korvel {

void dropErasedFromSelection(KvApDocument& document);
// Frees the sets that modules have not; answers how many there were.
int freeSelectionSets();

} // namespace korvel
