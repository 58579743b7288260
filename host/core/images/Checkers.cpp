#include "core/images/Checkers.h"

#include "core/Disk.h"
#include "core/TestHooks.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <poll.h>
#include <sched.h>
#include <set>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace korvel::images {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr char kCheckerName[] = "korvel-imagecheck";
// For a checker to load its libraries and set its limits.
constexpr auto kStartLimit = 10s;
// Requests waiting in a checker's input, so that it never waits for the host between two jobs; their bytes stay well
// below what the socket holds, so that sending one never waits for a checker that is stuck.
constexpr std::size_t kJobsInFlight = 8;
constexpr std::size_t kBytesInFlight = 64 * 1024;
// How often the memory of a busy checker is looked at.
constexpr auto kMemoryWatch = 20ms;
// What a library leaks piles up in a checker that lives for many jobs, and would eat into a later check's share; past
// this growth since it started, it is replaced between two jobs.
constexpr std::size_t kMostGrowth = std::size_t{64} << 20;
// A checker with no job for this long ends, and gives back all that its libraries hold.
constexpr auto kIdleEnd = 10s;
// A checker counts what its allocator holds, and refuses an allocation past its share; the host's watch of its resident
// memory stops only what bypasses the allocator, so it allows for what a checker may have grown by besides.
constexpr std::size_t kMostResident = protocol::kMemoryPerCheck + kMostGrowth + (std::size_t{64} << 20);
// How often the event loop looks for jobs that ended, while some run that nobody waits for.
constexpr auto kEventLoopWatch = 5ms;
// For checkers to exit on their own when the host does.
constexpr auto kQuitGrace = 1s;
constexpr std::size_t kReadChunk = 64 * 1024;
constexpr char kScratchPrefix[] = "korvel-check-";

struct Queued {
    JobId id = 0;
    Job job{};
    std::optional<StoredImage> facts{};
    // A checker died under it once, which may have been no fault of the file's: it runs again in a fresh checker, and
    // only a second death is its verdict.
    bool ranOnce = false;
    bool needsFreshChecker = false;
};

struct Checker {
    pid_t pid = -1;
    int socket = -1;
    std::string scratch{}; // The folder where its libraries keep their temporary files.
    bool ready = false;
    Clock::time_point since{}; // When it started, or when the job at the head of its queue began.
    std::deque<Queued> inFlight{};
    std::size_t bytesInFlight = 0;
    std::string received{};
    std::size_t baseline = 0; // Resident bytes once it had started.
    Clock::time_point memoryLookedAt{};
    Clock::time_point idleSince{};
    bool retiring = false; // It takes no more jobs, and ends once those it has are done.
};

std::chrono::milliseconds& idleEnd()
{
    static std::chrono::milliseconds idle = kIdleEnd;
    return idle;
}

// Set by a test, so that only another limit can end a job, on a machine of any speed; negative for none.
std::atomic<long long> jobTimeFloor = -1;

std::string programFolderOfProcess()
{
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : self.parent_path().string();
}

std::string& programInsteadForTest()
{
    static std::string program;
    return program;
}

// Beside the program that runs, as when installed; else where the build puts it, as for a test program.
std::string checkerProgram()
{
    if (!programInsteadForTest().empty())
        return programInsteadForTest();
    for (const std::string& folder : {programFolderOfProcess(), std::string(KORVEL_CHECKER_FOLDER)}) {
        const std::string program = folder + "/" + kCheckerName;
        if (!folder.empty() && ::access(program.c_str(), X_OK) == 0)
            return program;
    }
    return {};
}

