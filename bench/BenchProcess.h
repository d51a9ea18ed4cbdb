#pragma once
// What the benchmarks that run the game's executables share: a folder for the run, the local
// stand-in as a child process, the CPU time of a child run, medians.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <signal.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace bench {

// A fresh folder under $TMPDIR (else /tmp); empty when none could be made.
inline std::filesystem::path runFolder() {
    const char* tmp = std::getenv("TMPDIR");
    std::string t = std::string(tmp && *tmp ? tmp : "/tmp") + "/zv-bench-XXXXXX";
    std::vector<char> buf(t.begin(), t.end());
    buf.push_back('\0');
    return mkdtemp(buf.data()) ? std::filesystem::path(buf.data()) : std::filesystem::path();
}

// Runs a command line through the shell; its CPU seconds (user and system), or -1 on failure.
inline double cpuOf(const std::string& cmd) {
    const pid_t pid = fork();
    if (pid == 0) {
        execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage ru{};
    if (pid < 0 || wait4(pid, &status, 0, &ru) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return double(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) + double(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
}

// The stand-in on a free port of 127.0.0.1 for as long as the object lives.
struct Standin {
    pid_t pid = -1;
    std::string url;
    explicit Standin(const std::filesystem::path& dir) {
        const std::string out = (dir / "standin.txt").string();
        pid = fork();
        if (pid == 0) {
            if (!std::freopen(out.c_str(), "w", stdout)) _exit(127);
            execl(ZV_STANDIN_EXE, ZV_STANDIN_EXE, "--port", "0", static_cast<char*>(nullptr));
            _exit(127);
        }
        for (int i = 0; i < 200 && url.empty() && pid > 0; ++i) {
            usleep(25000);
            std::ifstream in(out);
            std::string word;
            while (in >> word)
                if (word.rfind("http://", 0) == 0) url = word;
        }
    }
    ~Standin() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
    Standin(const Standin&) = delete;
    Standin& operator=(const Standin&) = delete;
};

inline double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

} // namespace bench
