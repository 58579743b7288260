// The host reads a referenced file only once the person has granted access to its path. This asks once for all the
// current drawing's blocked files and reloads what was granted. The caller holds the document's lock.
#pragma once

// Does nothing unless `check`. Answers false when the reloaded drawings brought further blocked files with them; a
// balloon then offers to ask again.
bool handleAccessDeniedXrefs(bool check);

// What the balloon's link does.
void handleAccessDeniedXrefsCallback(void*);