std::size_t residentBytes(pid_t pid)
{
    std::size_t pages = 0, resident = 0;
    std::ifstream("/proc/" + std::to_string(pid) + "/statm") >> pages >> resident;
    return resident * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

// What an image library writes to its temporary files it removes when it is done; a checker ended at a limit is not
// done, so each keeps such files in a folder of its own that goes with it. The folder is named
// after the host's process, so that a later host can tell those that a host which ended at once left behind.
std::string newScratchFolder()
{
    std::error_code error;
    std::string pattern =
        (std::filesystem::temp_directory_path(error) / (kScratchPrefix + std::to_string(::getpid()) + "-XXXXXX"))
            .string();
    return !error && ::mkdtemp(pattern.data()) ? pattern : std::string();
}

// The host's process id in a checker's folder name, or none when the name is no such folder's.
std::optional<pid_t> hostOfScratch(const std::string& name)
{
    if (!name.starts_with(kScratchPrefix))
        return std::nullopt;
    const std::string rest = name.substr(std::strlen(kScratchPrefix));
    const std::size_t dash = rest.find('-');
    if (dash == 0 || dash == std::string::npos ||
        !std::all_of(rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(dash),
                     [](char character) { return character >= '0' && character <= '9'; }))
        return std::nullopt;
    return static_cast<pid_t>(std::stol(rest.substr(0, dash)));
}

bool isRunning(pid_t pid)
{
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

void removeScratch(Checker& checker)
{
    std::error_code error;
    if (!checker.scratch.empty())
        std::filesystem::remove_all(checker.scratch, error);
    checker.scratch.clear();
}

// The system reads files to count the cores, so it is asked once. Only the cores that this process may run on
// count: more checkers than those would only take turns on them.
std::size_t mostCheckers()
{
    static const std::size_t most = [] {
        cpu_set_t allowed;
        CPU_ZERO(&allowed);
        if (::sched_getaffinity(0, sizeof allowed, &allowed) == 0 && CPU_COUNT(&allowed) > 0)
            return static_cast<std::size_t>(CPU_COUNT(&allowed));
        return std::size_t{std::max(1u, std::thread::hardware_concurrency())};
    }();
    return most;
}

// The host's environment, with the libraries' temporary files sent to the checker's own folder.
std::vector<std::string> environmentWith(const std::string& scratch)
{
    constexpr std::string_view kTemporaryFolders[] = {"TMPDIR=", "MAGICK_TEMPORARY_PATH=", "MAGICK_TMPDIR="};
    std::vector<std::string> variables;
    for (char** variable = environ; *variable; ++variable)
        if (std::ranges::none_of(kTemporaryFolders,
                                 [&](std::string_view name) { return std::string_view(*variable).starts_with(name); }))
            variables.emplace_back(*variable);
    if (!scratch.empty())
        for (std::string_view name : kTemporaryFolders)
            variables.push_back(std::string(name) + scratch);
    return variables;
}

bool sendAll(int socket, const std::string& message)
{
    return protocol::moveAll(message.data(), message.size(), [socket](const char* at, std::size_t count) {
        return ::send(socket, at, count, MSG_NOSIGNAL);
    });
}

class Pool {
public:
    Pool() = default;
    Pool(const Pool&) = delete;
    ~Pool() { stopAll(); }

    JobId send(Job job)
    {
        const JobId id = m_nextId++;
        ++m_counts.sent;
        m_pending.insert(id);
        m_waiting.push_back({id, std::move(job)});
        dispatch();
        // While the caller has more to send, the checkers go on with what they have, and free room for it.
        if (!m_waiting.empty())
            pump(Clock::duration::zero());
        watchFromEventLoop();
        return id;
    }

    std::vector<JobEnd> wait(const std::vector<JobId>& ids)
    {
        // Jobs mostly end in the order they were sent, so the first that has not ended is looked for from the last.
        std::size_t firstPending = 0;
        const auto allEnded = [&] {
            while (firstPending < ids.size() && !m_pending.contains(ids[firstPending]))
                ++firstPending;
            return firstPending == ids.size();
        };
        ++m_waiters;
        while (!allEnded()) {
            pump(kMemoryWatch);
            if (m_waitWatcher)
                m_waitWatcher(m_counts);
        }
        --m_waiters;
        std::vector<JobEnd> ends;
        for (JobId id : ids) {
            const auto ended = m_ended.find(id);
            ends.push_back(ended == m_ended.end() ? JobEnd{} : std::move(ended->second));
            if (ended != m_ended.end())
                m_ended.erase(ended);
        }
        watchFromEventLoop();
        return ends;
    }

    void whenEnds(JobId id, std::function<void(JobEnd)> done)
    {
        if (const auto ended = m_ended.find(id); ended != m_ended.end()) {
            deliver(std::move(done), std::move(ended->second));
            m_ended.erase(ended);
            return;
        }
        m_callbacks[id] = std::move(done);
        watchFromEventLoop();
    }

    void forget(JobId id)
    {
        if (m_ended.erase(id) == 0 && m_pending.contains(id))
            m_forgotten.insert(id);
        m_callbacks.erase(id);
    }

    void watchWaits(std::function<void(const JobCounts&)> watcher) { m_waitWatcher = std::move(watcher); }
    JobCounts counts() const { return m_counts; }

    int count() const { return static_cast<int>(m_checkers.size()); }
    int takeMostBusy() { return std::exchange(m_mostBusy, busyCount()); }
    int takeRunAgain() { return std::exchange(m_runAgain, 0); }

    std::vector<pid_t> pids() const
    {
        std::vector<pid_t> running;
        for (const auto& checker : m_checkers)
            running.push_back(checker->pid);
        return running;
    }

    void endIdleAfter(std::chrono::milliseconds idle)
    {
        idleEnd() = idle;
        m_idleWatching = false;
        ++m_idleWatch;
        watchIdle();
    }

private:
    int busyCount() const
    {
        return static_cast<int>(
            std::ranges::count_if(m_checkers, [](const auto& checker) { return !checker->inFlight.empty(); }));
    }

    std::unique_ptr<Checker> start()
    {
        const std::string program = checkerProgram();
        int sockets[2];
        if (program.empty() || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets) != 0)
            return nullptr;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, sockets[1], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, sockets[1], STDOUT_FILENO);
        char* arguments[] = {const_cast<char*>(kCheckerName), nullptr};
        auto checker = std::make_unique<Checker>();
        checker->scratch = newScratchFolder();
        std::vector<std::string> variables = environmentWith(checker->scratch);
        std::vector<char*> environment;
        for (std::string& variable : variables)
            environment.push_back(variable.data());
        environment.push_back(nullptr);
        pid_t pid = -1;
        const int spawned = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, arguments, environment.data());
        posix_spawn_file_actions_destroy(&actions);
        ::close(sockets[1]);
        if (spawned != 0) {
            ::close(sockets[0]);
            removeScratch(*checker);
            return nullptr;
        }
        checker->pid = pid;
        checker->socket = sockets[0];
        checker->since = Clock::now();
        checker->idleSince = checker->since;
        return checker;
    }

    // A checker that died while it had nothing to do, killed from outside say, is found so before it is given a job.
    void dropDeadIdleCheckers()
    {
        for (const auto& checker : m_checkers) {
            if (checker->pid < 0 || !checker->inFlight.empty())
                continue;
            pollfd watched{.fd = checker->socket, .events = POLLIN, .revents = 0};
            if (::poll(&watched, 1, 0) > 0)
                receive(*checker);
        }
        std::erase_if(m_checkers, [](const auto& checker) { return checker->pid < 0; });
    }

    // Hands the waiting jobs to the least busy checkers, and starts checkers while every running one is busy. A job
    // whose checker died under it goes to a checker started for it, so that what went before cannot be its cause.
    void dispatch()
    {
        // Only a job that is about to be handed out needs to know which idle checkers are still alive.
        if (!m_waiting.empty())
            dropDeadIdleCheckers();
        while (!m_waiting.empty()) {
            Checker* chosen = nullptr;
            if (m_waiting.front().needsFreshChecker) {
                if (std::unique_ptr<Checker> started = start()) {
                    chosen = started.get();
                    m_checkers.push_back(std::move(started));
                    m_waiting.front().needsFreshChecker = false;
                }
            } else {
                Checker* least = nullptr;
                for (const auto& checker : m_checkers)
                    if (!checker->retiring && (!least || checker->inFlight.size() < least->inFlight.size()))
                        least = checker.get();
                chosen = least;
                if ((!chosen || !chosen->inFlight.empty()) && m_checkers.size() < mostCheckers()) {
                    if (std::unique_ptr<Checker> started = start()) {
                        chosen = started.get();
                        m_checkers.push_back(std::move(started));
                    }
                }
            }
            if (!chosen) {
                if (!m_checkers.empty() && !m_waiting.front().needsFreshChecker)
                    return; // All are retiring; their jobs end soon.
                Queued lost = std::move(m_waiting.front());
                m_waiting.pop_front();
                end(lost, {.ending = Ending::kNoChecker});
                continue;
            }
            const std::size_t bytes = requestBytes(m_waiting.front().job);
            if (chosen->inFlight.size() >= kJobsInFlight ||
                (!chosen->inFlight.empty() && chosen->bytesInFlight + bytes > kBytesInFlight))
                return;
            Queued queued = std::move(m_waiting.front());
            m_waiting.pop_front();
            const protocol::Request request{.task = queued.job.task,
                                            .side = queued.job.side,
                                            .fileNameBytes = static_cast<std::uint32_t>(queued.job.fileName.size()),
                                            .loaderBytes = static_cast<std::uint32_t>(queued.job.loader.size()),
                                            .page = queued.job.page};
            if (chosen->inFlight.empty() && chosen->ready)
                chosen->since = Clock::now();
            std::string message(reinterpret_cast<const char*>(&request), sizeof request);
            message += queued.job.fileName;
            message += queued.job.loader;
            // A checker that has died is found so when it is next read from, and its jobs go to another.
            sendAll(chosen->socket, message);
            chosen->bytesInFlight += bytes;
            chosen->inFlight.push_back(std::move(queued));
            m_mostBusy = std::max(m_mostBusy, busyCount());
        }
    }

    // Waits up to `most` for replies, and ends the checkers that overran a limit.
    void pump(Clock::duration most)
    {
        dispatch();
        std::vector<pollfd> watched;
        Clock::time_point wakeUp = Clock::now() + most;
        for (const auto& checker : m_checkers) {
            watched.push_back({.fd = checker->socket, .events = POLLIN, .revents = 0});
            if (!checker->inFlight.empty())
                wakeUp = std::min(wakeUp, deadlineOf(*checker));
        }
        const auto timeout = std::chrono::ceil<std::chrono::milliseconds>(wakeUp - Clock::now()).count();
        if (::poll(watched.data(), watched.size(), static_cast<int>(std::max<long>(timeout, 0))) > 0)
            for (std::size_t index = 0; index < watched.size(); ++index)
                if (watched[index].revents != 0)
                    receive(*m_checkers[index]);
        const Clock::time_point now = Clock::now();
        for (const auto& checker : m_checkers) {
            if (checker->pid < 0 || checker->inFlight.empty())
                continue;
            if (now >= deadlineOf(*checker)) {
                stop(*checker, checker->ready ? Ending::kOutOfTime : Ending::kNoChecker);
            } else if (checker->ready && now - checker->memoryLookedAt >= kMemoryWatch) {
                checker->memoryLookedAt = now;
                if (residentBytes(checker->pid) > checker->baseline + kMostResident)
                    stop(*checker, Ending::kOutOfMemory);
            }
        }
        std::erase_if(m_checkers, [](const auto& checker) { return checker->pid < 0; });
        dispatch();
        watchIdle();
    }

    static std::size_t requestBytes(const Job& job)
    {
        return sizeof(protocol::Request) + job.fileName.size() + job.loader.size();
    }

    static Clock::time_point deadlineOf(const Checker& checker)
    {
        Clock::duration limit =
            checker.ready ? Clock::duration(checker.inFlight.front().job.timeLimit) : Clock::duration(kStartLimit);
        if (const long long floor = jobTimeFloor; floor >= 0)
            limit = std::max(limit, Clock::duration(std::chrono::milliseconds(floor)));
        return checker.since + limit;
    }

    void receive(Checker& checker)
    {
        char chunk[kReadChunk];
        ssize_t got = 0;
        while ((got = ::recv(checker.socket, chunk, sizeof chunk, MSG_DONTWAIT)) > 0 || (got < 0 && errno == EINTR))
            if (got > 0)
                checker.received.append(chunk, static_cast<std::size_t>(got));
        const bool closed = got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
        if (!takeReplies(checker) || closed)
            stop(checker, Ending::kDied);
    }

    // Answers false when the checker sent what is no reply of ours.
    bool takeReplies(Checker& checker)
    {
        std::size_t at = 0;
        for (;;) {
            protocol::Reply head;
            if (checker.received.size() - at < sizeof head)
                break;
            std::memcpy(&head, checker.received.data() + at, sizeof head);
            const int side = checker.inFlight.empty() ? 0 : std::max(checker.inFlight.front().job.side, 0);
            if (head.reasonBytes > protocol::kLongestText || head.width < 0 || head.height < 0 || head.width > side ||
                head.height > side || (head.result != protocol::Result::kReady && checker.inFlight.empty()))
                return false;
            const std::size_t pixelBytes = std::size_t(head.width) * head.height * protocol::kBytesPerPixel;
            const std::size_t length = sizeof head + head.reasonBytes + pixelBytes;
            if (checker.received.size() - at < length)
                break;
            const char* body = checker.received.data() + at + sizeof head;
            at += length;
            const Clock::time_point now = Clock::now();
            if (head.result == protocol::Result::kReady) {
                checker.ready = true;
                checker.since = now;
                checker.baseline = residentBytes(checker.pid);
                continue;
            }
            // The job goes on to its pixels, with the time that their number allows.
            if (head.result == protocol::Result::kFacts) {
                Queued& learning = checker.inFlight.front();
                learning.facts = decodedFacts({body, head.reasonBytes});
                if (!learning.facts)
                    return false;
                learning.job.timeLimit = protocol::timeLimitFor(learning.facts->pixels[0] * learning.facts->pixels[1]);
                checker.since = now;
                continue;
            }
            JobEnd ended{.ending = Ending::kReplied, .result = head.result, .reason = {body, head.reasonBytes}};
            if (pixelBytes > 0) {
                ended.picture = QImage(head.width, head.height, QImage::Format_ARGB32_Premultiplied);
                for (int row = 0; row < head.height; ++row)
                    std::memcpy(ended.picture.scanLine(row),
                                body + head.reasonBytes + std::size_t(row) * head.width * protocol::kBytesPerPixel,
                                std::size_t(head.width) * protocol::kBytesPerPixel);
            }
            Queued done = std::move(checker.inFlight.front());
            checker.inFlight.pop_front();
            checker.bytesInFlight -= requestBytes(done.job);
            checker.since = now;
            end(done, std::move(ended));
            // One that ran out of memory may be ending itself, and has little left to begin the next job with.
            if (head.result == protocol::Result::kOutOfMemory) {
                retire(checker);
                break;
            }
            // Reading a checker's memory costs the host more than reading a small header costs the checker, so after
            // a header alone it is looked at only as often as that of a busy checker.
            if (!checker.retiring &&
                (done.job.task != protocol::Task::kLearn || now - checker.memoryLookedAt >= kMemoryWatch)) {
                checker.memoryLookedAt = now;
                checker.retiring = residentBytes(checker.pid) > checker.baseline + kMostGrowth;
            }
            if (checker.inFlight.empty())
                checker.idleSince = now;
        }
        checker.received.erase(0, at);
        if (checker.retiring && checker.inFlight.empty())
            stop(checker, Ending::kReplied);
        return true;
    }

    // Ends the checker between two jobs: those it had not begun go to another.
    void retire(Checker& checker)
    {
        std::deque<Queued> jobs = std::move(checker.inFlight);
        checker.inFlight.clear();
        stop(checker, Ending::kDied);
        for (Queued& queued : jobs)
            queued.facts.reset();
        m_waiting.insert(m_waiting.begin(), std::make_move_iterator(jobs.begin()), std::make_move_iterator(jobs.end()));
    }

    // Ends the checker. The job at its head ends at a limit as the file's verdict; for any other cause, which may lie
    // outside the file, it runs once more in a fresh checker, and ends so only if it had already. The jobs behind it
    // go back to wait for another checker. Those of a checker that never started were all at its head.
    void stop(Checker& checker, Ending ending)
    {
        if (checker.pid < 0)
            return;
        ::kill(checker.pid, SIGKILL);
        ::waitpid(checker.pid, nullptr, 0);
        ::close(checker.socket);
        removeScratch(checker);
        checker.pid = -1;
        std::deque<Queued> jobs = std::move(checker.inFlight);
        std::deque<Queued> again;
        const bool atLimit = ending == Ending::kOutOfTime || ending == Ending::kOutOfMemory;
        const bool started = checker.ready && ending != Ending::kNoChecker;
        for (std::size_t index = 0; index < jobs.size(); ++index) {
            Queued& queued = jobs[index];
            queued.facts.reset();
            const bool atHead = index == 0 || !started;
            if (atHead && atLimit) {
                end(queued, {.ending = ending});
            } else if (atHead && queued.ranOnce) {
                end(queued, {.ending = started ? Ending::kDied : Ending::kNoChecker});
            } else {
                if (atHead) {
                    queued.ranOnce = true;
                    queued.needsFreshChecker = true;
                    ++m_runAgain;
                }
                again.push_back(std::move(queued));
            }
        }
        m_waiting.insert(m_waiting.begin(), std::make_move_iterator(again.begin()),
                         std::make_move_iterator(again.end()));
    }

    void end(const Queued& queued, JobEnd ended)
    {
        m_pending.erase(queued.id);
        ++m_counts.ended;
        ended.facts = queued.facts;
        if (m_forgotten.erase(queued.id) > 0)
            return;
        if (const auto callback = m_callbacks.find(queued.id); callback != m_callbacks.end()) {
            deliver(std::move(callback->second), std::move(ended));
            m_callbacks.erase(callback);
            return;
        }
        m_ended[queued.id] = std::move(ended);
    }

    static void deliver(std::function<void(JobEnd)> done, JobEnd ended)
    {
        if (!QCoreApplication::instance())
            return;
        QTimer::singleShot(0, QCoreApplication::instance(), [done = std::move(done), ended = std::move(ended)] {
            try {
                done(ended);
            } catch (...) {
                // What the caller does with a picture is no business of the pool's.
            }
        });
    }

    // Jobs that nobody waits for still end within their limits.
    void watchFromEventLoop()
    {
        const bool running = !m_waiting.empty() || busyCount() > 0;
        if (m_watching || !running || !QCoreApplication::instance())
            return;
        m_watching = true;
        QTimer::singleShot(kEventLoopWatch, QCoreApplication::instance(), [this] {
            m_watching = false;
            if (m_waiters == 0)
                pump(Clock::duration::zero());
            watchFromEventLoop();
        });
    }

    // Ends, from the event loop, the checkers that have been idle long enough, so that an idle host holds none.
    void watchIdle()
    {
        if (m_idleWatching || m_checkers.empty() || !QCoreApplication::instance())
            return;
        Clock::time_point next = Clock::now() + idleEnd();
        for (const auto& checker : m_checkers)
            if (checker->inFlight.empty())
                next = std::min(next, checker->idleSince + idleEnd());
        m_idleWatching = true;
        const auto delay = std::chrono::ceil<std::chrono::milliseconds>(next - Clock::now());
        QTimer::singleShot(std::max(delay, 0ms), QCoreApplication::instance(), [this, watch = m_idleWatch] {
            if (watch != m_idleWatch)
                return;
            m_idleWatching = false;
            if (m_waiters == 0)
                endIdleCheckers();
            watchIdle();
        });
    }

    void endIdleCheckers()
    {
        const Clock::time_point now = Clock::now();
        for (const auto& checker : m_checkers)
            if (checker->pid >= 0 && checker->inFlight.empty() && now - checker->idleSince >= idleEnd())
                stop(*checker, Ending::kReplied);
        std::erase_if(m_checkers, [](const auto& checker) { return checker->pid < 0; });
    }

    void stopAll()
    {
        for (const auto& checker : m_checkers)
            ::close(checker->socket);
        const Clock::time_point giveUp = Clock::now() + kQuitGrace;
        for (const auto& checker : m_checkers) {
            // One that is busy may be stuck in a file; one that is not exits at the end of its input.
            bool exited = false;
            while (checker->inFlight.empty() && !exited && Clock::now() < giveUp) {
                exited = ::waitpid(checker->pid, nullptr, WNOHANG) == checker->pid;
                if (!exited)
                    std::this_thread::sleep_for(kEventLoopWatch);
            }
            if (!exited) {
                ::kill(checker->pid, SIGKILL);
                ::waitpid(checker->pid, nullptr, 0);
            }
            removeScratch(*checker);
        }
        m_checkers.clear();
    }

    std::vector<std::unique_ptr<Checker>> m_checkers;
    std::deque<Queued> m_waiting;
    std::map<JobId, JobEnd> m_ended;
    std::map<JobId, std::function<void(JobEnd)>> m_callbacks;
    std::set<JobId> m_pending; // Waiting or in flight.
    std::set<JobId> m_forgotten;
    JobId m_nextId = 1;
    int m_waiters = 0;
    JobCounts m_counts;
    std::function<void(const JobCounts&)> m_waitWatcher;
    bool m_watching = false;
    bool m_idleWatching = false;
    int m_idleWatch = 0; // A watch of idle checkers that a newer one replaced does nothing.
    int m_mostBusy = 0;
    int m_runAgain = 0;
};

