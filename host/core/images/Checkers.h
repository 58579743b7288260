// The pool of checking processes that decode image files for the host: about one a core, started as jobs need them
// and kept between jobs until they have been idle a while. Each job runs under a limit of time and of memory; a checker
// that overruns is ended, and the job's ending is the file's. One that dies, which may be for a cause outside the file,
// is replaced and its job runs once more in a fresh checker. The pool lives as long as the process, and ends its
// checkers when the process exits. Main thread only.
#pragma once

#include "checker/Protocol.h"
#include "core/images/Facts.h"

#include <QImage>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace korvel::images {

struct Job {
    protocol::Task task = protocol::Task::kCheck;
    std::string fileName{};
    std::string loader{};
    int side = 0;
    std::chrono::milliseconds timeLimit{};
    int page = 0; // Of a PDF.
};

enum class Ending {
    kReplied,     // The checker answered; see the result.
    kOutOfTime,   // It was ended at the job's time limit.
    kOutOfMemory, // It was ended past the memory that a check may take.
    kDied,        // It ended on its own during the job, in a fresh checker after it had done so once already.
    kNoChecker,   // None could be started.
};

struct JobEnd {
    Ending ending = Ending::kNoChecker;
    protocol::Result result = protocol::Result::kDamaged;
    std::string reason{};
    QImage picture{};
    std::optional<StoredImage> facts{}; // What the checker read of the header, when the job asked.
};

using JobId = std::uint64_t;

// Queues the job for the first checker that is free.
JobId sendJob(Job job);
// Waits until each job has ended, each within its limits, and answers how, in the same order.
std::vector<JobEnd> waitForJobs(const std::vector<JobId>& jobs);
// Calls `done` from the event loop once the job has ended.
void whenJobEnds(JobId job, std::function<void(JobEnd)> done);
// Keeps nothing of the job when it ends.
void forgetJob(JobId job);
// A header's facts as a checker sends them, and back.
std::string encodedFacts(const StoredImage& facts);
std::optional<StoredImage> decodedFacts(std::string_view bytes);

// The jobs sent and ended since the process began, whoever waits for them: a host that waits for one job at a time
// still has the others checked side by side.
struct JobCounts {
    std::size_t sent = 0;
    std::size_t ended = 0;
};
JobCounts jobCounts();
// Told from within each wait for jobs, after each look at the checkers. Whoever shows the host keeps its window alive
// with it, and must not wait for jobs from it. An empty watcher ends the watch.
void watchWaits(std::function<void(const JobCounts&)> watcher);

// The checkers running now, and the most that held a job at once since the last call.
int checkerCount();
int takeMostBusyCheckers();

// Removes the temporary folders of checkers whose host ended without removing them; never those of a running host.
void removeLeftoverScratch();

// For tests: the checkers' process ids; the jobs run again since the last call because their checker died; and how long
// a checker may stay idle before it ends.
std::vector<pid_t> checkerPids();
int takeJobsRunAgain();
void endIdleCheckersAfter(std::chrono::milliseconds idle);
// The least time that any job may take from now on, so that a test of another limit holds on a slow machine.
void allowJobTime(std::optional<std::chrono::milliseconds> least);

} // namespace korvel::images
