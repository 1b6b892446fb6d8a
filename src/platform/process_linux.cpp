// Starting programs and the desktop's "open" action on Linux: fork and exec
// with no shell in between, detached through a double fork so nothing waits
// for the program and no zombie stays behind.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "platform/platform.h"

extern char** environ;

namespace tav::platform {
namespace {

// What a child reports back through the close-on-exec pipe when it fails.
enum Stage : int { kFork = 1, kChdir = 2, kExec = 3 };
struct ChildFailure {
    int stage = 0;
    int error = 0;
};

bool ends_with_ignore_case(const std::string& s, const std::string& tail) {
    if (s.size() < tail.size()) return false;
    for (std::size_t i = 0; i < tail.size(); ++i) {
        const char a = s[s.size() - tail.size() + i];
        if (std::tolower(static_cast<unsigned char>(a)) != tail[i]) return false;
    }
    return true;
}

bool is_directory(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The launcher's number for a failed fork, chdir or exec.
int launcher_error(const ChildFailure& f) {
    if (f.stage == kChdir) return 3;
    switch (f.error) {
        case ENOENT:
            return 2;
        case ENOTDIR:
        case ELOOP:
        case ENAMETOOLONG:
            return 3;
        case EACCES:
        case EPERM:
        case ETXTBSY:
        case EISDIR:
            return 5;
        case ENOMEM:
        case E2BIG:
        case EAGAIN:
            return 8;
        case ENOEXEC:
        case ELIBBAD:
            return 11;
        default:
            return 0;
    }
}

void write_failure(int fd, Stage stage, int error) {
    const ChildFailure f{stage, error};
    // Nothing more can be done in the child when this write fails.
    [[maybe_unused]] const ssize_t n = ::write(fd, &f, sizeof f);
}

// Only async-signal-safe calls from here on: the parent may have threads.
void reset_child_signals() {
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    struct sigaction dfl;
    std::memset(&dfl, 0, sizeof dfl);
    dfl.sa_handler = SIG_DFL;
    for (int sig : {SIGPIPE, SIGINT, SIGQUIT, SIGTERM, SIGCHLD, SIGHUP})
        sigaction(sig, &dfl, nullptr);
}

// Marks every descriptor from 3 up close-on-exec, so the program inherits
// none of ours (the instance lock above all).
void close_inherited_descriptors() {
#if defined(CLOSE_RANGE_CLOEXEC)
    if (::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC) == 0) return;
#endif
    const long max = ::sysconf(_SC_OPEN_MAX);
    for (int fd = 3; fd < (max > 0 ? max : 1024); ++fd) {
        const int flags = ::fcntl(fd, F_GETFD);
        if (flags >= 0) ::fcntl(fd, F_SETFD, flags | FD_CLOEXEC);
    }
}

struct Pipe {
    int fd[2] = {-1, -1};
    ~Pipe() { close_both(); }
    bool open() { return ::pipe2(fd, O_CLOEXEC) == 0; }
    void close_end(int i) {
        if (fd[i] >= 0) ::close(fd[i]);
        fd[i] = -1;
    }
    void close_both() {
        close_end(0);
        close_end(1);
    }
};

// Reads until end of file; false on a read error.
bool read_all(int fd, std::string& out) {
    char buf[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n > 0) {
            out.append(buf, static_cast<std::size_t>(n));
        } else if (n == 0) {
            return true;
        } else if (errno != EINTR) {
            return false;
        }
    }
}

void wait_for(pid_t pid, int* status = nullptr) {
    int st = 0;
    while (::waitpid(pid, &st, 0) < 0 && errno == EINTR) {
    }
    if (status) *status = st;
}

// Runs a helper program to its end with its output captured; the output
// when it exits with 0 within the time limit, else nullopt.
std::optional<std::string> run_and_capture(const std::string& program,
                                           const std::vector<std::string>& arguments,
                                           std::chrono::milliseconds limit) {
    std::vector<std::string> args{program};
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    Pipe out;
    if (!out.open()) return std::nullopt;
    const int devnull = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    const pid_t pid = ::fork();
    if (pid < 0) {
        if (devnull >= 0) ::close(devnull);
        return std::nullopt;
    }
    if (pid == 0) {
        reset_child_signals();
        ::dup2(out.fd[1], 1);
        if (devnull >= 0) {
            ::dup2(devnull, 0);
            ::dup2(devnull, 2);
        }
        ::execve(program.c_str(), argv.data(), environ);
        ::_exit(127);
    }
    if (devnull >= 0) ::close(devnull);
    out.close_end(1);

    std::string text;
    bool timedOut = false;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    char buf[4096];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            timedOut = true;
            break;
        }
        pollfd p{out.fd[0], POLLIN, 0};
        const int r = ::poll(&p, 1, static_cast<int>(left.count()));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) {
            timedOut = r == 0;
            break;
        }
        const ssize_t n = ::read(out.fd[0], buf, sizeof buf);
        if (n > 0) {
            text.append(buf, static_cast<std::size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            break;
        }
    }
    if (timedOut) ::kill(pid, SIGKILL);
    int status = 0;
    wait_for(pid, &status);
    if (timedOut || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return text;
}

