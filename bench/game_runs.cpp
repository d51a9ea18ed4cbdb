// The real game played as a player plays it, each run against a fresh stand-in: the store's syncs
// in a whole practice match (counted by strace), the peak resident memory of that match headless,
// and the time from launch to the sign-in screen (headless, and in a window under Xvfb when it is
// installed). Prints one line a figure: `NAME: VALUE (goal GOAL)`.
//
// The sign-in screen counts as reached when the game sends its first request from there
// (GetPlayerLevelThresholds), which it does while the screen is built. ZV_BENCH_GAME=PATH
// measures another build of the game instead of the one built beside this program.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// ZV_BENCH_GAME names another build of the game to measure (an older one, to compare).
const std::string kGame = std::getenv("ZV_BENCH_GAME") ? std::getenv("ZV_BENCH_GAME") : ZV_GAME_EXE;
const std::string kStandin = ZV_STANDIN_EXE;
const std::string kMatchScript = std::string(ZV_BENCH_DIR) + "/scripts/practice_match.txt";

// A child process whose standard output or error (one of them) is read through a pipe.
struct Child {
    pid_t pid = -1;
    int out = -1;

    // Starts `argv` in `dir` with `env` added; `pipeErr` picks which stream comes back (the other
    // goes to /dev/null).
    static Child start(const std::vector<std::string>& argv, const fs::path& dir, bool pipeErr,
                       const std::vector<std::string>& env = {}) {
        int p[2];
        if (::pipe(p) != 0) return {};
        Child c;
        c.pid = ::fork();
        if (c.pid == 0) {
            ::setpgid(0, 0);
            if (::chdir(dir.c_str()) != 0) ::_exit(127);
            const int null = ::open("/dev/null", O_RDWR);
            ::dup2(null, 0);
            ::dup2(pipeErr ? null : p[1], 1);
            ::dup2(pipeErr ? p[1] : null, 2);
            for (const auto& e : env) ::putenv(const_cast<char*>(e.c_str()));
            std::vector<char*> args;
            for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
            args.push_back(nullptr);
            ::execvp(args[0], args.data());
            ::_exit(127);
        }
        ::close(p[1]);
        c.out = p[0];
        return c;
    }

    // The next line of output, waiting at most `timeout`; nullopt at its end or time-out.
    std::optional<std::string> line(std::chrono::milliseconds timeout = std::chrono::seconds(30)) {
        const auto until = Clock::now() + timeout;
        while (true) {
            if (auto nl = buffer.find('\n'); nl != std::string::npos) {
                std::string l = buffer.substr(0, nl);
                buffer.erase(0, nl + 1);
                return l;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
            if (left <= 0) return std::nullopt;
            pollfd pfd{out, POLLIN, 0};
            if (::poll(&pfd, 1, int(left)) <= 0) return std::nullopt;
            char buf[4096];
            const ssize_t n = ::read(out, buf, sizeof buf);
            if (n <= 0) return std::nullopt;
            buffer.append(buf, size_t(n));
        }
    }

    // Waits for the end; the exit status and the child's resource use.
    int wait(rusage* use = nullptr) {
        if (out >= 0) {
            char buf[4096];
            while (::read(out, buf, sizeof buf) > 0) {
            }
        }
        int status = 0;
        rusage ru{};
        ::wait4(pid, &status, 0, &ru);
        if (use) *use = ru;
        if (out >= 0) ::close(out);
        pid = -1;
        return status;
    }

    void stop(int sig = SIGTERM) {
        if (pid > 0) ::kill(pid, sig);
        wait();
    }

    std::string buffer;
};

// A fresh stand-in on a free port.
struct Standin {
    Child child;
    std::string url;
    explicit Standin(const fs::path& dir) {
        child = Child::start({kStandin, "--port", "0"}, dir, false);
        while (auto l = child.line()) {
            if (auto at = l->find("http://"); at != std::string::npos) {
                url = l->substr(at);
                break;
            }
        }
    }
    ~Standin() { child.stop(); }
};

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

std::vector<std::string> matchArgs(const std::string& url, const fs::path& data) {
    return {kGame, "--headless", "--service", url, "--data-dir", data.string(), "--input", kMatchScript};
}

// fdatasync and fsync calls in the summary strace writes with -c.
std::optional<long> syncCalls(const fs::path& summary) {
    std::ifstream in(summary);
    std::string line;
    long total = 0;
    bool seen = false;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::vector<std::string> w{std::istream_iterator<std::string>(words), {}};
        if (w.size() >= 5 && (w.back() == "fdatasync" || w.back() == "fsync")) {
            total += std::atol(w[3].c_str());
            seen = true;
        }
    }
    if (!seen && fs::exists(summary)) return 0;
    return seen ? std::optional<long>(total) : std::nullopt;
}

