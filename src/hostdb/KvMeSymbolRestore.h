// Gives the symbols of an attached drawing their own names for the length of a scope.
#pragma once

#include <korvel/Database.h>

namespace FvxUtil {

class KvMeSymbolRestore {
public:
    KvMeSymbolRestore() = default;
    explicit KvMeSymbolRestore(KvDbDatabase* database);
    virtual ~KvMeSymbolRestore();
    KvMeSymbolRestore(const KvMeSymbolRestore&) = delete;
    KvMeSymbolRestore& operator=(const KvMeSymbolRestore&) = delete;

    // Does nothing when already restored, or for a database that is not an attached drawing's.
    virtual Korv::ErrorStatus restore(KvDbDatabase* database);
    // Gives the symbols back the names they have in the open drawing.
    virtual Korv::ErrorStatus forward();

private:
    bool m_restored = false;
    KvDbDatabase* m_database = nullptr; // Not owned.
};

} // namespace FvxUtil