std::string first_line_trimmed(const std::string& text) {
    std::string line = text.substr(0, text.find('\n'));
    const auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!line.empty() && isBlank(line.back())) line.pop_back();
    std::size_t start = 0;
    while (start < line.size() && isBlank(line[start])) ++start;
    return line.substr(start);
}

bool looks_like_address(const std::string& target) {
    const auto colon = target.find(':');
    if (colon == std::string::npos || colon == 0) return false;
    for (std::size_t i = 0; i < colon; ++i) {
        const unsigned char c = static_cast<unsigned char>(target[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
    }
    return true;
}

}  // namespace

StartResult start_process(const std::string& program, const std::vector<std::string>& arguments,
                          const std::string& folder) {
    std::string workFolder;
    if (!folder.empty()) {
        const auto real = find_existing(folder);
        if (!real || !is_directory(*real)) return {false, 3};
        workFolder = *real;
    }
    if (program.empty()) return {false, 2};
    // A bare or relative name is taken from the folder it runs in.
    std::string wanted = program;
    if (wanted.front() != '/') {
        std::string base = workFolder.empty() ? current_folder() : workFolder;
        if (base.back() != '/') base += '/';
        wanted = base + wanted;
    }
    const auto real = find_existing(wanted);
    if (!real) return {false, 2};
    // The name may be a link: what counts is what it leads to, so a link
    // whose target has gone is a missing program, not a forbidden one.
    struct stat target;
    if (::stat(real->c_str(), &target) != 0) return {false, launcher_error({kExec, errno})};
    if (S_ISDIR(target.st_mode)) return {false, 5};

    std::vector<std::string> args;
    std::string executable;
    if (ends_with_ignore_case(*real, ".bat")) {
        executable = "/bin/sh";
        args = {"sh", *real};
    } else {
        if (::access(real->c_str(), X_OK) != 0) return {false, 5};
        executable = *real;
        args = {*real};
    }
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    Pipe report;
    if (!report.open()) return {false, 8};
    const int devnull = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    const pid_t middle = ::fork();
    if (middle < 0) {
        if (devnull >= 0) ::close(devnull);
        return {false, 8};
    }
    if (middle == 0) {
        // The middle child only forks the program and ends, so the program is
        // adopted by init and never becomes our zombie.
        const pid_t child = ::fork();
        if (child < 0) {
            write_failure(report.fd[1], kFork, errno);
            ::_exit(1);
        }
        if (child > 0) ::_exit(0);
        ::setsid();
        reset_child_signals();
        if (!workFolder.empty() && ::chdir(workFolder.c_str()) != 0) {
            write_failure(report.fd[1], kChdir, errno);
            ::_exit(127);
        }
        if (devnull >= 0) ::dup2(devnull, 0);
        close_inherited_descriptors();
        ::execve(executable.c_str(), argv.data(), environ);
        write_failure(report.fd[1], kExec, errno);
        ::_exit(127);
    }
    if (devnull >= 0) ::close(devnull);
    report.close_end(1);
    wait_for(middle);
    std::string answer;
    read_all(report.fd[0], answer);
    if (answer.size() < sizeof(ChildFailure)) return {true, 0};
    ChildFailure failure;
    std::memcpy(&failure, answer.data(), sizeof failure);
    if (failure.stage == kFork) return {false, 8};
    return {false, launcher_error(failure)};
}

std::string find_on_path(const std::string& name) {
    if (name.empty() || name.find('/') != std::string::npos) return {};
    const std::string path = get_env("PATH").value_or("/usr/local/bin:/usr/bin:/bin");
    std::size_t start = 0;
    while (start <= path.size()) {
        auto end = path.find(':', start);
        if (end == std::string::npos) end = path.size();
        std::string dir = path.substr(start, end - start);
        start = end + 1;
        if (dir.empty()) continue;
        const std::string candidate = dir + (dir.back() == '/' ? "" : "/") + name;
        struct stat st;
        if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
            ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return {};
}

ShellOpenResult shell_open(const std::string& target) {
    const std::string opener = find_on_path("xdg-open");
    if (opener.empty() || target.empty()) return ShellOpenResult::Failed;
    std::string what = target;
    const bool address = looks_like_address(target) && !find_existing(target);
    if (!address) {
        const auto real = find_existing(target);
        if (!real) return ShellOpenResult::OtherError;
        what = *real;
        // Without xdg-mime the association cannot be asked; the opener decides.
        const std::string mime = find_on_path("xdg-mime");
        if (!mime.empty()) {
            using std::chrono::seconds;
            const auto type = run_and_capture(mime, {"query", "filetype", what}, seconds(10));
            if (type) {
                const std::string mimeType = first_line_trimmed(*type);
                if (mimeType.empty()) return ShellOpenResult::NoAssociation;
                const auto app = run_and_capture(mime, {"query", "default", mimeType}, seconds(10));
                if (!app || first_line_trimmed(*app).empty()) return ShellOpenResult::NoAssociation;
            }
        }
    }
    return start_process(opener, {what}, "").started ? ShellOpenResult::Opened
                                                     : ShellOpenResult::Failed;
}

}  // namespace tav::platform
