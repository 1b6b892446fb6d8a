// The operating-system services the program needs. Every rule library goes
// through these functions; nothing else calls the operating system directly.
// One implementation per system, chosen in CMake: platform_linux.cpp with
// process_linux.cpp and windows_x11.cpp here, platform_stub.cpp where the
// system is not supported (every call then throws Unsupported).
#pragma once

#include <chrono>
#include <cstdint>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tav::platform {

// Thrown by every service of a build for a system the program does not
// support: "this platform is not supported: <function>".
class Unsupported : public std::runtime_error {
public:
    explicit Unsupported(const std::string& function)
        : std::runtime_error("this platform is not supported: " + function) {}
};

// Folder separator of this system; folders the program stores end with it.
inline constexpr char kSep = '/';

struct DirEntry {
    std::string name;  // name as it is on disk
    bool isDir = false;
    bool isLink = false;  // a symbolic link (isDir tells what it points to)
};

// Entries of one folder, without "." and "..". Empty when it cannot be read.
std::vector<DirEntry> list_folder(const std::string& folder);
// Whether the folder holds an entry that `wanted` accepts; the listing stops
// at the first one, so a check of a huge folder does not read all of it.
bool folder_has_entry(const std::string& folder,
                      const std::function<bool(const DirEntry&)>& wanted);

// One folder of a tree walk, held open: it is listed through its handle and
// its sub-folders are opened relative to it, so that a deep tree costs no
// repeated look-up of its path, and it knows its file system from the
// handle (one fstat a folder, like `find -xdev`).
class WalkFolder {
public:
    // The folder at exactly `path` (trailing separator); not open when it
    // cannot be listed.
    explicit WalkFolder(const std::string& path);
    // Sub-folder `name` of `parent`, whose full path is `path`; never opened
    // through a symbolic link.
    WalkFolder(const WalkFolder& parent, const std::string& name, const std::string& path);
    ~WalkFolder();
    WalkFolder(const WalkFolder&) = delete;
    WalkFolder& operator=(const WalkFolder&) = delete;

    bool is_open() const { return dir_ != nullptr; }
    // The next entry (not "." nor ".."), filled as list_folder fills it;
    // false at the end. `entry` is reused to spare allocations.
    bool next(DirEntry& entry);
    // True when both lie on the same mounted file system.
    bool same_file_system(const WalkFolder& other) const;
    // True for the kernel's views of itself (is_never_scanned_folder's rule).
    bool is_kernel_view() const;

private:
    void* dir_ = nullptr;  // the open listing (DIR*)
    std::uint64_t device_ = 0;
};

// Case-insensitive lookup of an existing file or folder. Every component of
// the path is matched ignoring letter case; the answer is the path with the
// real names on disk, or nullopt when nothing matches. A relative path is
// looked up against the current folder and stays relative.
std::optional<std::string> find_existing(const std::string& path);

// The same lookup with a cache of folder listings, for loops that test many
// names in the same folders. The cache does not notice later changes.
class LookupCache {
public:
    std::optional<std::string> find_existing(const std::string& path);
    // Real name of `name` inside `folder` (folder as given, already real).
    std::optional<std::string> find_in_folder(const std::string& folder, const std::string& name);
    void clear() { listings_.clear(); }

private:
    // upper-cased name -> real name, per folder
    std::map<std::string, std::map<std::string, std::string>> listings_;
};

bool file_exists(const std::string& path);    // case-insensitive, a file
bool folder_exists(const std::string& path);  // case-insensitive, a folder

// What is at exactly `path` (no letter-case lookup), a symbolic link at its
// end not followed: checking each step of a path in turn walks a tree
// without ever passing through a link.
enum class PathKind { Missing, File, Folder, Link, Other };
PathKind path_kind(const std::string& path);

// Short (8.3) path: the absolute real path when it exists, else empty.
std::string short_path(const std::string& path);

// Absolute form of a path against the current folder; lexically normalised.
std::string absolute_path(const std::string& path);

std::string current_folder();  // with a trailing separator
bool set_current_folder(const std::string& folder);

// Read-only attribute: the owner's write permission bit.
bool is_read_only(const std::string& path);
bool set_read_only(const std::string& path, bool readOnly);

