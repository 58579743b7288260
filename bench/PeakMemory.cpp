/*
 * Finds how much resident memory this process and those below it add over a span of work. The
 * constructor notes what each holds, resets the kernel's peaks and starts a thread that samples
 * the children; added() stops that thread and sums the growth.
 */
#include "bench/PeakMemory.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace bench {
namespace {

constexpr double kBytesInAKilobyte = 1024;
// The kernel keeps each peak, so only a child that lives wholly between two samples is missed.
constexpr auto kSamplingInterval = std::chrono::milliseconds(5);

std::filesystem::path processFolder(int process)
{
    return process == 0 ? "/proc/self" : "/proc/" + std::to_string(process);
}

// The processes under this one, at any depth. Those that have just ended are left out.
std::vector<int> descendants()
{
    std::vector<int> found;
    std::vector<int> parents{0};
    while (!parents.empty()) {
        const int parent = parents.back();
        parents.pop_back();
        std::error_code error;
        // Children are listed by the thread that started them, so each thread is visited. With the
        // error code, an ended process gives an empty range instead of throwing.
        for (const auto& task : std::filesystem::directory_iterator(processFolder(parent) / "task", error)) {
            std::ifstream children(task.path() / "children");
            for (int child = 0; children >> child;) {
                found.push_back(child);
                parents.push_back(child);
            }
        }
    }
    return found;
}

// In bytes; 0 when the process has ended.
double statusField(int process, const std::string& name)
{
    std::ifstream status(processFolder(process) / "status");
    for (std::string field; status >> field;)
        if (field == name) {
            double kilobytes = 0;
            status >> kilobytes;
            return kilobytes * kBytesInAKilobyte;
        }
    return 0;
}

double resident(int process)
{
    return statusField(process, "VmRSS:");
}

double peak(int process)
{
    return statusField(process, "VmHWM:");
}

void resetPeak(int process)
{
    constexpr char kResetPeak[] = "5";
    std::ofstream(processFolder(process) / "clear_refs") << kResetPeak;
}

} // namespace

std::pair<double, int> residentBelow()
{
    const std::vector<int> processes = descendants();
    double sum = 0;
    for (const int process : processes)
        sum += resident(process);
    return {sum, static_cast<int>(processes.size())};
}

PeakMemory::PeakMemory()
{
    m_ownBefore = resident(0);
    resetPeak(0);
    for (const int process : descendants()) {
        m_before[process] = resident(process);
        resetPeak(process);
    }
    // Started last, because the loop above fills m_before without the lock.
    m_sampler = std::jthread([this](const std::stop_token& stop) {
        while (!stop.stop_requested()) {
            sample();
            std::this_thread::sleep_for(kSamplingInterval);
        }
    });
}

PeakMemory::~PeakMemory()
{
    m_sampler.request_stop();
}

void PeakMemory::sample()
{
    for (const int process : descendants()) {
        const double now = peak(process);
        const std::scoped_lock lock(m_mutex);
        // A process that started later counts from 0, so its whole peak is growth.
        m_before.try_emplace(process, 0);
        double& most = m_peaks[process];
        // Keeps the peak of a child that has ended, which now reads as 0.
        most = std::max(most, now);
    }
}

double PeakMemory::added()
{
    m_sampler.request_stop();
    if (m_sampler.joinable())
        m_sampler.join();
    // Catches peaks since the last sample; the thread has been joined, so the maps can be read
    // below without the lock.
    sample();
    double sum = peak(0) - m_ownBefore;
    for (const auto& [process, most] : m_peaks)
        sum += std::max(most - m_before[process], 0.0);
    return sum;
}

int PeakMemory::processesSeen()
{
    const std::scoped_lock lock(m_mutex);
    return static_cast<int>(m_peaks.size());
}

} // namespace bench
