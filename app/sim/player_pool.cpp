/*
 * Plays a shard's players in forked processes, one player each and at most `jobs_` at a time, and
 * gives their results to the sink in player order. PlayPlayers repeats three steps: start workers,
 * read their pipes, hand over what is next in line. Results that come early wait in a map, and a
 * window on how far workers may run ahead bounds that map. A stop signal only sets a flag, which
 * the loop checks each round; on a failure the pool's destructor kills and reaps the workers still
 * running.
 */
#include "app/sim/player_pool.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <map>
#include <vector>

#include "app/sim/play_player.h"

namespace sim {
namespace {

// Nothing clears it: once a stop was asked for, a later PlayPlayers in this process with players
// to play is interrupted at once.
volatile std::sig_atomic_t stopRequested = 0;

void OnStop(int) {
    stopRequested = 1;
}

// A player's result travels from its process as the fixed fields, the
// visits and the cards, in this machine's layout (both ends are the same
// program).
struct Fixed {
    std::uint64_t index;
    float accuracy;
    std::int32_t lastLevel, levelsPlayed, wins, fails, gaveUp;
    std::int64_t money, playMs;
    // How many LevelVisit and FixedCard records follow; Decode has no other way to tell where the
    // visits end.
    std::uint64_t visits, cards;
};
// The question's bytes and then the picture's follow each record without terminators, so the two
// sizes are what separates them.
struct FixedCard {
    std::int32_t level;
    std::uint8_t answerYes;
    std::uint64_t shown, missed;
    std::uint32_t questionBytes, pictureBytes;
};

// Copies the object's raw bytes, so T must be trivially copyable: a string or pointer member added
// to LevelVisit would arrive as a dead address.
template <class T>
void Put(std::string& out, const T& value) {
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// Copies instead of casting, because after a text the next record may start at an unaligned
// address. Too few bytes leave both arguments as they were.
template <class T>
bool Take(std::string_view& bytes, T& value) {
    if (bytes.size() < sizeof value) return false;
    std::memcpy(&value, bytes.data(), sizeof value);
    bytes.remove_prefix(sizeof value);
    return true;
}

bool TakeText(std::string_view& bytes, std::uint32_t size, std::string& text) {
    if (bytes.size() < size) return false;
    text.assign(bytes.substr(0, size));
    bytes.remove_prefix(size);
    return true;
}

// Decode reads in exactly this order; change the two together.
std::string Encode(const PlayerResult& r) {
    std::string out;
    Put(out, Fixed{r.index, r.accuracy, r.lastLevel, r.levelsPlayed, r.wins, r.fails, r.gaveUp,
                   r.money, r.playMs, r.levels.size(), r.cards.size()});
    for (const LevelVisit& v : r.levels) Put(out, v);
    for (const auto& [key, counts] : r.cards) {
        Put(out, FixedCard{key.level, key.answerYes, counts.shown, counts.missed,
                           static_cast<std::uint32_t>(key.question.size()),
                           static_cast<std::uint32_t>(key.picture.size())});
        out += key.question;
        out += key.picture;
    }
    return out;
}

bool Decode(std::string_view bytes, PlayerResult& r) {
    Fixed f;
    // Bounds the count by the bytes left before resize() allocates for it, and dividing avoids an
    // overflowing product. It also means that the unchecked Take calls for the visits below cannot
    // run short.
    if (!Take(bytes, f) || f.visits > bytes.size() / sizeof(LevelVisit)) return false;
    r.index = f.index;
    r.accuracy = f.accuracy;
    r.lastLevel = f.lastLevel;
    r.levelsPlayed = f.levelsPlayed;
    r.wins = f.wins;
    r.fails = f.fails;
    r.gaveUp = f.gaveUp;
    r.money = f.money;
    r.playMs = f.playMs;
    r.levels.resize(f.visits);
    for (LevelVisit& v : r.levels) Take(bytes, v);
    // The card count needs no bound up front: every pass must take a whole record, so too large a
    // count fails when the bytes run out.
    for (std::uint64_t i = 0; i < f.cards; ++i) {
        FixedCard c;
        CardKey key;
        if (!Take(bytes, c) || !TakeText(bytes, c.questionBytes, key.question) ||
            !TakeText(bytes, c.pictureBytes, key.picture))
            return false;
        key.level = c.level;
        key.answerYes = c.answerYes != 0;
        r.cards[std::move(key)] = {c.shown, c.missed};
    }
    return bytes.empty();
}

// Plain data without a destructor: whoever drops a Worker must close `fd` and wait for `pid`, as
// Finish and EndAll do.
struct Worker {
    pid_t pid;
    int fd;
    std::uint64_t seq;
    std::string bytes;
};

// Runs in the child and leaves through _exit, so the exit handlers and stdio buffers copied from
// the pool's process are not run or flushed a second time.
[[noreturn]] void RunWorker(const PoolRun& run, std::uint64_t index, int fd,
                            const std::vector<Worker>& others) {
    // Ctrl+C reaches the whole process group: the pool decides what stops.
    std::signal(SIGINT, SIG_IGN);
    // The inherited handler would only set this process's own copy of the flag, which the game
    // does not look at.
    std::signal(SIGTERM, SIG_DFL);
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // fork() copied the pool's read ends of the other workers' pipes; O_CLOEXEC does not close
    // them, as nothing is exec'ed here.
    for (const Worker& w : others) close(w.fd);
    std::string out;
    try {
        PlayerResult result;
        std::string error;
        const bool ok =
            PlayPlayer(run.content, run.population, run.cards.get(), index, result, error);
        // The first byte tells Finish what follows: R an encoded result, E a message.
        out = ok ? "R" + Encode(result) : "E" + error;
    } catch (const std::exception& e) {
        out = std::string("E") + e.what();
    }
    const char* p = out.data();
    std::size_t left = out.size();
    // A pipe may take only part of a large result, and write() blocks until the pool has read
    // some, hence the loop.
    while (left > 0) {
        const ssize_t n = write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) _exit(1);
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    _exit(0);
}

std::string Describe(int status) {
    if (WIFSIGNALED(status))
        return std::string("the game was stopped by signal ") + strsignal(WTERMSIG(status));
    return "the game's process ended with status " + std::to_string(WEXITSTATUS(status));
}

class Progress {
  public:
    Progress(bool on, std::uint64_t total) : on_(on), total_(total), tty_(isatty(2) != 0) {}

    void Update(std::uint64_t players, std::uint64_t levels, bool last = false) {
        if (!on_) return;
        const auto now = std::chrono::steady_clock::now();
        if (!last && now - printed_ < std::chrono::seconds(1)) return;
        printed_ = now;
        const double elapsed = std::chrono::duration<double>(now - start_).count();
        const double rate = elapsed > 0 ? static_cast<double>(levels) / elapsed : 0;
        // Assumes the remaining players take as long as those handed over: 100 of 400 after 30 s
        // leaves 90 s.
        const double left = players > 0 ? elapsed * static_cast<double>(total_ - players) /
                                              static_cast<double>(players)
                                        : 0;
        std::fprintf(stderr, "%splayers %llu/%llu, %.0f levels/s, %.0f s left%s", tty_ ? "\r" : "",
                     static_cast<unsigned long long>(players),
                     static_cast<unsigned long long>(total_), rate, left,
                     tty_ && !last ? "\033[K" : "\n");
        if (tty_ && last) std::fprintf(stderr, "\n");
    }

  private:
    bool on_;
    std::uint64_t total_;
    bool tty_;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point printed_ = start_;
};

// Kills all before waiting for the first, so they die side by side. The list ends up empty, which
// makes the destructor's call after Stop() harmless.
void EndAll(std::vector<Worker>& workers) {
    for (const Worker& w : workers) kill(w.pid, SIGKILL);
    for (const Worker& w : workers) {
        close(w.fd);
        int status = 0;
        while (waitpid(w.pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    workers.clear();
}

}  // namespace

// Set without SA_RESTART, so a signal can break a blocking call off with EINTR; the waits in the
// pool allow for that.
void InstallStopHandler() {
    struct sigaction action {};
    action.sa_handler = OnStop;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

namespace {

// The pool's state between its steps: workers running, results waiting for
// the players before them, and what was handed over.
class Pool {
  public:
    Pool(const PoolRun& run, const std::function<void(const PlayerResult&)>& sink)
        : run_(run),
          sink_(sink),
          count_(PlayersInShard(run.population.players, run.shard)),
          jobs_(static_cast<std::uint64_t>(std::max(1, run.jobs))),
          // Results wait here for the players before them; a slow player
          // holds up the output by at most this many.
          window_(std::max<std::uint64_t>(64, 16 * jobs_)),
          progress_(run.progress, count_) {}
    ~Pool() { EndAll(workers_); }

    bool done() const { return handed_ >= count_; }
    /// Each step returns false with `error` set when the run cannot go on.
    bool StartWorkers(std::string& error);
    bool CollectResults(std::string& error);
    bool HandOver(std::string& error);
    void Stop() {
        EndAll(workers_);
        progress_.Update(handed_, levels_, true);
    }
    void ShowProgress(bool last = false) { progress_.Update(handed_, levels_, last); }

  private:
    // Shards interleave: index 1 of count 4 plays players 1, 5, 9 for seq 0, 1, 2.
    std::uint64_t IndexOf(std::uint64_t seq) const {
        return run_.shard.index + seq * run_.shard.count;
    }
    /// The finished worker's result, or its failure in `error`.
    bool Finish(Worker& finished, std::string& error);

    const PoolRun& run_;
    const std::function<void(const PlayerResult&)>& sink_;
    // The window is 16 a job but at least 64: 2 jobs give 64, 8 jobs give 128.
    const std::uint64_t count_, jobs_, window_;
    std::uint64_t dispatched_ = 0, handed_ = 0, levels_ = 0;
    std::map<std::uint64_t, PlayerResult> waiting_;
    std::vector<Worker> workers_;
    Progress progress_;
};

bool Pool::StartWorkers(std::string& error) {
    // With 10 handed over and a window of 64, seq 73 is the last that may start until player 10 is
    // out.
    while (workers_.size() < jobs_ && dispatched_ < count_ && dispatched_ < handed_ + window_) {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) {
            error = std::string("cannot start a player's process: ") + std::strerror(errno);
            return false;
        }
        // Buffered output would otherwise be copied into the child and could be written twice.
        std::fflush(nullptr);
        const pid_t pid = fork();
        if (pid < 0) {
            error = std::string("cannot start a player's process: ") + std::strerror(errno);
            close(fds[0]);
            close(fds[1]);
            return false;
        }
        if (pid == 0) {
            close(fds[0]);
            RunWorker(run_, IndexOf(dispatched_), fds[1], workers_);
        }
        // While the pool held this write end, read() would never report the end of the worker's
        // output. Closing it before the next fork keeps it out of later workers too.
        close(fds[1]);
        // Only the pool's end stops blocking, so one quiet worker cannot hold up the others; the
        // worker's own writes still wait for room.
        fcntl(fds[0], F_SETFL, O_NONBLOCK);
        workers_.push_back({pid, fds[0], dispatched_, {}});
        ++dispatched_;
    }
    return true;
}

bool Pool::CollectResults(std::string& error) {
    std::vector<pollfd> polls;
    polls.reserve(workers_.size());
    for (const Worker& w : workers_) polls.push_back({w.fd, POLLIN, 0});
    // The timeout brings the loop back to the stop flag and the progress line even when no worker
    // sends anything.
    if (poll(polls.data(), polls.size(), 250) < 0 && errno != EINTR) {
        error = std::string("cannot wait for the players: ") + std::strerror(errno);
        return false;
    }
    // Goes backwards because erase() shifts only the later workers, which were already handled, so
    // `polls[i]` and `workers_[i]` stay a pair.
    for (std::size_t i = polls.size(); i-- > 0;) {
        if (!(polls[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
        Worker& w = workers_[i];
        char buffer[65536];
        ssize_t n;
        while ((n = read(w.fd, buffer, sizeof buffer)) > 0)
            w.bytes.append(buffer, static_cast<std::size_t>(n));
        // Still running, with nothing more to read for now; what came so far stays in `bytes`.
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
        // The end of its output: the player is done, or its game died.
        Worker finished = std::move(w);
        workers_.erase(workers_.begin() + static_cast<std::ptrdiff_t>(i));
        if (!Finish(finished, error)) return false;
    }
    return true;
}

// `error` must be empty on entry, since it decides the outcome at the end. The worker's own
// message goes first, as it says more than an exit status, and a result counts only after a clean
// exit.
bool Pool::Finish(Worker& finished, std::string& error) {
    close(finished.fd);
    int status = 0;
    while (waitpid(finished.pid, &status, 0) < 0 && errno == EINTR) {
    }
    const std::string who = "player " + std::to_string(IndexOf(finished.seq)) + " (seed " +
                            std::to_string(run_.population.seed) + ")";
    PlayerResult result;
    if (!finished.bytes.empty() && finished.bytes[0] == 'E') {
        error = who + ": " + finished.bytes.substr(1);
    } else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        error = who + ": " + Describe(status);
    } else if (finished.bytes.empty() || finished.bytes[0] != 'R' ||
               !Decode(std::string_view(finished.bytes).substr(1), result)) {
        error = who + ": the game's process sent no whole result";
    }
    if (!error.empty()) return false;
    waiting_.emplace(finished.seq, std::move(result));
    return true;
}

// Hands over only an unbroken run: with 5 next, results 6 and 7 wait, and once 5 arrives all three
// go out. `handed_` moves after the sink returns, so a result whose write threw is not counted.
bool Pool::HandOver(std::string& error) {
    try {
        while (!waiting_.empty() && waiting_.begin()->first == handed_) {
            levels_ += static_cast<std::uint64_t>(waiting_.begin()->second.levelsPlayed);
            sink_(waiting_.begin()->second);
            waiting_.erase(waiting_.begin());
            ++handed_;
        }
    } catch (const std::exception& e) {
        // A write that failed (a full disk) stops the run at once.
        error = e.what();
        return false;
    }
    return true;
}

}  // namespace

// An empty shard finishes without starting a process. After an interruption or failure the sink
// has seen the shard's first players without a gap; results still waiting are dropped.
PoolEnd PlayPlayers(const PoolRun& run, const std::function<void(const PlayerResult&)>& sink,
                    std::string& error) {
    Pool pool(run, sink);
    while (!pool.done()) {
        if (stopRequested) {
            pool.Stop();
            return PoolEnd::Interrupted;
        }
        // A failure ends the workers as the pool goes.
        if (!pool.StartWorkers(error) || !pool.CollectResults(error) || !pool.HandOver(error))
            return PoolEnd::Failed;
        pool.ShowProgress();
    }
    pool.ShowProgress(true);
    return PoolEnd::Finished;
}

}  // namespace sim
