// Runs a program as a real process for the command-line tests: standard input from a file or from
// a writer through a pipe, standard output and error into files (or a device such as /dev/full),
// optional resource limits, and its exit status, signal and peak memory.
#pragma once

#include <chrono>
#include <csignal>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testproc {

struct Options {
    std::string stdinPath = "/dev/null"; ///< used when no writer is given
    /// Writes standard input through a pipe (return false to stop early); runs on a thread.
    std::function<bool(int fd)> writer;
    std::string stdoutPath = "/dev/null";
    std::string stderrPath = "/dev/null";
    std::vector<std::string> env;      ///< NAME=VALUE added to (or replacing in) the environment
    std::vector<std::string> unsetEnv; ///< names removed from the environment
    double timeoutSeconds = 120;
};

struct Result {
    bool exited = false;
    int status = -1; ///< exit status when exited
    int signal = 0;  ///< the signal that ended it, or 0
    bool timedOut = false;
    long maxRssKiB = 0; ///< peak resident memory of the process
};

/// Writes all of text to fd; false when the reader went away.
inline bool WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

/// Starts the program; returns its process id. `pipeFd` receives the writing end of standard
/// input when options.writer is set (the caller runs the writer), else -1.
inline pid_t Start(const std::vector<std::string>& argv, const Options& options, int& pipeFd) {
    int fds[2] = {-1, -1};
    if (options.writer && ::pipe(fds) != 0)
        return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        int in = options.writer ? fds[0] : ::open(options.stdinPath.c_str(), O_RDONLY);
        const int out = ::open(options.stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = ::open(options.stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in < 0 || out < 0 || err < 0)
            ::_exit(127);
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(err, 2);
        if (options.writer)
            ::close(fds[1]);
        for (const std::string& name : options.unsetEnv)
            ::unsetenv(name.c_str());
        for (const std::string& entry : options.env) {
            const auto eq = entry.find('=');
            ::setenv(entry.substr(0, eq).c_str(), entry.substr(eq + 1).c_str(), 1);
        }
        ::signal(SIGPIPE, SIG_DFL);
        std::vector<char*> args;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    if (options.writer) {
        ::close(fds[0]);
        pipeFd = fds[1];
    } else {
        pipeFd = -1;
    }
    return pid;
}

/// Waits for the process (killing it after options.timeoutSeconds).
inline Result Wait(pid_t pid, double timeoutSeconds) {
    Result result;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    int status = 0;
    struct rusage usage {};
    for (;;) {
        const pid_t done = ::wait4(pid, &status, WNOHANG, &usage);
        if (done == pid)
            break;
        if (std::chrono::steady_clock::now() > deadline) {
            result.timedOut = true;
            ::kill(pid, SIGKILL);
            ::wait4(pid, &status, 0, &usage);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    result.exited = WIFEXITED(status);
    result.status = result.exited ? WEXITSTATUS(status) : -1;
    result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    result.maxRssKiB = usage.ru_maxrss;
    return result;
}

inline Result Run(const std::vector<std::string>& argv, const Options& options = {}) {
    ::signal(SIGPIPE, SIG_IGN); // a program that stops reading must not end the test
    int pipeFd = -1;
    const pid_t pid = Start(argv, options, pipeFd);
    if (pid < 0)
        return {};
    std::thread writer;
    if (pipeFd >= 0)
        writer = std::thread([&] {
            options.writer(pipeFd);
            ::close(pipeFd);
        });
    Result result = Wait(pid, options.timeoutSeconds);
    if (writer.joinable())
        writer.join();
    return result;
}

} // namespace testproc
