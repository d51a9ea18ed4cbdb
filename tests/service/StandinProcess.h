#pragma once
// The zorp-standin executable started as a process: its port once it listens, signals to stop
// it, and its exit code.
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace servicetest {

class StandinProcess {
public:
    // Starts it with `args`; its standard error goes to `errFile`. Waits (on the process, not
    // on a clock) until it says it listens or ends.
    StandinProcess(const std::vector<std::string>& args, const std::string& errFile) {
        std::vector<std::string> all = {ZV_STANDIN_EXE};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        int out[2];
        if (pipe(out) != 0) return;
        posix_spawn_file_actions_t io;
        posix_spawn_file_actions_init(&io);
        posix_spawn_file_actions_adddup2(&io, out[1], 1);
        posix_spawn_file_actions_addclose(&io, out[0]);
        posix_spawn_file_actions_addclose(&io, out[1]);
        posix_spawn_file_actions_addopen(&io, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (posix_spawn(&pid_, argv[0], &io, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&io);
        close(out[1]);
        char c;
        while (pid_ > 0 && read(out[0], &c, 1) == 1) {
            if (c == '\n') break;
            firstLine_ += c;
        }
        out_ = out[0];
        const std::string prefix = "listening on http://127.0.0.1:";
        if (firstLine_.rfind(prefix, 0) == 0) port_ = std::stoi(firstLine_.substr(prefix.size()));
    }
    ~StandinProcess() {
        if (pid_ > 0 && code_ == kRunning) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (out_ >= 0) close(out_);
    }
    StandinProcess(const StandinProcess&) = delete;
    StandinProcess& operator=(const StandinProcess&) = delete;

    // The port it listens on, or 0 when it did not start.
    int port() const { return port_; }
    // Sends `sig` (or nothing with 0) and waits for the end: the exit code, or -1 when it was
    // ended by a signal.
    int stop(int sig = SIGTERM) {
        if (pid_ <= 0) return -1;
        if (code_ != kRunning) return code_;
        if (sig) kill(pid_, sig);
        int status = 0;
        waitpid(pid_, &status, 0);
        code_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return code_;
    }

private:
    static constexpr int kRunning = -2;
    pid_t pid_ = -1;
    int out_ = -1;
    int port_ = 0;
    int code_ = kRunning;
    std::string firstLine_;
};

} // namespace servicetest