// Size in bytes; nullopt when the file is missing or cannot be read.
std::optional<std::uint64_t> file_size(const std::string& path);
// Last-write time as local calendar time; nullopt when unreadable.
std::optional<std::tm> last_write_time(const std::string& path);

// Free and total bytes of the file system holding path.
struct DiskSpace {
    std::uint64_t freeBytes = 0;
    std::uint64_t totalBytes = 0;
};
std::optional<DiskSpace> disk_space(const std::string& path);

// The user's desktop folder (XDG), with a trailing separator; empty on failure.
std::string desktop_folder();

std::optional<std::string> get_env(const std::string& name);
bool set_env(const std::string& name, const std::string& value);

// Folder of the running executable, with a trailing separator.
std::string executable_folder();

// From now on every memory block of 128 KB or more gets pages of its own,
// given back to the system when it is freed. Called once at start. (The C
// library otherwise raises that bound to the largest block freed so far,
// and the large passing blocks of a column read or a sort then stay
// behind as holes in the heap.)
void give_back_large_blocks();

// One level only; false when it fails or the folder already exists.
bool create_folder(const std::string& path);
bool remove_file(const std::string& path);
bool rename_file(const std::string& from, const std::string& to);

// Writes `contents` to a temporary file beside `path`, flushes it, renames
// it over `path` and flushes the folder, so a crash or a power loss leaves
// either the old or the new file. False also when only that last flush
// failed: the new file is in place but may not survive a power loss.
bool replace_file_atomically(const std::string& path, const std::string& contents);

// How reading a whole file went.
enum class ReadResult {
    Complete,
    Partial,     // a read failed part way; the bytes before it are kept
    CannotOpen,  // missing, a folder or not permitted; nothing was read
};
// Reads the file at exactly `path` (no letter-case lookup) into `out`.
ReadResult read_file(const std::string& path, std::string& out);

// A lock that only one process at a time can hold for a given path.
// Released when the object is destroyed or the process ends.
class InstanceGuard {
public:
    InstanceGuard();
    ~InstanceGuard();
    InstanceGuard(const InstanceGuard&) = delete;
    InstanceGuard& operator=(const InstanceGuard&) = delete;
    // True when this process now holds the lock on `path`, an existing file
    // or folder (the program folder, for one copy per program folder).
    bool acquire(const std::string& path);
    bool held() const;

private:
    struct Lock;
    std::unique_ptr<Lock> lock_;
};

// True for the name of a temporary file that AtomicFileWriter and
// replace_file_atomically make beside the file they write (".NAME.XXXXXX"):
// one left behind is the remains of a save that never finished.
bool is_unfinished_save_name(std::string_view name);

// Streams a new file into a temporary file beside `path`; commit() flushes it,
// renames it over `path` and flushes the folder, so a crash, a power loss or a
// failed write never leaves a torn file (commit answers false when the folder
// flush fails, as replace_file_atomically does). An uncommitted writer removes
// its temporary file when destroyed. The new file gets the usual permissions,
// not those of a file it replaces. An
// existing file or folder of the path is found ignoring case.
class AtomicFileWriter {
public:
    AtomicFileWriter();
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;
    bool open(const std::string& path);              // false when the temporary file cannot be made
    bool write(const void* data, std::size_t size);  // false on a failed or short write
    bool commit();                                   // false on failure; no temporary file is left
    void discard();
    bool is_open() const;

private:
    struct File;
    std::unique_ptr<File> file_;
};

// True when both paths name the same existing file (same device and inode,
// whatever the letter case or links on the way).
bool same_file(const std::string& a, const std::string& b);

// Identity of the file system that holds an existing path; nullopt when missing.
std::optional<std::uint64_t> file_system_id(const std::string& path);

// True when `path` (real, as on disk) is a file that someone may execute:
// an execute permission bit is set. Links are followed.
bool is_executable_file(const std::string& path);

// Size and last-write time (local calendar time) of the file at exactly
// `path`, as a listing named it (no letter-case lookup), from one stat;
// nullopt when it is missing, a folder or cannot be read.
struct FileStatus {
    std::uint64_t size = 0;
    std::tm modified{};
};
std::optional<FileStatus> file_status(const std::string& path);
// The file at exactly `path` opened for reading only, its size and
// last-write time read from the open handle. `error` is 0 when it opened,
// else the failure's number as Windows gives it: 2 not found, 3 folder not
// found, 5 access denied (also a folder), 32 in use; another errno as it is.
struct OpenedFileStatus {
    FileStatus status;
    int error = 0;
};
OpenedFileStatus open_file_status(const std::string& path);

