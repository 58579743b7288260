/*
 * Turns a module's id into its file name and service name by a fixed table, and puts the question
 * or request to the host. Loading and unloading go by the file name, while IsLoaded and the symbol
 * lookup go by the service name. A module thus counts as loaded only while its service is
 * registered.
 */
#include "hostdb/Module.h"

#include <korvel/Runtime.h>

#include <map>

namespace Module {

// These are constant-initialized, so they are ready even for code that runs during static
// initialization. The header's extern declarations give them external linkage, which a const at
// namespace scope would otherwise lack.
const wchar_t* const kAddinService = L"PeKvAddinService";
const wchar_t* const kOvikIntService = L"OvikInterfaceService";
const wchar_t* const kTYBService = L"OvikTYBService";
const wchar_t* const kStartupService = L"PeKvStartupService";
const wchar_t* const kOvikSvcService = L"OvikServiceService";
const wchar_t* const kPeKvSvcService = L"PeKvServiceService";
const wchar_t* const kKvYOXService = L"KvYOXService";
const wchar_t* const kKvMeService = L"KvMeServices";
const wchar_t* const kKvmAddinService = L"KvmAddinService";
const wchar_t* const kPublishService = L"VndrPublish";
const wchar_t* const kVerticalsService = L"PeKvVerticalsService";
const wchar_t* const kKveAddinService = L"KveAddinService";

namespace {

struct Names {
    std::wstring file;
    std::wstring service;
};

const Names& namesOf(Id id)
{
    // Static, because callers receive references to the strings inside. An id such as 99 is not in
    // the map and gets this pair of empty names; kNone is in the map and has names like any other
    // module.
    static const Names unknown;
    static const std::map<Id, Names> modules = {
        {Id::kAddin, {L"pekv_addin.krx", kAddinService}},
        {Id::kOvikInterface, {L"KvXrefPelvoInterface.krx", kOvikIntService}},
        {Id::kTyb, {L"KvXrefTyb.krx", kTYBService}},
        {Id::kStartup, {L"pekv_startupUI.krx", kStartupService}},
        {Id::kOvikService, {L"KvXrefService.krx", kOvikSvcService}},
        {Id::kPeKvService, {L"pekv_service.krx", kPeKvSvcService}},
        {Id::kImageInterface, {L"kvuktui.krx", kKvYOXService}},
        {Id::kMechanical, {L"kvme.krx", kKvMeService}},
        {Id::kMechanicalAddin, {L"KvmAddin.krx", kKvmAddinService}},
        {Id::kPublish, {L"KvPublish.qrx", kPublishService}},
        {Id::kNone, {L"Module not found.xyz", L"PeKvUnknownService"}},
        {Id::kVerticals, {L"pekv_verticals.krx", kVerticalsService}},
        {Id::kElectricalAddin, {L"KveAddin.krx", kKveAddinService}},
    };
    const auto found = modules.find(id);
    return found == modules.end() ? unknown : found->second;
}

const std::wstring& ServiceName(Id id)
{
    return namesOf(id).service;
}

} // namespace

const std::wstring& GetName(Id id)
{
    return namesOf(id).file;
}

bool IsLoaded(Id id)
{
    return kvrxServiceIsRegistered(ServiceName(id));
}

bool Load(Id id, bool print)
{
    const std::wstring& file = GetName(id);
    KvRxDynamicLinker* linker = kvrxDynamicLinker();
    // An empty file name stops an unlisted id before the linker is asked. The id kNone passes this
    // test, so its file name does reach the linker.
    return linker && !file.empty() && linker->loadModule(file, print, /*asCommand=*/false);
}

bool Load(Id id)
{
    return Load(id, /*print=*/true);
}

void Unload(Id id)
{
    const std::wstring& file = GetName(id);
    KvRxDynamicLinker* linker = kvrxDynamicLinker();
    if (linker && !file.empty())
        linker->unloadModule(file, /*asCommand=*/false);
}

void* GetSymbolAddress(Id id, const std::wstring& symbol)
{
    // The service is tested first, so a module whose file is loaded but whose service is not
    // registered gives null, as does a missing linker.
    const KvRxDynamicLinker* linker = IsLoaded(id) ? kvrxDynamicLinker() : nullptr;
    return linker ? linker->getSymbolAddress(ServiceName(id), symbol) : nullptr;
}

} // namespace Module
