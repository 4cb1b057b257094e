/*
 * Runs a child program and collects what it prints. start forks it and hands the pipe's read end
 * to a reader thread, where read_loop cuts the bytes into lines_ under mutex_ and signals
 * changed_; the waiting and searching methods read that same buffer. pid_, reaped_ and status_ are
 * used without the lock, by the calling side only. stop ends the process group, reaps the child
 * and joins the reader, after which start may be called again.
 */
#include "tests/support/e2e_process.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <regex>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace olg::test {

// The reader has to be joined before its std::thread is destroyed, or the program terminates.
E2eProcess::~E2eProcess() { stop(); }

bool E2eProcess::start(const std::string& program, const std::vector<std::string>& args, const Env& env,
                       std::string& error) {
    if (pid_ > 0) {
        error = "already started";
        return false;
    }
    // Everything the child needs is built before fork: after it, the child only calls exec.
    std::vector<std::string> arg_text{program};
    arg_text.insert(arg_text.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // Pointers are taken only once arg_text is complete: growing the vector would move its strings
    // and leave them dangling. env_text is treated the same way.
    for (std::string& a : arg_text) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env_text;
    for (char** e = environ; *e; ++e) {
        const std::string entry(*e);
        const std::string name = entry.substr(0, entry.find('='));
        bool replaced = false;
        // An inherited variable that env also names is dropped, so the child finds one value for
        // it and not two.
        for (const auto& [key, value] : env) replaced = replaced || key == name;
        if (!replaced) env_text.push_back(entry);
    }
    for (const auto& [key, value] : env) env_text.push_back(key + "=" + value);
    std::vector<char*> envp;
    for (std::string& e : env_text) envp.push_back(e.data());
    envp.push_back(nullptr);

    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        error = std::string("pipe: ") + std::strerror(errno);
        return false;
    }
    const int null_fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    const pid_t pid = ::fork();
    if (pid < 0) {
        error = std::string("fork: ") + std::strerror(errno);
        ::close(fds[0]);
        ::close(fds[1]);
        if (null_fd >= 0) ::close(null_fd);
        return false;
    }
    // Parent and child both set the group, so it exists whichever of them runs first; stop signals
    // it by -pid_.
    if (pid == 0) {
        ::setpgid(0, 0);
        if (null_fd >= 0) ::dup2(null_fd, 0);
        ::dup2(fds[1], 1);
        ::dup2(fds[1], 2);
        ::execve(argv[0], argv.data(), envp.data());
        // execve returns only on failure. start still returns true then; the failure shows as this
        // line in the output and exit code 127. _exit skips the exit handlers and stdio buffers
        // copied from the parent.
        const char msg[] = "exec failed\n";
        [[maybe_unused]] const ssize_t n = ::write(2, msg, sizeof msg - 1);
        ::_exit(127);
    }
    ::setpgid(pid, pid);
    ::close(fds[1]);
    if (null_fd >= 0) ::close(null_fd);
    pid_ = pid;
    reaped_ = false;
    {
        std::lock_guard lock(mutex_);
        stop_reading_ = false;
        eof_ = false;
        lines_.clear();
        partial_.clear();
        cursor_ = 0;
    }
    // The thread gets its own copy of the descriptor, and read_loop closes it.
    reader_ = std::thread([this, fd = fds[0]] { read_loop(fd); });
    return true;
}

void E2eProcess::read_loop(int fd) {
    char chunk[4096];
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            if (stop_reading_) break;
        }
        pollfd p{fd, POLLIN, 0};
        // The short timeout lets the loop notice stop_reading_ even while a silent process holds
        // the pipe open.
        const int ready = ::poll(&p, 1, 50);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) continue;
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        std::lock_guard lock(mutex_);
        partial_.append(chunk, static_cast<size_t>(n));
        size_t nl;
        // With "ab" in partial_, the chunk "c\nde" yields the line "abc" and leaves "de" for the
        // next read.
        while ((nl = partial_.find('\n')) != std::string::npos) {
            lines_.push_back(partial_.substr(0, nl));
            partial_.erase(0, nl + 1);
        }
        changed_.notify_all();
    }
    ::close(fd);
    std::lock_guard lock(mutex_);
    // Last words without a newline still count as a line.
    if (!partial_.empty()) lines_.push_back(partial_);
    partial_.clear();
    eof_ = true;
    changed_.notify_all();
}

bool E2eProcess::reap(bool block) {
    // A child is waited for once; after that the system may give its number to another process.
    if (pid_ <= 0 || reaped_) return true;
    int status = 0;
    const pid_t r = ::waitpid(pid_, &status, block ? 0 : WNOHANG);
    if (r == pid_) {
        reaped_ = true;
        status_ = status;
        return true;
    }
    return false;
}

bool E2eProcess::running() { return pid_ > 0 && !reap(false); }

int E2eProcess::stop(int grace_ms) {
    if (pid_ <= 0) return status_;
    if (!reap(false)) {
        ::kill(-pid_, SIGTERM);
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(grace_ms);
        while (!reap(false) && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (!reaped_) {
            ::kill(-pid_, SIGKILL);
            reap(true);
        }
    }
    // Whatever the program started in its group goes with it.
    ::kill(-pid_, SIGKILL);
    // The pipe reaches its end once every holder is gone; give it a moment, then stop reading anyway.
    {
        std::unique_lock lock(mutex_);
        // Waiting releases the lock, which the reader needs to set eof_. The block ends before the
        // join for the same reason: joining under the lock would deadlock.
        changed_.wait_for(lock, std::chrono::milliseconds(500), [this] { return eof_; });
        stop_reading_ = true;
    }
    if (reader_.joinable()) reader_.join();
    pid_ = -1;
    return status_;
}

std::optional<std::string> E2eProcess::wait_line(const std::string& pattern, int timeout_ms) {
    const std::regex re(pattern);
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    std::unique_lock lock(mutex_);
    for (;;) {
        // Lines that do not match are passed over for good. With "a", "ready", "b", waiting for
        // "ready" leaves cursor_ at 2, so the next wait begins at "b".
        for (; cursor_ < lines_.size(); ++cursor_) {
            if (std::regex_search(lines_[cursor_], re)) return lines_[cursor_++];
        }
        // Checked after the scan, so a line printed just before the end is still found.
        if (eof_) return std::nullopt;
        if (changed_.wait_until(lock, until) == std::cv_status::timeout) {
            // A line may have come in as the time ran out, so the new ones get a last look.
            for (; cursor_ < lines_.size(); ++cursor_) {
                if (std::regex_search(lines_[cursor_], re)) return lines_[cursor_++];
            }
            return std::nullopt;
        }
    }
}

// Searches from the first line and leaves cursor_ alone, so it does not disturb wait_line.
bool E2eProcess::has_line(const std::string& pattern) const {
    const std::regex re(pattern);
    std::lock_guard lock(mutex_);
    for (const std::string& line : lines_) {
        if (std::regex_search(line, re)) return true;
    }
    return false;
}

std::vector<std::string> E2eProcess::lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

std::string E2eProcess::output() const {
    std::lock_guard lock(mutex_);
    std::string out;
    for (const std::string& line : lines_) out += line + "\n";
    return out + partial_;
}

}  // namespace olg::test
