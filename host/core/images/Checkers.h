// The pool of checking processes that decode image files for the host: about one a core, started as jobs need them
// and kept between jobs. Each job runs under a limit of time and of memory; a checker that overruns is ended, one that
// dies is replaced, and what the job ended with is said. The pool lives as long as the process, and ends its checkers
// when the process exits. Main thread only.
#pragma once

#include "checker/Protocol.h"
#include "core/images/Facts.h"

#include <QImage>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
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
    kDied,        // It ended on its own during the job.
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

// The checkers running now, and the most that held a job at once since the last call.
int checkerCount();
int takeMostBusyCheckers();

} // namespace korvel::images
