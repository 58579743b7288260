// The sibling modules that may be loaded into the host beside us. Nothing is remembered: the host is asked each time.
// An id outside the list behaves as a module that is absent.
#pragma once

#include <string>

namespace Module {

enum class Id : int {
    kAddin = 0,
    kOvikInterface = 1,
    kTyb = 2,
    kStartup = 3,
    kOvikService = 4,
    kPeKvService = 5,
    kImageInterface = 6,
    kMechanical = 7,
    kMechanicalAddin = 8,
    kPublish = 9,
    kNone = 10,
    kVerticals = 11,
    kElectricalAddin = 12,
};

// The services that the modules register once they run.
extern const wchar_t* const kAddinService;
extern const wchar_t* const kOvikIntService;
extern const wchar_t* const kTYBService;
extern const wchar_t* const kStartupService;
extern const wchar_t* const kOvikSvcService;
extern const wchar_t* const kPeKvSvcService;
extern const wchar_t* const kKvYOXService;
extern const wchar_t* const kKvMeService;
extern const wchar_t* const kKvmAddinService;
extern const wchar_t* const kPublishService;
extern const wchar_t* const kVerticalsService;
extern const wchar_t* const kKveAddinService;

// The name of the module's file.
const std::wstring& GetName(Id id);
bool IsLoaded(Id id);
bool Load(Id id, bool print);
bool Load(Id id);
void Unload(Id id);
// Null when the module is absent or lacks the symbol.
void* GetSymbolAddress(Id id, const std::wstring& symbol);

} // namespace Module
