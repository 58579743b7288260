// One T for each document. Unlike the host's own manager it keeps a document's data until the document is gone, so
// that other reactors can still reach it while they hear that it is about to go.
#pragma once

#include "hostdb/DocManagerAdapter.h"

#include <map>
#include <string>

namespace kvap {

template <class T>
class DataManager : public KvApDataManager<T> {
public:
    // The open document whose data this is; null when there is none.
    KvApDocument* document(const T& data)
    {
        if (const KvApDocManager* manager = kvapDocManager()) {
            for (KvApDocument* open : DocManagerAdapter(*manager)) {
                if (&this->docData(open) == &data)
                    return open;
            }
        }
        return nullptr;
    }

    // The second notice brings only a file name, so the data of a document without one stays.
    void documentToBeDestroyed(KvApDocument* document) override
    {
        if (document && !document->fileName().empty())
            m_pendingDestructions[document->fileName()] = document;
    }

    void documentDestroyed(const wchar_t* fileName) override
    {
        if (const auto pending = m_pendingDestructions.extract(fileName ? fileName : L""))
            this->m_data.erase(pending.mapped());
    }

private:
    std::map<std::wstring, KvApDocument*> m_pendingDestructions;
};

} // namespace kvap
