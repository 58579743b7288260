// Watches the spreadsheets that the open drawings' data links lead to, and tells reactors when one changes.
#pragma once

class KvDataLinkFileManagerReactor;

namespace korvel {

// Each answers 1.
int addSourceReactor(KvDataLinkFileManagerReactor* reactor);
int removeSourceReactor(KvDataLinkFileManagerReactor* reactor);

// Brings the list of watched files up to date; it costs nothing when no drawing has changed.
void watchSources();

} // namespace korvel
