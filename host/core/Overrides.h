// What tests have asked of the host through TestHooks.h, as the rest of the core reads it.
#pragma once

#include "core/Lasting.h"
#include "core/TestHooks.h"

#include <optional>
#include <set>

namespace korvel {

struct Overrides {
    struct Failure {
        Call call;
        int callsToPass;
        int times;
        std::optional<Korv::ErrorStatus> status; // Without one, the call throws.
    };

    std::vector<Failure> failures;
    bool failureHappened = false;
    std::map<KvString, KvResultValue> variables;
    std::set<Service> withheld;
    std::function<void(const HostRequest&)> watcher;
    KvUsageAnalytics* analytics = nullptr;
    KvString locale = L"en-US";
    std::map<KvString, KvString> remoteFiles;
};

inline Overrides& overrides()
{
    return lasting<Overrides>();
}

template <class Subject>
void tellWatcher(const Subject& subject)
{
    if (overrides().watcher)
        overrides().watcher(subject);
}

// Counts the call, and answers or throws the failure planned for it.
Korv::ErrorStatus plannedFailure(Call call);

// The service, unless it is withheld.
template <class T>
T* offered(Service service)
{
    tellWatcher(service);
    return overrides().withheld.contains(service) ? nullptr : &lasting<T>();
}

} // namespace korvel
