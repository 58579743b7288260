// The command line and the questions about documents; KrxUtilFiles.cpp has the functions on files and paths.
#include "hostdb/KrxUtil.h"

#include "hostdb/DocData.h"
#include "hostdb/Kved.h"
#include "model/DateTime.h"
#include "model/Strings.h"

#include <korvel/Editor.h>

#include <array>

namespace KrxUtil {
namespace {

// This bit of "DBMOD" never counts as a change.
constexpr int kDbModIgnoredBit = 0x20;

// A null document, or a host without a transaction manager, yields a null id, which callers read
// as no long transaction.
KvDbObjectId currentLongTransaction(const KvApDocument* document)
{
    const KvApLongTransactionManager* manager = document ? kvapLongTransactionManagerPtr() : nullptr;
    return manager ? manager->currentLongTransactionFor(document) : KvDbObjectId();
}

} // namespace

void sendStringToExecute(KvApDocument& document, const std::wstring& text, bool echo)
{
    if (KvApDocManager* manager = kvapDocManager())
        manager->sendStringToExecute(&document, text + L'\n', /*activate=*/false, /*wrapUpInactiveDocument=*/false,
                                     echo);
}

void PrintString(const std::wstring& text)
{
    kvutPrintf(L"%s", {text});
}

void PrintLine(const std::wstring& text)
{
    PrintString(text + L'\n');
}

bool isDocModified()
{
    return isDocModified(kved::ShortVar(SysVar::kDbMod));
}

bool isDocModified(short dbmod)
{
    // The cast to unsigned short stops a negative value from spreading its sign into the higher
    // bits, where no 16-bit mask would clear them. With a host mask of 0, the value 0x20 gives
    // false and 0x21 gives true, since bit 1 survives.
    return (static_cast<unsigned short>(dbmod) & ~kvedGetDbModIgnoreMask() & ~kDbModIgnoredBit) != 0;
}

bool isDocTitled()
{
    return kved::ShortVar(SysVar::kDwgTitled) == 1;
}

bool IsSDIMode()
{
    return kved::ShortVar(SysVar::kSdi) != 0;
}

std::wstring FileName(const KvApDocument& document)
{
    return document.fileName();
}

KvApDocument* GetDocFromDb(const KvDbDatabase* database)
{
    const KvApDocManager* manager = database ? kvapDocManager() : nullptr;
    return manager ? manager->document(database) : nullptr;
}

// Looks up through the pointer overload first, and uses the current document only when that finds
// none.
KvApDocument* GetDocFromDb(const KvDbDatabase& database)
{
    KvApDocument* document = GetDocFromDb(&database);
    return document ? document : kvapCurrentDocument();
}

// Takes the evidence in order: the document's own flag, then an erased transaction, then the
// edited name, and last the type of the transaction. With a null database the first two are
// skipped and the name decides first.
bool IsInRefEditState(const KvDbDatabase* database)
{
    const KvApDocument* document = database ? GetDocFromDb(database) : kvapCurrentDocument();
    const KvDbObjectId transactionId = currentLongTransaction(document);
    if (database && document) {
        if (ovik_service::CDocData::Of(*document).IsInRefEdit())
            return true;
        // A transaction that is set but erased rules out an edit at once, so the name below is not
        // consulted.
        if (!transactionId.isNull() && transactionId.isErased())
            return false;
    }

    std::wstring editedName;
    // The result code can be ignored: a failed read leaves the name empty, which answers false
    // below.
    kved::GetVar(SysVar::kRefEditName, editedName);
    Util::Trim(editedName);
    if (editedName.empty())
        return false;

    // The name alone is proof enough, unless the host can show that something else is being edited.
    if (transactionId.isNull())
        return true;
    const KvDbObjectPointer<KvDbLongTransaction> transaction(transactionId, KvDb::kRead);
    // A transaction that cannot be opened proves nothing against the name, so it counts as an
    // edit.
    return !transaction || transaction->type() == KvDbLongTransaction::kReferenceEdit;
}

bool IsDGNPartiallySupported()
{
    // A module already loaded settles the question; otherwise the search path is asked for the
    // file, without loading it.
    constexpr const wchar_t* module = L"KvDgnIO.fvx";
    if (GetModuleHandle(module))
        return true;

    constexpr std::size_t kPathBufferSize = 1024;
    std::array<wchar_t, kPathBufferSize> path{};
    const unsigned length = SearchPathW(nullptr, module, nullptr, path.size(), path.data());
    // SearchPathW answers 0 when it finds nothing, and the size it needs when the buffer is too
    // small. The upper bound therefore rejects a path that did not fit.
    return length > 1 && length < path.size();
}

Util::DateTime ToDateTime(const KvDbDate& date)
{
    return {date.year(), date.month(), date.day(), date.hour(), date.minute(), date.second()};
}

void sendLispCommand(KvApDocument&, std::wstring, ...) {} // NOLINT(performance-unnecessary-value-param)

void CmdLineSetFocus() {}

ProfileKey GetAddinProfilesKey(const std::wstring&, bool)
{
    return nullptr;
}

std::wstring GetProfileValue(ProfileKey, const std::wstring&)
{
    return {};
}

void SetProfileValue(ProfileKey, const std::wstring&, const std::wstring&) {}

} // namespace KrxUtil
