/*
 * Builds a command line from a name only after checking its characters, and queues the finished
 * text on the current document.
 */
#include "operations/NamedLine.h"

#include "hostdb/KrxUtil.h"
#include "operations/LocalStrings.h"

#include <algorithm>

namespace {

constexpr wchar_t kRefusalKey[] = L"\"%s\" cannot be used in a command, because the name holds a control character.";

bool isControlCharacter(wchar_t character)
{
    // A line break (10) counts and so does 0x7F, but a space (32) does not.
    return character < L' ' || (character >= L'\x7f' && character <= L'\x9f');
}

void printRefusal(std::wstring name)
{
    // The message must not carry the control characters either: "A", line break, "B" prints as
    // "A?B".
    std::replace_if(name.begin(), name.end(), isControlCharacter, L'?');
    KrxUtil::PrintLine(ms_vswprintf(GetLocalString(kRefusalKey), {name}));
}

} // namespace

boost::optional<NamedLine> NamedLine::make(std::wstring_view start, std::wstring_view name, std::wstring_view ending)
{
    if (std::any_of(name.begin(), name.end(), isControlCharacter)) {
        printRefusal(std::wstring(name));
        return boost::none;
    }
    return NamedLine(std::wstring(KrxUtil::kCancelCharacters).append(start).append(name).append(ending));
}

void NamedLine::queue(Echo echo) const
{
    if (KvApDocument* document = kvapCurrentDocument())
        KrxUtil::sendStringToExecute(*document, m_text, echo);
}
