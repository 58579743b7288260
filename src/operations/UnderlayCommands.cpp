#include "operations/UnderlayCommands.h"

#include "hostdb/CommandUtil.h"
#include "hostdb/DatabaseUtil.h"
#include "hostdb/KrxUtil.h"
#include "hostdb/TextId.h"
#include "hostdb/UnderlayInfoList.h"
#include "model/Strings.h"
#include "operations/ModuleResources.h"
#include "operations/PaletteOperation.h"

namespace Command {
namespace {

using FvxUtil::UnderlayInfo;

constexpr wchar_t kDwfCommandName[] = L"KORV_INTERNAL_DWF";

void report(TextId format, const CStdStr<wchar_t>& typeText, const std::wstring& details = {})
{
    const KvDbHostApplicationServices* services = kvdbHostApplicationServices();
    if (!services || !services->canDisplayMessages())
        return;
    CStdStr<wchar_t> message;
    message.Format(format, typeText);
    KrxUtil::PrintString(message + details);
}

// Lets `mark` say what is wanted of each chosen definition, and then applies it all. Reports when there is none.
template <class Mark>
void changeChosen(const KvDbObjectIdArray& ids, const CStdStr<wchar_t>& typeText, const KvRxClass* definitionClass,
                  Mark mark)
{
    if (!FvxUtil::WorkingDatabase())
        return;
    FvxUtil::UnderlayInfoList list(definitionClass);
    // The toolbar comes here once for each selected row, and must not list the whole drawing each time.
    const bool isListed = list.initializeWithOwn(ids) || list.initialize(/*includeGhosts=*/false);
    if (!isListed || list.size() == 0)
        return report(TextId::kNoUnderlaysOfType, typeText);
    std::map<KvDbObjectId, UnderlayInfo*> entries;
    if (list.getUnderlayInfoMap(entries) != Korv::kOk)
        return;

    bool anyFound = false;
    for (const KvDbObjectId& id : ids) {
        if (const auto entry = entries.find(id); entry != entries.end()) {
            mark(*entry->second);
            anyFound = true;
        }
    }
    if (anyFound)
        list.processChanges();
    else
        report(TextId::kUnderlaysNotFound, typeText);
}

// A refusal has told the person why.
bool mayRun(const std::wstring& commandName)
{
    const KvApDocument* document = kvapCurrentDocument();
    return document && !CommandUtil::InRefEditState(*document, commandName);
}

CStdStr<wchar_t> inCapitals(CStdStr<wchar_t> text)
{
    text.MakeUpper();
    return text;
}

void unload(const KvDbObjectIdArray& ids, const std::wstring& typeName, const KvRxClass* definitionClass)
{
    if (definitionClass)
        UnderlayCmd_CrossOs::subCmdUnload(ids, inCapitals(typeName), definitionClass);
}

void detach(const KvDbObjectIdArray& ids, const std::wstring& typeName, const KvRxClass* definitionClass)
{
    if (definitionClass)
        UnderlayCmd_CrossOs::subCmdDetach(ids, inCapitals(typeName), definitionClass, /*proceed=*/true);
}

bool hasDwfxExtension(const KvDbDwfDefinition& definition)
{
    const std::wstring extension = L"DWFx";
    const std::wstring fileName = Util::MakeWideString(definition.getSourceFileName());
    const std::size_t dot = fileName.rfind(L'.');
    const std::size_t start = dot == std::wstring::npos ? 0 : dot + 1;
    return dot != 0 && Util::EqualNoCase(fileName.substr(start, extension.size()), extension);
}

// The reports call all the definitions by the type of the first.
template <class IsDwfx>
std::wstring dwfTypeName(const KvDbObjectIdArray& ids, IsDwfx isDwfx)
{
    if (ids.empty())
        return LoadText(TextId::kDwf);
    const KvDbObjectPointer<KvDbDwfDefinition> first(ids.front(), KvDb::kRead);
    return LoadText(first && std::invoke(isDwfx, *first) ? TextId::kDwfx : TextId::kDwf);
}

} // namespace

void UnderlayCmd_CrossOs::subCmdUnload(const KvDbObjectIdArray& ids, const CStdStr<wchar_t>& typeText,
                                       const KvRxClass* definitionClass)
{
    changeChosen(ids, typeText, definitionClass,
                 [](UnderlayInfo& entry) { entry.setStatus(UnderlayInfo::kUnloaded, /*mark=*/true); });
}

void UnderlayCmd_CrossOs::subCmdDetach(const KvDbObjectIdArray& ids, const CStdStr<wchar_t>& typeText,
                                       const KvRxClass* definitionClass, bool proceed)
{
    if (!proceed)
        return;
    std::wstring lockedLines;
    changeChosen(ids, typeText, definitionClass, [&](UnderlayInfo& entry) {
        if (entry.isLocked())
            lockedLines += L'\t' + entry.name() + L'\n';
        else
            entry.setStatus(UnderlayInfo::kDetached, /*mark=*/true);
    });
    if (!lockedLines.empty())
        report(TextId::kUnderlaysOnLockedLayers, typeText, L'\n' + lockedLines);
}

void UnderlayDwf_CrossOs::subCmdUnload(const KvDbObjectIdArray& ids)
{
    if (kvapCurrentDocument())
        unload(ids, dwfTypeName(ids, &KvDbDwfDefinition::isDWFx), KvDbDwfDefinition::desc());
}

void UnderlayDwf_CrossOs::subCmdDetach(const KvDbObjectIdArray& ids)
{
    if (mayRun(kDwfCommandName))
        detach(ids, dwfTypeName(ids, hasDwfxExtension), KvDbDwfDefinition::desc());
}

void UnderlayDgn_CrossOs::subCmdUnload(const KvDbObjectIdArray& ids)
{
    const ModuleResourceScope resources;
    if (mayRun(paletteOperationLocalName()))
        unload(ids, kvutCurrentResourceText(TextId::kDgn), KvDbDgnDefinition::desc());
}

void UnderlayDgn_CrossOs::subCmdDetach(const KvDbObjectIdArray& ids)
{
    if (mayRun(paletteOperationLocalName()))
        detach(ids, LoadText(TextId::kDgn), KvDbDgnDefinition::desc());
}

void UnderlayPdf_CrossOs::subCmdUnload(const KvDbObjectIdArray& ids)
{
    if (mayRun(paletteOperationLocalName()))
        unload(ids, LoadText(TextId::kPdf), KvDbPdfDefinition::desc());
}

void UnderlayPdf_CrossOs::subCmdDetach(const KvDbObjectIdArray& ids)
{
    if (mayRun(paletteOperationLocalName()))
        detach(ids, LoadText(TextId::kPdf), KvDbPdfDefinition::desc());
}

} // namespace Command
