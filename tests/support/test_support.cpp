/*
 * Implements the shared test helpers: recording fakes for dialogs and progress, a self-removing
 * temporary folder, a polling wait and a child-process runner. The recording fakes only append to
 * public vectors and counters, so a test inspects what the code under test asked for after the
 * call returns. run_program gives the child a scratch TempFolder for its output files and reads
 * them back after waitpid, so that folder has to outlive the child. ProgramTest builds a Context
 * over its own TempFolder, moves the working folder into it, and moves it back on destruction.
 */
#include "support/test_support.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/platform.h"

namespace fs = std::filesystem;

namespace tav::test {

Answer RecordingDialogs::message(const std::string& text, Icon icon, Buttons buttons,
                                 Answer defaultAnswer) {
    // Recorded before answering, so messages that fall back to their default still appear in
    // shown.
    shown.push_back({text, icon, buttons});
    // Answers are consumed front first, so queued answers pair with messages in the order they are
    // shown; once the queue is empty every further message gets its own default.
    if (answers.empty()) return defaultAnswer;
    Answer a = answers.front();
    answers.erase(answers.begin());
    return a;
}

std::optional<std::string> RecordingDialogs::pick_folder(const std::string&, const std::string&) {
    // An empty queue answers no folder; a queued nullopt gives the same answer but still uses up
    // an entry.
    if (folders.empty()) return std::nullopt;
    auto f = folders.front();
    folders.erase(folders.begin());
    return f;
}

// The stoppable flag is ignored; each start resets position and keeps its message, so a test can
// see every phase in order.
void RecordingProgress::start(int max, const std::string& message, bool) {
    maximum = max;
    position = 0;
    open = true;
    messages.push_back(message);
}

void RecordingProgress::pump() {
    // Counted before onPump runs, so a hook reading pumps sees a count that includes this pump.
    ++pumps;
    if (onPump) onPump();
}

void RecordingProgress::show_stoppable_message(const std::string& message) {
    open = true;
    messages.push_back(message);
}

TempFolder::TempFolder() {
    // mkdtemp fills in the trailing XXXXXX in place, which is why the template is a writable
    // string passed through data().
    std::string tmpl = (fs::temp_directory_path() / "tavrin-test-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    // The trailing '/' lets callers append relative names directly.
    path_ = tmpl + "/";
}

TempFolder::~TempFolder() {
    std::error_code ec;
    // Owner permissions are added to every entry first so folders a test left read-only can still
    // be emptied; symlinks are skipped so nothing outside the folder is touched. Every error goes
    // to ec, so the destructor never throws.
    for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != fs::end(it);
         it.increment(ec)) {
        if (!it->is_symlink(ec))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    }
    fs::remove_all(path_, ec);
}

std::string TempFolder::write(const std::string& rel, const std::string& contents) const {
    const fs::path p = fs::path(path_) / rel;
    fs::create_directories(p.parent_path());
    // An existing file is truncated; the returned path is absolute, e.g. rel "a/b.txt" gives
    // path() + "a/b.txt" after folder a is created.
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << contents;
    return p.string();
}

std::string TempFolder::read(const std::string& rel) const {
    std::ifstream in(fs::path(path_) / rel, std::ios::binary);
    std::ostringstream ss;
    // A missing file leaves the stream unopened and yields an empty string rather than an error.
    ss << in.rdbuf();
    return ss.str();
}

bool TempFolder::exists(const std::string& rel) const {
    return fs::exists(fs::path(path_) / rel);
}

std::string TempFolder::mkdir(const std::string& rel) const {
    fs::create_directories(fs::path(path_) / rel);
    // rel is appended as given, so a trailing '/' in it carries into the result.
    return path_ + rel;
}

std::string write_program(const TempFolder& folder, const std::string& rel) {
    const std::string path = folder.write(rel, "#!/bin/sh\n");
    ::chmod(path.c_str(), 0755);
    return path;
}

namespace {
std::function<void()>& wait_step() {
    // One process-wide step shared by set_wait_step and wait_for; a step set by one test stays
    // until replaced.
    static std::function<void()> step;
    return step;
}
}  // namespace

void set_wait_step(std::function<void()> step) {
    wait_step() = std::move(step);
}

bool wait_for(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // done is asked before each deadline check, so a condition already true succeeds even with a
    // zero timeout.
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        if (wait_step())
            wait_step()();
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

CliRun run_program(const std::string& program, const std::vector<std::string>& args,
                   const std::vector<std::string>& environment) {
    CliRun r;
    // scratch lives until return, so both output files are read before it is removed.
    TempFolder scratch;
    const std::string outFile = scratch.path() + "out";
    const std::string errFile = scratch.path() + "err";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // A child that reads input gets end of file instead of waiting on the test's terminal.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    std::vector<char*> argv;
    // posix_spawn takes char* const[], hence the const_cast; the strings outlive the call.
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> entries;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        // The name keeps its '=' so an override for FOO= does not match FOOBAR=. An entry without
        // '=' gives npos + 1, which wraps to 0, an empty name that every override matches, so such
        // an entry is dropped whenever environment is not empty.
        const std::string name = entry.substr(0, entry.find('=') + 1);
        const bool replaced =
            std::any_of(environment.begin(), environment.end(),
                        [&](const std::string& n) { return n.rfind(name, 0) == 0; });
        if (!replaced) entries.push_back(entry);
    }
    entries.insert(entries.end(), environment.begin(), environment.end());
    std::vector<char*> envp;
    // These pointers point into entries, which must not change from here until the spawn.
    for (auto& e : entries) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawn does not search PATH, so program must be a path to the file.
    const int rc =
        ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return r;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A child ended by a signal gives -1.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = scratch.read("out");
    r.err = scratch.read("err");
    return r;
}

CliRun run_cli(const std::string& cli, const std::string& programFolder,
               const std::vector<std::string>& args, const std::string& desktop) {
    std::vector<std::string> all = {"--program-folder", programFolder};
    all.insert(all.end(), args.begin(), args.end());
    if (!desktop.empty()) return run_program(cli, all, {"XDG_DESKTOP_DIR=" + desktop});
    const TempFolder ownDesktop;
    // ownDesktop stays alive until run_program returns, so the CLI sees an existing, empty desktop
    // folder.
    return run_program(cli, all, {"XDG_DESKTOP_DIR=" + ownDesktop.path()});
}

// The old working folder is captured in the initialiser, before the constructor body changes it.
ProgramTest::ProgramTest() : oldCwd_(platform::current_folder()) {
    ctx = std::make_unique<Context>(folder.path(), dialogs, progress);
    platform::set_current_folder(folder.path());
}

ProgramTest::~ProgramTest() {
    // The destructor body runs before members are destroyed, so the working folder has left folder
    // before folder is removed.
    platform::set_current_folder(oldCwd_);
}

}  // namespace tav::test