// --- Processes and the desktop shell ---

// How starting a program went. `error` is 0 when it started, otherwise the
// launcher's error number: 2 program not found, 3 folder not found, 5 not
// permitted, 8 out of memory or process slots, 11 not an executable, 0 for
// any other failure (with `started` false).
struct StartResult {
    bool started = false;
    int error = 0;
};

// Starts `program` with `arguments` (argv[1..]) in `folder`, detached in a
// session of its own, without waiting and never through a shell; the
// environment is this process's own. The program and the folder are looked
// up ignoring case; an empty folder means the current one. A program whose
// name ends in ".bat" (any case) is run by /bin/sh. No zombie is left.
StartResult start_process(const std::string& program, const std::vector<std::string>& arguments,
                          const std::string& folder);

// A program this process starts and keeps an eye on: the MAME tools wait
// for its end, a launch watches its first seconds. It runs in a session of
// its own, from an argument vector (".bat" through /bin/sh, as
// start_process), with standard input from /dev/null and standard output
// and error sent to files created anew (or discarded when not named).
struct ChildOptions {
    std::string folder;      // where it runs; "" = the current folder
    std::string outputFile;  // standard output; "" = discarded
    std::string errorFile;   // standard error; "" = discarded
};

class ChildProcess {
public:
    ChildProcess();
    // Leaves a program that still runs alone (release()); it is never killed
    // by accident.
    ~ChildProcess();
    ChildProcess(ChildProcess&&) noexcept;
    ChildProcess& operator=(ChildProcess&&) noexcept;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // `error` as in start_process; an output file that cannot be created
    // fails with 5.
    static ChildProcess start(const std::string& program, const std::vector<std::string>& arguments,
                              const ChildOptions& options);

    bool started() const;
    int error() const;
    // Waits at most `timeout` for the program to end: its exit status when
    // it has ended (128 + the signal's number when a signal ended it),
    // nullopt while it still runs or when it never started.
    std::optional<int> wait_for(std::chrono::milliseconds timeout);
    bool running();
    // Ends the program and its session (TERM, then KILL after a grace time)
    // and waits for it.
    void terminate();
    // Lets it run on unwatched; its end is collected without blocking anyone.
    void release();

private:
    int pid_ = -1;
    int error_ = 0;
    std::optional<int> status_;
};

// The full path of an executable `name` on PATH; empty when there is none.
std::string find_on_path(const std::string& name);

enum class ShellOpenResult {
    Opened,         // handed to the desktop's opener
    NoAssociation,  // no application is associated with the file's type
    OtherError,     // the opener refused it (the file is missing)
    Failed          // the opener is missing or could not be started
};
// The desktop's "open" action on a file, folder or address (xdg-open), after
// asking xdg-mime whether any application is associated with the type.
ShellOpenResult shell_open(const std::string& target);

// --- Top-level windows of the desktop (X11) ---

struct TopWindow {
    std::uint64_t handle = 0;
    std::string title;     // at most 254 characters
    bool visible = false;  // mapped, or minimised (as a minimised window still counts)
    bool enabled = true;   // X11 has no disabled windows: always true
    bool minimised = false;
    int left = 0, top = 0, width = 0, height = 0;
};

// The decoration a window manager draws around a window, in pixels.
struct FrameExtents {
    int left = 0, right = 0, top = 0, bottom = 0;
    friend bool operator==(const FrameExtents&, const FrameExtents&) = default;
};

// A picture taken from the screen: rows top first, each pixel 0xRRGGBB.
struct ScreenImage {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
    std::uint32_t at(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
};

// A connection to the desktop's window system, for callers that ask again
// and again (the launch's window supervision): opened when first needed,
// opened again after the server dropped it, closed with the object.
class DesktopWindows {
public:
    DesktopWindows();
    ~DesktopWindows();
    DesktopWindows(const DesktopWindows&) = delete;
    DesktopWindows& operator=(const DesktopWindows&) = delete;