Pool& pool()
{
    static Pool pool;
    return pool;
}

} // namespace

std::string encodedFacts(const StoredImage& facts)
{
    const QByteArray fileType = toQt(facts.fileType).toUtf8();
    const protocol::Facts record{.width = facts.pixels[0],
                                 .height = facts.pixels[1],
                                 .organization = facts.organization,
                                 .depth = facts.depth,
                                 .hasResolution = facts.resolution.has_value(),
                                 .perUnitAcross = facts.resolution ? facts.resolution->perUnit[0] : 0,
                                 .perUnitDown = facts.resolution ? facts.resolution->perUnit[1] : 0,
                                 .units = facts.resolution ? facts.resolution->units : 0,
                                 .fileTypeBytes = static_cast<std::uint32_t>(fileType.size()),
                                 .loaderBytes = static_cast<std::uint32_t>(facts.loader.size())};
    std::string bytes(reinterpret_cast<const char*>(&record), sizeof record);
    return bytes + fileType.toStdString() + facts.loader;
}

std::optional<StoredImage> decodedFacts(std::string_view bytes)
{
    protocol::Facts record;
    if (bytes.size() < sizeof record)
        return std::nullopt;
    std::memcpy(&record, bytes.data(), sizeof record);
    bytes.remove_prefix(sizeof record);
    if (bytes.size() != std::size_t{record.fileTypeBytes} + record.loaderBytes)
        return std::nullopt;
    StoredImage facts{
        .fileType = QString::fromUtf8(bytes.data(), record.fileTypeBytes).toStdWString(),
        .pixels = {record.width, record.height},
        .organization = static_cast<KvDbRasterImageDef::Organization>(record.organization),
        .depth = record.depth,
        .loader = std::string(bytes.substr(record.fileTypeBytes)),
    };
    if (record.hasResolution)
        facts.resolution = StoredResolution{.perUnit = {record.perUnitAcross, record.perUnitDown},
                                            .units = static_cast<KvDbRasterImageDef::Units>(record.units)};
    return facts;
}

