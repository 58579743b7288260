/*
 * Opens the dictionary by id for the length of a single call, and answers with an empty list,
 * false or an empty name when it does not open.
 */
#include "hostdb/Dictionary.h"

namespace FvxUtil::Dictionary {

Korv::ErrorStatus GetEntryIds(const KvDbObjectId& dictionaryId, KvDbObjectIdArray& entryIds)
{
    // Cleared before the open, so that a failed open leaves no ids from an earlier call; ForEach
    // and Find then loop over nothing.
    entryIds.clear();
    const KvDbObjectPointer<KvDbDictionary> dictionary(dictionaryId, KvDb::kRead);
    if (dictionary)
        for (const auto entry = dictionary->newIterator(); !entry->done(); entry->step())
            entryIds.push_back(entry->objectId());
    return dictionary.openStatus();
}

bool Has(const KvDbObjectId& dictionaryId, const KvDbObjectId& entryId)
{
    const KvDbObjectPointer<KvDbDictionary> dictionary(dictionaryId, KvDb::kRead);
    return dictionary && dictionary->has(entryId);
}

std::wstring NameAt(const KvDbObjectId& dictionaryId, const KvDbObjectId& entryId)
{
    KvString name;
    const KvDbObjectPointer<KvDbDictionary> dictionary(dictionaryId, KvDb::kRead);
    // Clearing here keeps whatever a failed lookup left in the name from reaching the caller.
    if (!dictionary || dictionary->nameAt(entryId, name) != Korv::kOk)
        name.clear();
    return name;
}

bool Rename(const KvDbObjectId& dictionaryId, const std::wstring& oldName, const std::wstring& newName)
{
    const KvDbObjectPointer<KvDbDictionary> dictionary(dictionaryId, KvDb::kWrite);
    return dictionary && dictionary->setName(oldName, newName) == Korv::kOk;
}

} // namespace FvxUtil::Dictionary
