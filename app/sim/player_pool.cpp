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

volatile std::sig_atomic_t stopRequested = 0;

void OnStop(int) {
    stopRequested = 1;
}

// A player's result travels from its process as the fixed fields and the
// visits, in this machine's layout (both ends are the same program).
struct Fixed {
    std::uint64_t index;
    float accuracy;
    std::int32_t lastLevel, levelsPlayed, wins, fails, gaveUp;
    std::int64_t money;
    std::uint64_t visits;
};

std::string Encode(const PlayerResult& r) {
    const Fixed f{r.index, r.accuracy, r.lastLevel, r.levelsPlayed, r.wins,
                  r.fails, r.gaveUp,   r.money,     r.levels.size()};
    std::string out(reinterpret_cast<const char*>(&f), sizeof f);
    out.append(reinterpret_cast<const char*>(r.levels.data()),
               r.levels.size() * sizeof(LevelVisit));
    return out;
}

bool Decode(std::string_view bytes, PlayerResult& r) {
    Fixed f;
    if (bytes.size() < sizeof f) return false;
    std::memcpy(&f, bytes.data(), sizeof f);
    if (bytes.size() != sizeof f + f.visits * sizeof(LevelVisit)) return false;
    r.index = f.index;
    r.accuracy = f.accuracy;
    r.lastLevel = f.lastLevel;
    r.levelsPlayed = f.levelsPlayed;
    r.wins = f.wins;
    r.fails = f.fails;
    r.gaveUp = f.gaveUp;
    r.money = f.money;
    r.levels.resize(f.visits);
    std::memcpy(r.levels.data(), bytes.data() + sizeof f, f.visits * sizeof(LevelVisit));
    return true;
}

struct Worker {
    pid_t pid;
    int fd;
    std::uint64_t seq;
    std::string bytes;
};

[[noreturn]] void RunWorker(const PoolRun& run, std::uint64_t index, int fd,
                            const std::vector<Worker>& others) {
    // Ctrl+C reaches the whole process group: the pool decides what stops.
    std::signal(SIGINT, SIG_IGN);
    std::signal(SIGTERM, SIG_DFL);
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    for (const Worker& w : others) close(w.fd);
    std::string out;
    try {
        PlayerResult result;
        std::string error;
        const bool ok = PlayPlayer(run.content, run.population, index, result, error);
        out = ok ? "R" + Encode(result) : "E" + error;
    } catch (const std::exception& e) {
        out = std::string("E") + e.what();
    }
    const char* p = out.data();
    std::size_t left = out.size();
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

void InstallStopHandler() {
    struct sigaction action {};
    action.sa_handler = OnStop;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

PoolEnd PlayPlayers(const PoolRun& run, const std::function<void(const PlayerResult&)>& sink,
                    std::string& error) {
    const std::uint64_t count = PlayersInShard(run.population.players, run.shard);
    const std::uint64_t jobs = static_cast<std::uint64_t>(std::max(1, run.jobs));
    // Results wait here for the players before them; a slow player holds up
    // the output by at most this many.
    const std::uint64_t window = std::max<std::uint64_t>(64, 16 * jobs);
    std::uint64_t dispatched = 0;
    std::uint64_t handed = 0;
    std::uint64_t levels = 0;
    std::map<std::uint64_t, PlayerResult> waiting;
    std::vector<Worker> workers;
    Progress progress(run.progress, count);
    auto indexOf = [&run](std::uint64_t seq) { return run.shard.index + seq * run.shard.count; };

    while (handed < count) {
        if (stopRequested) {
            EndAll(workers);
            progress.Update(handed, levels, true);
            return PoolEnd::Interrupted;
        }
        while (workers.size() < jobs && dispatched < count && dispatched < handed + window) {
            int fds[2];
            if (pipe2(fds, O_CLOEXEC) != 0) {
                error = std::string("cannot start a player's process: ") + std::strerror(errno);
                EndAll(workers);
                return PoolEnd::Failed;
            }
            std::fflush(nullptr);
            const pid_t pid = fork();
            if (pid < 0) {
                error = std::string("cannot start a player's process: ") + std::strerror(errno);
                close(fds[0]);
                close(fds[1]);
                EndAll(workers);
                return PoolEnd::Failed;
            }
            if (pid == 0) {
                close(fds[0]);
                RunWorker(run, indexOf(dispatched), fds[1], workers);
            }
            close(fds[1]);
            fcntl(fds[0], F_SETFL, O_NONBLOCK);
            workers.push_back({pid, fds[0], dispatched, {}});
            ++dispatched;
        }

        std::vector<pollfd> polls;
        polls.reserve(workers.size());
        for (const Worker& w : workers) polls.push_back({w.fd, POLLIN, 0});
        if (poll(polls.data(), polls.size(), 250) < 0 && errno != EINTR) {
            error = std::string("cannot wait for the players: ") + std::strerror(errno);
            EndAll(workers);
            return PoolEnd::Failed;
        }
        for (std::size_t i = polls.size(); i-- > 0;) {
            if (!(polls[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            Worker& w = workers[i];
            char buffer[65536];
            ssize_t n;
            while ((n = read(w.fd, buffer, sizeof buffer)) > 0)
                w.bytes.append(buffer, static_cast<std::size_t>(n));
            if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
            // The end of its output: the player is done, or its game died.
            close(w.fd);
            int status = 0;
            while (waitpid(w.pid, &status, 0) < 0 && errno == EINTR) {
            }
            const Worker finished = std::move(w);
            workers.erase(workers.begin() + static_cast<std::ptrdiff_t>(i));
            const std::string who = "player " + std::to_string(indexOf(finished.seq)) + " (seed " +
                                    std::to_string(run.population.seed) + ")";
            PlayerResult result;
            if (!finished.bytes.empty() && finished.bytes[0] == 'E') {
                error = who + ": " + finished.bytes.substr(1);
            } else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
                error = who + ": " + Describe(status);
            } else if (finished.bytes.empty() || finished.bytes[0] != 'R' ||
                       !Decode(std::string_view(finished.bytes).substr(1), result)) {
                error = who + ": the game's process sent no whole result";
            }
            if (!error.empty()) {
                EndAll(workers);
                return PoolEnd::Failed;
            }
            waiting.emplace(finished.seq, std::move(result));
        }
        while (!waiting.empty() && waiting.begin()->first == handed) {
            levels += static_cast<std::uint64_t>(waiting.begin()->second.levelsPlayed);
            sink(waiting.begin()->second);
            waiting.erase(waiting.begin());
            ++handed;
        }
        progress.Update(handed, levels);
    }
    progress.Update(handed, levels, true);
    return PoolEnd::Finished;
}

}  // namespace sim
