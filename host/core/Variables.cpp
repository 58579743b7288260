/*
 * Reads and sets system variables by name. Reading goes through valueOf(), which tries the
 * overrides, then the values computed from the current drawing, then the kept settings. Setting
 * reads the variable first to check its type, then writes to the override, the setting or the
 * drawing's header. Names are compared exactly, so they must be given in capitals.
 */
#include "core/Variables.h"

#include "core/Commands.h"
#include "core/Document.h"
#include "core/InPlaceEditing.h"
#include "core/Overrides.h"
#include "core/References.h"

using namespace korvel;

namespace {

constexpr short kComparingReference = 3;

// The variables that are simply kept.
struct Settings : std::unordered_map<KvString, short> {
    // These defaults also fix which names can be set without a drawing. A name added here is
    // readable and settable as a short at once.
    Settings()
        : unordered_map{{L"XREFDOCKSTATE", 1},  {L"REFPATHTYPE", 1}, {L"ERHIGHLIGHT", 1},
                        {L"XCOMPAREENABLE", 1}, {L"BINDTYPE", 0},    {L"SDI", 0},
                        {L"FILEDIA", 1},        {L"CMDECHO", 1},     {L"ERSTATE", 0}}
    {
    }
};

KvResultValue number(long value)
{
    return {Korv::kTypeShort, static_cast<short>(value)};
}

KvResultValue text(KvString value)
{
    return {Korv::kTypeText, 0, std::move(value)};
}

// Those that tell of the current drawing, and cannot be read without one.
struct DrawingVariable {
    std::wstring_view name;
    KvResultValue (*read)(const KvApDocument&);
};

constexpr DrawingVariable kDrawingVariables[] = {
    {L"DWGCOMPAREMODE",
     [](const KvApDocument& it) { return number(comparisonCopy(*it.database()).isNull() ? 0 : kComparingReference); }},
    {L"DWGPREFIX", [](const KvApDocument& it) { return text(it.database()->imp().folder); }},
    {L"DWGTITLED", [](const KvApDocument& it) { return number(it.imp().titled); }},
    {L"DBMOD", [](const KvApDocument& it) { return number(it.imp().dbmod); }},
    {L"INSUNITS", [](const KvApDocument& it) { return number(it.database()->insunits()); }},
    {L"TILEMODE", [](const KvApDocument& it) { return number(it.database()->tilemode()); }},
    {L"REFEDITNAME", [](const KvApDocument& it) { return text(nameOf(longTransactionUnderWay(it))); }},
    {L"CMDACTIVE", [](const KvApDocument& it) { return number(!it.isQuiescent()); }},
};

// The order decides who wins: an override hides the real variable, even one that tells of the
// drawing. A result of type kResultNone means that the variable cannot be read.
KvResultValue valueOf(const KvString& name)
{
    tellWatcher(name);
    if (const auto overridden = overrides().variables.find(name); overridden != overrides().variables.end())
        return overridden->second;
    if (const auto* variable = std::ranges::find(kDrawingVariables, name, &DrawingVariable::name);
        variable != std::end(kDrawingVariables))
        return currentDocument() ? variable->read(*currentDocument()) : KvResultValue();
    if (const auto setting = lasting<Settings>().find(name); setting != lasting<Settings>().end())
        return number(setting->second);
    return name == L"PRODUCT" ? text(L"Korvel") : KvResultValue();
}

// Answers false for what cannot be written. DBMOD, for one, can be read as a short, so it passes
// the type check in kvedSetVar() and is turned down here.
bool setHeaderVariable(const KvString& name, short value)
{
    // Must match the last index of the unit table in Units.cpp, where 20 is parsecs.
    constexpr short kLastUnit = 20;
    const KvDbDatabase* database = curDwg();
    if (database && name == L"TILEMODE")
        Change(database->imp().header).data<HeaderState>().tilemode = value != 0;
    else if (database && name == L"INSUNITS" && value >= 0 && value <= kLastUnit)
        Change(database->imp().header).data<HeaderState>().units = value;
    else
        return false;
    return true;
}

} // namespace

void korvel::resetVariables()
{
    lasting<Settings>() = {};
}

int kvedGetVar(const KvString& name, KvResultValue& value)
{
    // Read into a local first, so that `value` keeps its old content on failure.
    KvResultValue found = valueOf(name);
    if (found.restype == Korv::kResultNone)
        return Korv::kResultError;
    value = std::move(found);
    return Korv::kResultNormal;
}

int kvedSetVar(const KvString& name, const KvResultValue& value)
{
    // The type must equal that of the present reading, so text for FILEDIA is refused. This read
    // also reaches the request watcher, although the caller only sets.
    if (value.restype != valueOf(name).restype)
        return Korv::kResultError;
    // Only the override changes; the setting beneath keeps its value and shows again once the
    // override is gone.
    if (const auto overridden = overrides().variables.find(name); overridden != overrides().variables.end())
        overridden->second = value;
    else if (const auto setting = lasting<Settings>().find(name); setting != lasting<Settings>().end())
        setting->second = value.integer;
    else if (!setHeaderVariable(name, value.integer))
        return Korv::kResultError;
    return Korv::kResultNormal;
}

// The fallback serves both for an unreadable variable and for one that is not a short.
short KvRxVariablesDictionary::getInt16(const KvString& name, short fallback)
{
    const KvResultValue value = valueOf(name);
    return value.restype == Korv::kTypeShort ? value.integer : fallback;
}

// Writes the setting directly, past the watcher and any override, so an overridden ERSTATE still
// reads as the override.
void ERSetState(short state)
{
    lasting<Settings>()[L"ERSTATE"] = state;
}

int kvedGetDbModIgnoreMask()
{
    return 0;
}