JobId sendJob(Job job)
{
    return pool().send(std::move(job));
}

std::vector<JobEnd> waitForJobs(const std::vector<JobId>& jobs)
{
    return pool().wait(jobs);
}

void whenJobEnds(JobId job, std::function<void(JobEnd)> done)
{
    pool().whenEnds(job, std::move(done));
}

void forgetJob(JobId job)
{
    pool().forget(job);
}

JobCounts jobCounts()
{
    return pool().counts();
}

void watchWaits(std::function<void(const JobCounts&)> watcher)
{
    pool().watchWaits(std::move(watcher));
}

int checkerCount()
{
    return pool().count();
}

int takeMostBusyCheckers()
{
    return pool().takeMostBusy();
}

void removeLeftoverScratch()
{
    std::error_code error;
    const std::filesystem::path temporary = std::filesystem::temp_directory_path(error);
    if (error)
        return;
    for (auto entry = std::filesystem::directory_iterator(temporary, error);
         !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
        const std::optional<pid_t> host = hostOfScratch(entry->path().filename().string());
        std::error_code ignored;
        if (host && *host != ::getpid() && !isRunning(*host) && entry->is_directory(ignored) &&
            !entry->is_symlink(ignored))
            std::filesystem::remove_all(entry->path(), ignored);
    }
}

std::vector<pid_t> checkerPids()
{
    return pool().pids();
}

int takeJobsRunAgain()
{
    return pool().takeRunAgain();
}

void endIdleCheckersAfter(std::chrono::milliseconds idle)
{
    pool().endIdleAfter(idle);
}

void allowJobTime(std::optional<std::chrono::milliseconds> least)
{
    jobTimeFloor = least ? least->count() : -1;
}

} // namespace korvel::images

void korvel::useCheckerProgram(const std::string& program)
{
    images::programInsteadForTest() = program;
}
