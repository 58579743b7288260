// Finds out what an operation asks of the host, and so the faults that it can meet.
#pragma once

#include "core/TestHooks.h"

#include <set>

struct Fault {
    std::string description;
    std::function<void()> inject;
    bool isOfOneCall = false; // Otherwise it lasts until it is removed.
};

// Most requests of one operation are those of the refresh that ends it, as they are of every other. So a survey
// remembers by which road through the plug-in each request came, and answers no fault for a road that it has seen.
// With KVXREF_EVERY_CALL set in the environment it answers them all, which takes many times as long.
class FaultSurvey {
public:
    // Runs the operation undisturbed.
    std::vector<Fault> faultsOf(const std::function<void()>& operation);

private:
    using Road = std::vector<void*>;

    std::set<std::pair<korvel::HostRequest, Road>> m_seen;
};

// Answers false when the fault was of a call that never came.
bool remove(const Fault& fault);