    // The top-level windows with a non-empty title, topmost first; nullopt
    // when no display can be reached.
    std::optional<std::vector<TopWindow>> list_top_windows();
    // Minimises (iconifies) a window of the list: through the window manager
    // when one runs, else by unmapping it and marking it iconic.
    bool minimise_window(std::uint64_t handle);
    // Maps and raises a window of the list, the reverse of minimise_window.
    bool restore_window(std::uint64_t handle);
    // Brings a shown window to the front; false when it is gone or minimised.
    bool raise_window(std::uint64_t handle);
    // The window manager's decoration around the window (_NET_FRAME_EXTENTS);
    // all 0 without a window manager, which draws none.
    FrameExtents frame_extents(std::uint64_t handle);
    // The pixels of a rectangle of the screen as they are shown now; nullopt
    // when no display can be reached or the rectangle lies off the screen.
    // A rectangle partly off the screen gives only the part on it.
    std::optional<ScreenImage> capture_screen_area(int left, int top, int width, int height);

private:
    struct Connection;
    std::unique_ptr<Connection> connection_;
};

// The same, each over a connection of its own for that one call.
std::optional<std::vector<TopWindow>> list_top_windows();
bool minimise_window(std::uint64_t handle);
bool restore_window(std::uint64_t handle);

// --- File versions ---

// Identity and version of the file at exactly `path` (no letter-case lookup),
// from one stat: equal stamps mean the file was neither changed nor replaced
// in between. nullopt when it is missing, a folder or cannot be read.
struct FileStamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t modifiedNs = 0;  // last write, nanoseconds since 1970
    std::int64_t changedNs = 0;   // last status change (also moves when a write resets the date)
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};
std::optional<FileStamp> file_stamp(const std::string& path);

// Sizes and dates of the files of one folder, read through the folder's
// open handle so that no path is walked per file (loops over thousands of
// files a listing has just named).
class FolderFiles {
public:
    // `folder` as on disk; a folder that cannot be opened answers nothing.
    explicit FolderFiles(const std::string& folder);
    ~FolderFiles();
    FolderFiles(const FolderFiles&) = delete;
    FolderFiles& operator=(const FolderFiles&) = delete;
    // The file `name` (exactly as listed) of the folder; nullopt when it is
    // missing, a folder or cannot be read.
    std::optional<FileStatus> status(const std::string& name) const;
    // `status` of names 0 .. count - 1 (`nameAt` gives each; it is called
    // from several threads at once). A long list is shared out over the
    // processor's cores: each answer waits on the file system alone.
    std::vector<std::optional<FileStatus>> statuses(
        std::size_t count, const std::function<const std::string&(std::size_t)>& nameAt) const;

private:
    struct Folder;
    std::unique_ptr<Folder> folder_;
};

// --- The emulator scan's drive walk ---

// The root folder of the drive that holds `path`, with a trailing separator:
// where a scan of the whole drive starts ("/" here, one tree for all disks).
std::string drive_root(const std::string& path);

// The folders the scan offers to start from, each ending in the separator
// and none repeated: the root of the file tree first, then the file systems
// mounted under /media and /mnt (removable disks, other partitions, also one
// level down as in /media/<user>/<disk>/), then the user's home folder.
std::vector<std::string> drive_roots();

// True for a folder the drive walk never lists nor enters, whatever the
// user's choices: the kernel's views of itself (/proc, /sys and anything
// below or mounted like them), huge or endless and holding no games.
// `folder` is absolute, as on disk, with or without a trailing separator.
bool is_never_scanned_folder(const std::string& folder);

// The system folders that hold no games and can be huge, offered as the
// scan's default non-game folders (as on disk, with a trailing separator,
// whether they exist or not).
const std::vector<std::string>& non_game_folders();

// --- Requests from the system to end the program ---

// While an object lives, the system's request that the program end (a
// logout, a cabinet powering down, Ctrl+C: SIGTERM, SIGHUP and SIGINT here)
// no longer ends the process at once: it is noted, for the program to close
// the normal way when it next looks (a timer polling requested()). The
// previous handling comes back when the object goes. One object at a time.
class TerminationRequest {
public:
    TerminationRequest();
    ~TerminationRequest();
    TerminationRequest(const TerminationRequest&) = delete;
    TerminationRequest& operator=(const TerminationRequest&) = delete;
    bool requested() const;

private:
    struct Handlers;
    std::unique_ptr<Handlers> handlers_;
};

}  // namespace tav::platform
