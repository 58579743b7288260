// The most resident memory that a piece of work adds to this process and to the processes under it, such as the
// host's image checkers: the peak of each, summed. Lives for that piece of work.
#pragma once

#include <map>
#include <mutex>
#include <thread>
#include <utility>

namespace bench {

// What the processes under this one hold now, in bytes, and how many they are.
std::pair<double, int> residentBelow();

class PeakMemory {
public:
    // Starts each count afresh from what each process holds now.
    PeakMemory();
    ~PeakMemory();
    PeakMemory(const PeakMemory&) = delete;
    PeakMemory& operator=(const PeakMemory&) = delete;

    // In bytes. Stops the count.
    double added();
    // The processes under this one that were seen while counting.
    int processesSeen();

private:
    void sample();

    double m_ownBefore = 0;
    std::mutex m_mutex;
    // By process id. A process that starts while counting held nothing before.
    std::map<int, double> m_before; // Guarded by m_mutex.
    std::map<int, double> m_peaks;  // Guarded by m_mutex.
    // A process that lives less than its interval can be missed; the checkers live much longer.
    std::jthread m_sampler;
};

} // namespace bench
