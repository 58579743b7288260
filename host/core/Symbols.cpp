// The rules for the names of blocks, definitions and links.
#include "core/Objects.h"

using namespace korvel;

const KvDbSymbolUtilities* KvDbSymbolUtilities::servicesPtr106()
{
    static const KvDbSymbolUtilities utilities;
    return &utilities;
}

Korv::ErrorStatus KvDbSymbolUtilities::validateSymbolName(const KvString& name, bool allowVerticalBar) const
{
    constexpr std::size_t kLongestName = 255;
    constexpr std::wstring_view kReserved = L"<>/\\\":;?*=";
    const auto isRefused = [&](wchar_t character) {
        return QChar::category(static_cast<char32_t>(character)) == QChar::Other_Control ||
               kReserved.find(character) != kReserved.npos || (character == L'|' && !allowVerticalBar);
    };
    const bool valid = !name.empty() && name.size() <= kLongestName && name.front() != L' ' && name.back() != L' ' &&
                       std::ranges::none_of(name, isRefused);
    return valid ? Korv::kOk : Korv::kBadSymbolName;
}

wchar_t* KvDbSymbolUtilities::blockNameFromPath(const wchar_t* path) const
{
    const KvString fileName = fileNameOf(path ? path : L"");
    wchar_t* name = nullptr;
    if (!fileName.empty())
        kvutNewString(fileName.substr(0, fileName.rfind(L'.')).c_str(), name);
    return name;
}

Korv::ErrorStatus KvDbSymbolUtilities::adjustToSymbolName(wchar_t*& text, bool keepCase) const
{
    if (!text)
        return Korv::kNullPointer;
    const KvString trimmed = toQt(text).trimmed().toStdWString();
    kvutDelBuffer(text);
    return kvutNewString((keepCase ? trimmed : inCapitals(trimmed)).c_str(), text);
}

Korv::ErrorStatus renameSymbol(KvDbDatabase* database, KvSymbolKind kind, const KvString& oldName,
                               const KvString& newName)
{
    if (!database || kind != kBlockSymbol)
        return Korv::kInvalidInput;
    const KvDbObjectPointer<KvDbBlockTableRecord> block(findMember(database->blockTableId(), oldName), KvDb::kWrite);
    return block ? block->setName(newName) : block.openStatus();
}
