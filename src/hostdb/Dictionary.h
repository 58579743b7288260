// Reading and renaming the entries of a dictionary, named by its id. A null id is a dictionary that does not open.
#pragma once

#include <korvel/Object.h>

namespace FvxUtil::Dictionary {

// The entries in the dictionary's order, without opening them. Answers the dictionary's open status.
Korv::ErrorStatus GetEntryIds(const KvDbObjectId& dictionaryId, KvDbObjectIdArray& entryIds);

// Calls `visit(T&)` for each entry that opens for reading as a T. Answers the dictionary's open status.
template <class T, class Visit>
Korv::ErrorStatus ForEach(const KvDbObjectId& dictionaryId, Visit visit)
{
    KvDbObjectIdArray entryIds;
    const Korv::ErrorStatus status = GetEntryIds(dictionaryId, entryIds);
    for (const KvDbObjectId& entryId : entryIds)
        if (const KvDbObjectPointer<T> entry(entryId, KvDb::kRead); entry)
            visit(*entry);
    return status;
}

// The first entry that opens for reading as a T and passes `matches(T&)`; null when none does.
template <class T, class Matches>
KvDbObjectId Find(const KvDbObjectId& dictionaryId, Matches matches)
{
    KvDbObjectIdArray entryIds;
    GetEntryIds(dictionaryId, entryIds);
    for (const KvDbObjectId& entryId : entryIds)
        if (const KvDbObjectPointer<T> entry(entryId, KvDb::kRead); entry && matches(*entry))
            return entryId;
    return {};
}

bool Has(const KvDbObjectId& dictionaryId, const KvDbObjectId& entryId);
// Empty when there is no such entry.
std::wstring NameAt(const KvDbObjectId& dictionaryId, const KvDbObjectId& entryId);
bool Rename(const KvDbObjectId& dictionaryId, const std::wstring& oldName, const std::wstring& newName);

} // namespace FvxUtil::Dictionary
