// Registering commands, refusing them, and prompting on the command line.
#pragma once

#include <korvel/Resources.h>

#include <string>
#include <vector>

class KvApDocument;

namespace CommandUtil {

using Handler = void (*)();

// A refusal by the host is ignored, here and in the functions below.
void addCommand(const std::wstring& group, const std::wstring& globalName, const std::wstring& localName,
                Handler handler, int flags);
// With a `dashHandler`, the command-line form ("-NAME") is registered as well.
void add(const std::wstring& group, const std::wstring& globalName, KvResourceHandle resourceModule,
         unsigned localNameId, Handler handler, Handler dashHandler, int flags);
void add(const std::wstring& group, const std::wstring& helpFile, const std::wstring& helpTopic,
         const std::wstring& globalName, KvResourceHandle resourceModule, unsigned localNameId, Handler handler,
         Handler dashHandler);
// Removes both forms.
void remove(const std::wstring& group, const std::wstring& globalName);

// When one of these answers true it has told the person why, and the command must stop.
bool InRefEditState(const KvApDocument& document, const std::wstring& commandName);
bool InSDIMode(const std::wstring& commandName);

// Whether a command should prompt on the command line rather than open a dialog.
bool IsUseCLI();

// Each keyword is a local label, " _" and an English label: "Ja _Yes".
using Keywords = std::vector<std::wstring>;

std::wstring GetEnglishKeyWordLabel(const std::wstring& label);
// East Asian labels are awkward to type, so the English one can be asked for under those locales.
std::wstring GetTranslatedKeyWordLabel(const std::wstring& label, bool englishForEastAsian);
// "Ja/Nein"
std::wstring BuildOptionString(const Keywords& keywords);
std::wstring BuildOptionString(Keywords::const_iterator first, Keywords::const_iterator last);

// The prompts answer the host's result code, and a keyword's English label. An empty reply takes the default; the
// empty keyword, the index max_size() and the end position each mean that there is none.
int GetKeyword(const Keywords& keywords, const std::wstring& defaultKeyword, const std::wstring& prompt,
               std::wstring& result);
// In the format, %1 stands for the options and %2 for the default. Any other index past the end throws
// std::out_of_range.
int GetKeyword(const Keywords& keywords, Keywords::size_type defaultIndex, const std::wstring& promptFormat,
               std::wstring& result);
int GetKeyword(const Keywords& keywords, Keywords::const_iterator defaultPosition, const std::wstring& promptFormat,
               std::wstring& result);
// In the format, %1 stands for the default.
int GetString(bool allowSpaces, const std::wstring& promptFormat, std::wstring defaultValue, std::wstring& result);

} // namespace CommandUtil
