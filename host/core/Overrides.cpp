/*
 * Lets tests steer the host: they plan failures, replace variables, withhold services and watch
 * requests, all kept in the one Overrides that overrides() gives. A call that can be made to fail
 * goes through plannedFailure, which tells the watcher, counts the call and then looks for a plan
 * that is due. The counts are kept apart from the plans, so stopFailing does not reset them.
 */
#include "core/Overrides.h"

namespace korvel {

Korv::ErrorStatus plannedFailure(Call call)
{
    tellWatcher(call);
    CallCounts& counts = callCounts();
    counts.opens += call == Call::kOpen;
    counts.loads += call == Call::kLoad;
    counts.locks += call == Call::kLock;

    for (Overrides::Failure& failure : overrides().failures) {
        // With n = 3 a plan starts with two calls to pass: they count it down to 0, and the third
        // fails. A plan that fires ends the search, so plans behind it do not count that call.
        if (failure.call != call || failure.times == 0 || failure.callsToPass-- > 0)
            continue;
        --failure.times;
        overrides().failureHappened = true;
        if (!failure.status)
            throw InjectedException();
        return *failure.status;
    }
    return Korv::kOk;
}

void failNth(Call call, int n, Korv::ErrorStatus status, int times)
{
    overrides().failures.push_back({call, n - 1, times, status});
}

void throwAtNth(Call call, int n)
{
    overrides().failures.push_back({call, n - 1, 1, std::nullopt});
}

bool stopFailing()
{
    overrides().failures.clear();
    return std::exchange(overrides().failureHappened, false);
}

CallCounts& callCounts()
{
    static CallCounts counts;
    return counts;
}

void overrideVariable(const KvString& name, KvResultValue value)
{
    overrides().variables[name] = std::move(value);
}

void restoreVariables()
{
    overrides().variables.clear();
}

void withhold(Service service, bool withheld)
{
    if (withheld)
        overrides().withheld.insert(service);
    else
        overrides().withheld.erase(service);
}

void watchRequests(std::function<void(const HostRequest&)> watcher)
{
    overrides().watcher = std::move(watcher);
}

void setUsageAnalytics(KvUsageAnalytics* analytics)
{
    overrides().analytics = analytics;
}

void setProductLocale(const KvString& locale)
{
    overrides().locale = locale;
}

void setRemoteFile(const KvString& fileName, const KvString& url)
{
    overrides().remoteFiles[fileName] = url;
}

} // namespace korvel