void storeSyncs(const fs::path& work) {
    const fs::path dir = work / "syncs";
    fs::create_directories(dir);
    Standin standin(dir);
    std::vector<std::string> argv{"strace", "-f", "-c", "-e", "trace=fdatasync,fsync", "-o", (dir / "strace.txt").string()};
    for (auto& a : matchArgs(standin.url, dir / "data")) argv.push_back(a);
    auto game = Child::start(argv, dir, true);
    const int status = game.wait();
    const auto calls = syncCalls(dir / "strace.txt");
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !calls)
        std::printf("store syncs in a practice match: failed (is strace installed?) (goal at most 25)\n");
    else
        std::printf("store syncs in a practice match: %ld (goal at most 25)\n", *calls);
}

// Resident memory of `pid` now, in bytes; nullopt once it has ended.
std::optional<double> residentBytes(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/statm");
    long size = 0, resident = 0;
    if (!(in >> size >> resident) || resident <= 0) return std::nullopt;
    return double(resident) * double(::sysconf(_SC_PAGESIZE));
}

// Returns the data folder of the match, which has been launched once. The script's last step
// takes a picture of the menu after the match; the memory is sampled once it is there, while the
// run goes on idling on the menu.
fs::path matchMemory(const fs::path& work) {
    const fs::path dir = work / "memory";
    fs::create_directories(dir);
    Standin standin(dir);
    auto argv = matchArgs(standin.url, dir / "data");
    argv.insert(argv.end(), {"--seconds", "135"});
    auto game = Child::start(argv, dir, true);
    std::vector<double> samples;
    int status = 0;
    rusage use{};
    while (true) {
        if (::wait4(game.pid, &status, WNOHANG, &use) == game.pid) break;
        if (samples.size() < 25 && fs::exists(dir / "menu.png"))
            if (auto r = residentBytes(game.pid)) samples.push_back(*r);
        ::usleep(2000);
    }
    ::close(game.out);
    game.pid = -1;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || samples.empty()) {
        std::printf("resident memory after a headless practice match: failed (goal at most 120 MB)\n");
    } else {
        std::printf("resident memory after a headless practice match: %.1f MB (goal at most 120 MB)\n",
                    median(samples) / (1024.0 * 1024.0));
        // Only the memory after the match has a goal; the peak is printed beside it to show what
        // the match itself takes on the way.
        std::printf("peak resident memory of a headless practice match: %.1f MB (goal none; the goal is for after the match)\n",
                    double(use.ru_maxrss) / 1024.0);
    }
    return dir / "data";
}

// Seconds from launch to the sign-in screen's first request, median of `runs`.
std::optional<double> toSignIn(const fs::path& data, const std::string& url, bool headless,
                               const std::vector<std::string>& env, int runs = 7) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        std::vector<std::string> argv{kGame, "--debug", "--service", url, "--data-dir", data.string()};
        if (headless) argv.insert(argv.end(), {"--headless", "--seconds", "5"});
        const auto start = Clock::now();
        auto game = Child::start(argv, data.parent_path(), true, env);
        bool reached = false;
        while (auto l = game.line()) {
            if (l->find("HTTP Request") != std::string::npos && l->find("GetPlayerLevelThresholds") != std::string::npos) {
                reached = true;
                break;
            }
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        game.stop(SIGKILL);
        if (!reached) return std::nullopt;
        times.push_back(seconds);
    }
    return median(times);
}

// An X server of its own for the windowed figures; its display name, or empty.
struct Xvfb {
    Child child;
    std::string display;
    Xvfb() {
        if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) return;
        int p[2];
        if (::pipe(p) != 0) return;
        child.pid = ::fork();
        if (child.pid == 0) {
            ::setpgid(0, 0);
            const int null = ::open("/dev/null", O_RDWR);
            ::dup2(null, 0);
            ::dup2(null, 1);
            ::dup2(null, 2);
            const std::string fd = std::to_string(p[1]);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                     static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(p[1]);
        child.out = p[0];
        if (auto n = child.line(std::chrono::seconds(10))) display = ":" + *n;
    }
    ~Xvfb() {
        if (child.pid > 0) child.stop();
    }
};

void startUp(const fs::path& work, const fs::path& launchedData) {
    Standin standin(work);
    if (auto s = toSignIn(launchedData, standin.url, true, {}))
        std::printf("launch to the sign-in screen, headless: %.3f s (goal at most 0.5 s)\n", *s);
    else
        std::printf("launch to the sign-in screen, headless: failed (goal at most 0.5 s)\n");
    Xvfb x;
    if (x.display.empty()) {
        std::printf("launch to the sign-in screen, in a window: not measured, no Xvfb (goal at most 0.5 s)\n");
        return;
    }
    if (auto s = toSignIn(launchedData, standin.url, false, {"DISPLAY=" + x.display, "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy"}))
        std::printf("launch to the sign-in screen, in a window: %.3f s (goal at most 0.5 s)\n", *s);
    else
        std::printf("launch to the sign-in screen, in a window: failed (goal at most 0.5 s)\n");
}

} // namespace

int main() {
    std::signal(SIGPIPE, SIG_IGN);
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/zv-bench-XXXXXX";
    if (!::mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        return 1;
    }
    const fs::path work = pattern;
    storeSyncs(work);
    const fs::path launched = matchMemory(work);
    startUp(work, launched);
    std::error_code ec;
    fs::remove_all(work, ec);
    return 0;
}
