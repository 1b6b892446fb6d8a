// Starting programs and the desktop's "open" action on Linux: fork and exec
// with no shell in between, detached through a double fork so nothing waits
// for the program and no zombie stays behind.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>
#include <utility>

#include "platform/platform.h"

// Each execve below is handed this process's current environment explicitly, so the started
// program receives it.
extern char** environ;

namespace tav::platform {
namespace {

// What a child reports back through the close-on-exec pipe when it fails.
enum Stage : int { kFork = 1, kChdir = 2, kExec = 3 };
// Written raw through the pipe by a child and read back with memcpy by its parent; both sides run
// the same program image, so the layout agrees. A stage of 0 never comes from a child.
struct ChildFailure {
    int stage = 0;
    int error = 0;
};

// Only the characters of s are lowered, so tail must already be lowercase: "GAME.BAT" ends with
// ".bat", but a tail of ".BAT" would match no letters.
bool ends_with_ignore_case(const std::string& s, const std::string& tail) {
    if (s.size() < tail.size()) return false;
    for (std::size_t i = 0; i < tail.size(); ++i) {
        const char a = s[s.size() - tail.size() + i];
        if (std::tolower(static_cast<unsigned char>(a)) != tail[i]) return false;
    }
    return true;
}

// stat follows links, so a link to a folder counts as a folder; any stat failure gives false.
bool is_directory(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The launcher's number for a failed fork, chdir or exec.
int launcher_error(const ChildFailure& f) {
    // A failed chdir is 3 whatever its errno. Otherwise the errno picks the number, e.g. ENOENT
    // gives 2 and ETXTBSY gives 5; an errno not listed gives 0, which start_process returns as is
    // and read_start_error turns into -1 so it is not taken for success.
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

// One write of the whole struct; the pipe is close-on-exec, so after a successful execve nothing
// is ever written and the parent reads end of file instead.
void write_failure(int fd, Stage stage, int error) {
    const ChildFailure f{stage, error};
    // Nothing more can be done in the child when this write fails.
    [[maybe_unused]] const ssize_t n = ::write(fd, &f, sizeof f);
}

// Only async-signal-safe calls from here on: the parent may have threads.
void reset_child_signals() {
    // A blocked mask and ignored dispositions survive execve, so without this the program would
    // start with whatever this process had blocked or ignored; caught handlers are reset by exec
    // anyway.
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
    // close_range marks the whole range in one call where the kernel supports it; on failure the
    // loop below does the same one descriptor at a time.
    if (::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC) == 0) return;
#endif
    // The loop's bound is the descriptor limit, or 1024 when sysconf cannot tell. Marking instead
    // of closing keeps the report pipe's write end open until the exec itself, so write_failure
    // still works when execve fails.
    const long max = ::sysconf(_SC_OPEN_MAX);
    for (int fd = 3; fd < (max > 0 ? max : 1024); ++fd) {
        const int flags = ::fcntl(fd, F_GETFD);
        if (flags >= 0) ::fcntl(fd, F_SETFD, flags | FD_CLOEXEC);
    }
}

// Owns both ends of a pipe; -1 marks a closed end, so close_end and the destructor can run in any
// order without closing a descriptor twice.
struct Pipe {
    int fd[2] = {-1, -1};
    ~Pipe() { close_both(); }
    // O_CLOEXEC on both ends keeps them out of any program a child execs; only an explicit dup2 in
    // the child makes one inherited.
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
    // EINTR retries the read; any other error stops with what was appended so far left in out.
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

// Blocks until the child ends, retrying when a signal interrupts waitpid; on any other failure st
// stays 0.
void wait_until_ended(pid_t pid, int* status = nullptr) {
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
    // argv is built before fork because the child may only use async-signal-safe calls; its
    // pointers point into args, which lives until the function returns.
    std::vector<std::string> args{program};
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    Pipe out;
    if (!out.open()) return std::nullopt;
    // Opened before fork; if it fails the child keeps this process's stdin and stderr instead.
    const int devnull = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    const pid_t pid = ::fork();
    if (pid < 0) {
        if (devnull >= 0) ::close(devnull);
        return std::nullopt;
    }
    // Child: stdout goes to the pipe's write end (dup2 clears close-on-exec on fd 1), stdin and
    // stderr to /dev/null; 127 is the exit code when execve fails, which the parent treats as no
    // output.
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
    // The parent must drop its own write end, or the pipe never reaches end of file after the
    // child exits and the loop runs until the deadline.
    out.close_end(1);

    std::string text;
    bool timedOut = false;
    // One deadline for the whole run: each poll waits only for what is left, so with a 10 s limit
    // and output trickling in, reading still stops at 10 s.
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
        // r == 0 means poll ran out of time; a poll error ends the loop without counting as a
        // timeout, leaving the exit status to decide.
        if (r <= 0) {
            timedOut = r == 0;
            break;
        }
        // n == 0 is end of file, the child having closed stdout; a read error other than EINTR
        // also ends the loop.
        const ssize_t n = ::read(out.fd[0], buf, sizeof buf);
        if (n > 0) {
            text.append(buf, static_cast<std::size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            break;
        }
    }
    // The killed child is still collected below so no zombie remains.
    if (timedOut) ::kill(pid, SIGKILL);
    int status = 0;
    wait_until_ended(pid, &status);
    // Output counts only after a clean exit with 0; a timeout, a signal or a non-zero exit
    // discards it.
    if (timedOut || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return text;
}

// Keeps only the text before the first newline, trimmed of spaces, tabs and carriage returns at
// both ends: " text/plain" followed by CR LF and more text gives "text/plain".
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

// The program to exec for `program` run in `folder`, looked up as the
// launcher does; `error` is the launcher's number when it cannot run.
struct Resolved {
    // error is 0 on success; workFolder stays empty when no folder was given, and the child then
    // keeps the current folder; args starts with argv[0].
    int error = 0;
    std::string workFolder;
    std::string executable;
    std::vector<std::string> args;
};

// A Resolved carrying only the error number, with empty strings and no arguments.
Resolved failed(int error) {
    Resolved r;
    r.error = error;
    return r;
}

Resolved resolve_program(const std::string& program, const std::vector<std::string>& arguments,
                         const std::string& folder) {
    Resolved r;
    // A given folder must be found by find_existing and be a directory, else 3; the found path is
    // what the child later chdirs into.
    if (!folder.empty()) {
        const auto real = find_existing(folder);
        if (!real || !is_directory(*real)) return failed(3);
        r.workFolder = *real;
    }
    // An empty program is 2, checked before its first character is read below.
    if (program.empty()) return failed(2);
    // A bare or relative name is taken from the folder it runs in.
    std::string wanted = program;
    // A relative name is joined to the work folder, or the current one: "bin/run" with folder "/g"
    // becomes "/g/bin/run".
    if (wanted.front() != '/') {
        std::string base = r.workFolder.empty() ? current_folder() : r.workFolder;
        if (base.back() != '/') base += '/';
        wanted = base + wanted;
    }
    const auto real = find_existing(wanted);
    if (!real) return failed(2);
    // The name may be a link: what counts is what it leads to, so a link
    // whose target has gone is a missing program, not a forbidden one.
    struct stat target;
    // A failed stat goes through launcher_error as an exec failure, so ENOENT from a dangling link
    // gives 2.
    if (::stat(real->c_str(), &target) != 0) return failed(launcher_error({kExec, errno}));
    if (S_ISDIR(target.st_mode)) return failed(5);

    // A .bat name in any case runs through /bin/sh with the file as its script argument, so it
    // needs no execute permission: "/g/RUN.BAT" gives argv "sh", "/g/RUN.BAT", then the caller's
    // arguments.
    if (ends_with_ignore_case(*real, ".bat")) {
        r.executable = "/bin/sh";
        r.args = {"sh", *real};
    } else {
        // Other files must be executable by this process, checked before fork so the error is
        // known without starting anything.
        if (::access(real->c_str(), X_OK) != 0) return failed(5);
        r.executable = *real;
        r.args = {*real};
    }
    // The caller's arguments always follow argv[0], or sh and the script.
    r.args.insert(r.args.end(), arguments.begin(), arguments.end());
    return r;
}

// The pointers point into args, so args must outlive the returned vector and not be resized
// meanwhile.
std::vector<char*> argv_of(std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    return argv;
}

// The exec failure a child wrote to the report pipe, or 0 once the pipe
// closed empty (the exec happened).
int read_start_error(int fd) {
    // Blocks until every write end is closed, which happens when the child's exec succeeds or the
    // child exits.
    std::string answer;
    read_all(fd, answer);
    // Fewer bytes than a whole report, none included, count as a successful exec.
    if (answer.size() < sizeof(ChildFailure)) return 0;
    ChildFailure failure;
    std::memcpy(&failure, answer.data(), sizeof failure);
    // kFork gives 8, a mapped errno its number, an unmapped errno -1, so that 0 stays reserved for
    // success.
    if (failure.stage == kFork) return 8;
    const int e = launcher_error(failure);
    return e == 0 ? -1 : e;
}

// Exit code as is; death by signal is 128 plus the signal, so SIGKILL (9) gives 137; any other
// status gives 255.
int status_code(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return 255;
}

}  // namespace

// Starts the program detached and returns once it has exec'd or failed to; started is true only
// when no failure report arrived, and the error number comes from resolve_program or the report
// pipe.
StartResult start_process(const std::string& program, const std::vector<std::string>& arguments,
                          const std::string& folder) {
    Resolved r = resolve_program(program, arguments, folder);
    if (r.error != 0) return {false, r.error};
    const std::string& workFolder = r.workFolder;
    const std::string& executable = r.executable;
    std::vector<char*> argv = argv_of(r.args);

    // Opened before the first fork so both the middle child and the program inherit its write end.
    Pipe report;
    if (!report.open()) return {false, 8};
    // Only stdin is redirected to /dev/null; stdout and stderr stay this process's.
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
        // A failed inner fork is reported with stage kFork, which the parent turns into 8.
        if (child < 0) {
            write_failure(report.fd[1], kFork, errno);
            ::_exit(1);
        }
        // The middle child exits at once, closing its copy of the write end, so the pipe stays
        // open only through the program; setsid then gives the program its own session, apart from
        // this process's terminal and process group.
        if (child > 0) ::_exit(0);
        ::setsid();
        reset_child_signals();
        // A failed chdir is reported and ends the grandchild with 127 before anything is exec'd.
        if (!workFolder.empty() && ::chdir(workFolder.c_str()) != 0) {
            write_failure(report.fd[1], kChdir, errno);
            ::_exit(127);
        }
        if (devnull >= 0) ::dup2(devnull, 0);
        // Runs after the dup2 so fd 0 stays open; the report pipe's write end closes only at a
        // successful exec.
        close_inherited_descriptors();
        ::execve(executable.c_str(), argv.data(), environ);
        // Reached only when execve fails; its errno picks the number the parent reports.
        write_failure(report.fd[1], kExec, errno);
        ::_exit(127);
    }
    if (devnull >= 0) ::close(devnull);
    // Dropping the parent's write end comes first, or read_all below would never see end of file.
    report.close_end(1);
    // Collecting the middle child, which exits right after its fork, is quick and leaves no
    // zombie; the program itself is never waited for.
    wait_until_ended(middle);
    std::string answer;
    // Waits until the program has exec'd or failed, because the program holds the last write end.
    read_all(report.fd[0], answer);
    // An empty report means the exec happened; the result says only that the program started, not
    // how it ends.
    if (answer.size() < sizeof(ChildFailure)) return {true, 0};
    ChildFailure failure;
    std::memcpy(&failure, answer.data(), sizeof failure);
    // Unlike ChildProcess::start, an errno that launcher_error does not map comes back here as a
    // failure with error 0.
    if (failure.stage == kFork) return {false, 8};
    return {false, launcher_error(failure)};
}

std::string find_on_path(const std::string& name) {
    // Names containing a slash, and the empty name, are not searched: the result is empty.
    if (name.empty() || name.find('/') != std::string::npos) return {};
    // When PATH is unset, a fixed list of three folders is searched.
    const std::string path = get_env("PATH").value_or("/usr/local/bin:/usr/bin:/bin");
    std::size_t start = 0;
    // The <= also visits the part after a trailing colon; empty parts, as in "a::b", are skipped
    // rather than meaning the current folder.
    while (start <= path.size()) {
        auto end = path.find(':', start);
        if (end == std::string::npos) end = path.size();
        std::string dir = path.substr(start, end - start);
        start = end + 1;
        if (dir.empty()) continue;
        // The first regular file with execute permission wins, in PATH order.
        const std::string candidate = dir + (dir.back() == '/' ? "" : "/") + name;
        struct stat st;
        if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
            ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return {};
}

// Failed when xdg-open is not on PATH, the target is empty or xdg-open cannot be started;
// OtherError when a non-address path is not found; NoAssociation when xdg-mime reports no type or
// no default application.
ShellOpenResult shell_open(const std::string& target) {
    const std::string opener = find_on_path("xdg-open");
    if (opener.empty() || target.empty()) return ShellOpenResult::Failed;
    std::string what = target;
    // An existing path is never taken for an address, so a file whose name has letters before a
    // colon stays a file.
    const bool address = looks_like_address(target) && !find_existing(target);
    if (!address) {
        const auto real = find_existing(target);
        if (!real) return ShellOpenResult::OtherError;
        what = *real;
        // Without xdg-mime the association cannot be asked; the opener decides.
        const std::string mime = find_on_path("xdg-mime");
        if (!mime.empty()) {
            using std::chrono::seconds;
            // When xdg-mime fails or exceeds 10 s, the check is skipped and xdg-open runs anyway.
            const auto type = run_and_capture(mime, {"query", "filetype", what}, seconds(10));
            if (type) {
                const std::string mimeType = first_line_trimmed(*type);
                if (mimeType.empty()) return ShellOpenResult::NoAssociation;
                const auto app = run_and_capture(mime, {"query", "default", mimeType}, seconds(10));
                if (!app || first_line_trimmed(*app).empty()) return ShellOpenResult::NoAssociation;
            }
        }
    }
    // Opened means only that xdg-open was started detached; whether it managed to open the target
    // is not known here.
    return start_process(opener, {what}, "").started ? ShellOpenResult::Opened
                                                     : ShellOpenResult::Failed;
}

// --- ChildProcess ---

ChildProcess::ChildProcess() = default;

// A still-running child is not ended: release hands it to a waiting thread.
ChildProcess::~ChildProcess() {
    release();
}

// The source gets pid_ -1, so its destructor's release does nothing and only one object collects
// the child.
ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : pid_(std::exchange(other.pid_, -1)), error_(other.error_), status_(other.status_) {}

// The process this object held is released first, as in the destructor, before taking over the
// other's.
ChildProcess& ChildProcess::operator=(ChildProcess&& other) noexcept {
    if (this != &other) {
        release();
        pid_ = std::exchange(other.pid_, -1);
        error_ = other.error_;
        status_ = other.status_;
    }
    return *this;
}

ChildProcess ChildProcess::start(const std::string& program,
                                 const std::vector<std::string>& arguments,
                                 const ChildOptions& options) {
    // Unlike start_process, the child is forked directly with no middle process, so this object
    // can wait for it, and setsid makes it lead its own process group so terminate can reach the
    // whole group.
    ChildProcess p;
    Resolved r = resolve_program(program, arguments, options.folder);
    if (r.error != 0) {
        p.error_ = r.error;
        return p;
    }
    // Output files are opened here, so a folder that cannot take them is a
    // start failure the caller sees, not a silent loss of the output.
    const auto open_target = [](const std::string& path) {
        // An empty path sends the output to /dev/null; a named one is created or truncated with
        // mode 0644.
        const int flags = O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC;
        return path.empty() ? ::open("/dev/null", O_WRONLY | O_CLOEXEC)
                            : ::open(path.c_str(), flags, 0644);
    };
    const int in = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    const int out = open_target(options.outputFile);
    const int err = open_target(options.errorFile);
    const auto close_all = [&] {
        for (int fd : {in, out, err})
            if (fd >= 0) ::close(fd);
    };
    // Any descriptor that could not be opened gives error 5, and the others are closed.
    if (in < 0 || out < 0 || err < 0) {
        close_all();
        p.error_ = 5;
        return p;
    }
    // argv is built before fork and points into r.args, which lives until start returns.
    std::vector<char*> argv = argv_of(r.args);
    Pipe report;
    if (!report.open()) {
        close_all();
        p.error_ = 8;
        return p;
    }
    const pid_t pid = ::fork();
    if (pid < 0) {
        close_all();
        p.error_ = 8;
        return p;
    }
    // Child: the three opened descriptors become stdin, stdout and stderr; their close-on-exec
    // originals vanish at exec.
    if (pid == 0) {
        ::setsid();
        reset_child_signals();
        if (!r.workFolder.empty() && ::chdir(r.workFolder.c_str()) != 0) {
            write_failure(report.fd[1], kChdir, errno);
            ::_exit(127);
        }
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(err, 2);
        close_inherited_descriptors();
        ::execve(r.executable.c_str(), argv.data(), environ);
        write_failure(report.fd[1], kExec, errno);
        ::_exit(127);
    }
    // The child has its own copies, so the parent closes all three, and its write end so the
    // report can reach end of file.
    close_all();
    report.close_end(1);
    // Blocks until the child execs or exits.
    const int failure = read_start_error(report.fd[0]);
    if (failure != 0) {
        wait_until_ended(pid);
        // A failure report means the child has exited with 127, so it is collected here; an
        // unmapped errno comes back as -1 and is stored as error 0, with pid_ left unset.
        p.error_ = failure < 0 ? 0 : failure;
        return p;
    }
    // Only a child that exec'd is tracked; started, running, terminate and release all follow
    // pid_.
    p.pid_ = pid;
    return p;
}

// True while pid_ names a tracked child or once a status was collected, so a child handed to
// release no longer counts as started.
bool ChildProcess::started() const {
    return pid_ > 0 || status_.has_value();
}

int ChildProcess::error() const {
    return error_;
}

std::optional<int> ChildProcess::wait_for(std::chrono::milliseconds timeout) {
    // A collected status is returned again without any system call; with no child, whatever
    // status_ holds is returned.
    if (status_ || pid_ <= 0) return status_;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        int st = 0;
        // WNOHANG checks without blocking; r == 0 means still running.
        const pid_t r = ::waitpid(pid_, &st, WNOHANG);
        if (r == pid_) {
            status_ = status_code(st);
            pid_ = -1;
            return status_;
        }
        if (r < 0 && errno != EINTR) {
            // Collected elsewhere: nothing more can be learnt of it.
            status_ = 255;
            pid_ = -1;
            return status_;
        }
        const auto now = std::chrono::steady_clock::now();
        // Polls every 20 ms at most: with a 50 ms timeout waitpid runs at about 0, 20, 40 and 50
        // ms; a 0 timeout checks once.
        if (now >= deadline) return std::nullopt;
        const auto step = std::min<std::chrono::steady_clock::duration>(
            deadline - now, std::chrono::milliseconds(20));
        ::usleep(static_cast<useconds_t>(
            std::chrono::duration_cast<std::chrono::microseconds>(step).count()));
    }
}

// A zero-timeout wait_for, which also stores the status when the child has ended.
bool ChildProcess::running() {
    return pid_ > 0 && !wait_for(std::chrono::milliseconds(0));
}

// SIGTERM first, up to 2 s of waiting, then SIGKILL and a blocking wait; when there was a child,
// its status is stored before returning.
void ChildProcess::terminate() {
    if (pid_ <= 0) return;
    // The whole session: a shell script's children go with it.
    ::kill(-pid_, SIGTERM);
    ::kill(pid_, SIGTERM);
    if (wait_for(std::chrono::seconds(2))) return;
    ::kill(-pid_, SIGKILL);
    ::kill(pid_, SIGKILL);
    int st = 0;
    while (::waitpid(pid_, &st, 0) < 0 && errno == EINTR) {
    }
    status_ = status_code(st);
    pid_ = -1;
}

// Never ends the child: a finished one is collected now, a running one is waited for by a detached
// thread, and this object stops tracking it.
void ChildProcess::release() {
    if (pid_ <= 0) return;
    if (wait_for(std::chrono::milliseconds(0))) return;
    // pid_ becomes -1 before the thread starts, so no later call on this object waits for the same
    // process.
    const pid_t pid = std::exchange(pid_, -1);
    // A thread that only waits collects its end, so it leaves no zombie.
    std::thread([pid] {
        int st = 0;
        while (::waitpid(pid, &st, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

}  // namespace tav::platform
