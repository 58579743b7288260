/*
 * Watches what one run of an operation asks of the host and turns each request not met before into
 * faults that a test can inject. Calls are told apart by their number among the calls of their
 * kind, so such a fault fits only a run that starts from the same state as the surveyed one.
 * Services and variables are gathered in a set while the operation runs and become faults after
 * it. A fault is injected, the operation run again, and then remove() called, which also tells
 * whether the fault took effect.
 */
#include "Faults.h"

#include <korvel/Runtime.h>

#include <dlfcn.h>
#include <execinfo.h>
#include <unordered_map>

using namespace korvel;

namespace {

// How many of the plug-in's innermost functions tell one road from another. Under the sanitizers, each fault
// takes several times as long.
#ifdef __SANITIZE_ADDRESS__
constexpr std::size_t kRoadLength = 4;
#else
constexpr std::size_t kRoadLength = 8;
#endif

// The base address is the same for each address within one module, so it serves as the module's
// identity. Null when no module holds the address.
const void* moduleOf(const void* address)
{
    Dl_info info{};
    return dladdr(address, &info) ? info.dli_fbase : nullptr;
}

bool isInPlugin(void* address)
{
    static const void* const plugin = moduleOf(kvrxDynamicLinker()->getSymbolAddress(L"KvXref", L"kvrxEntryPoint"));
    static std::unordered_map<void*, bool> known;
    // A new entry starts as false and is then filled in, so dladdr is asked once for each address,
    // however often it turns up in a backtrace.
    const auto [entry, isNew] = known.try_emplace(address);
    if (isNew)
        entry->second = moduleOf(address) == plugin;
    return entry->second;
}

// Empty when the host is at work on its own.
std::vector<void*> roadThroughPlugin()
{
    // backtrace lists the innermost frame first. Frames outside the plug-in must go before the
    // list is cut to length, or they would use up the places.
    std::vector<void*> frames(64);
    frames.resize(backtrace(frames.data(), static_cast<int>(frames.size())));
    std::erase_if(frames, std::not_fn(isInPlugin));
    frames.resize(std::min(frames.size(), kRoadLength));
    return frames;
}

void addFaults(Call call, int n, bool byPlugin, std::vector<Fault>& faults)
{
    constexpr const char* kNames[] = {"open", "load", "lock", "change"};
    // The blank is joined to the number first: added straight to the char pointer, it would move
    // the pointer instead.
    const std::string which = kNames[static_cast<int>(call)] + (' ' + std::to_string(n));
    faults.push_back({which + " fails", [=] { failNth(call, n); }, true});
    // A refused open is tried again through a transaction, and some setters are too.
    faults.push_back({which + " and the next fail", [=] { failNth(call, n, Korv::kInjectedFailure, 2); }, true});
    // What is thrown within the host's own commands never passes through the plug-in.
    if (byPlugin)
        faults.push_back({which + " throws", [=] { throwAtNth(call, n); }, true});
}

void addFaults(Service service, std::vector<Fault>& faults)
{
    faults.push_back(
        {"service " + std::to_string(static_cast<int>(service)) + " is withheld", [=] { withhold(service); }});
}

void addFaults(const KvString& variable, std::vector<Fault>& faults)
{
    KvResultValue real;
    kvedGetVar(variable, real);
    // The type differs from the real one in either case: a text becomes the short 1, and anything
    // else the text "1".
    const KvResultValue other =
        real.restype == Korv::kTypeText ? KvResultValue{Korv::kTypeShort, 1} : KvResultValue{Korv::kTypeText, 0, L"1"};
    faults.push_back({kvutToUtf8(variable) + " is missing", [=] { overrideVariable(variable); }});
    faults.push_back({kvutToUtf8(variable) + " has the wrong type", [=] { overrideVariable(variable, other); }});
}

} // namespace

std::vector<Fault> FaultSurvey::faultsOf(const std::function<void()>& operation)
{
    static const bool everyCall = std::getenv("KVXREF_EVERY_CALL");
    std::vector<Fault> faults;
    std::map<Call, int> counts;
    std::set<HostRequest> lasting; // These are spoilt for the whole operation, so once is enough.

    watchRequests([&](const HostRequest& request) {
        const Call* call = std::get_if<Call>(&request);
        // Counted before a known road is skipped, so n stays the number among all calls of the
        // kind: after two skipped opens, the next new one is "open 3".
        const int n = call ? ++counts[*call] : 0;
        const Road road = roadThroughPlugin();
        // The road is entered even with everyCall set. Requests with an empty road are not skipped
        // here: a call of the host's own gets its faults each time, a service or variable gets
        // none.
        if (!m_seen.emplace(request, road).second && !everyCall && !road.empty())
            return;
        if (call)
            addFaults(*call, n, !road.empty(), faults);
        else if (!road.empty())
            lasting.insert(request);
    });
    operation();
    // The watcher refers to locals of this function, so it has to be gone before they are.
    watchRequests({});

    for (const HostRequest& request : lasting) {
        if (const auto* service = std::get_if<Service>(&request))
            addFaults(*service, faults);
        else
            addFaults(std::get<KvString>(request), faults);
    }
    return faults;
}

bool remove(const Fault& fault)
{
    restoreVariables();
    for (const Service service : {Service::kApplicationServices, Service::kDocumentManager,
                                  Service::kLongTransactionManager, Service::kImageServices})
        withhold(service, false);
    // stopFailing() stands on the left so that it runs for a lasting fault too, for which the
    // answer is then true in any case.
    return stopFailing() || !fault.isOfOneCall;
}
