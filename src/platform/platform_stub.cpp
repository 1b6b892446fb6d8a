// The platform services of a system the program does not support yet: the
// whole program builds and links, and the first service it asks for throws
// Unsupported, naming the service. Chosen in CMake by TAVRIN_PLATFORM_STUB
// (and for Windows until its own implementation exists).
#include "platform/platform.h"

namespace tav::platform {

namespace {

// [[noreturn]] lets every stub below end without a return value: the Unsupported exception, built
// from the name passed in, always leaves the function before its closing brace.
[[noreturn]] void unsupported(const char* function) {
    throw Unsupported(function);
}

}  // namespace

// Throws instead of returning an empty list, so an unsupported system is never mistaken for an
// empty folder.
std::vector<DirEntry> list_folder(const std::string&) {
    unsupported("list_folder");
}

// Both constructors throw, so no WalkFolder is built on this system; next, same_file_system and
// is_kernel_view throw too if ever reached.
WalkFolder::WalkFolder(const std::string&) {
    unsupported("WalkFolder");
}
WalkFolder::WalkFolder(const WalkFolder&, const std::string&, const std::string&) {
    unsupported("WalkFolder");
}
// Defaulted: when a constructor throws, this destructor does not run for that object, and there is
// nothing held to release anyway.
WalkFolder::~WalkFolder() = default;
bool WalkFolder::next(DirEntry&) {
    unsupported("WalkFolder::next");
}
bool WalkFolder::same_file_system(const WalkFolder&) const {
    unsupported("WalkFolder::same_file_system");
}
bool WalkFolder::is_kernel_view() const {
    unsupported("WalkFolder::is_kernel_view");
}

bool folder_has_entry(const std::string&, const std::function<bool(const DirEntry&)>&) {
    unsupported("folder_has_entry");
}

// The free find_existing and both LookupCache queries throw; the LookupCache ones carry the class
// name in their message, so it tells which of them was called.
std::optional<std::string> find_existing(const std::string&) {
    unsupported("find_existing");
}

std::optional<std::string> LookupCache::find_existing(const std::string&) {
    unsupported("LookupCache::find_existing");
}

std::optional<std::string> LookupCache::find_in_folder(const std::string&, const std::string&) {
    unsupported("LookupCache::find_in_folder");
}

// Even a plain existence check throws rather than answering false, so no caller goes on with a
// guess about the file system.
bool file_exists(const std::string&) {
    unsupported("file_exists");
}
bool folder_exists(const std::string&) {
    unsupported("folder_exists");
}
PathKind path_kind(const std::string&) {
    unsupported("path_kind");
}
std::string short_path(const std::string&) {
    unsupported("short_path");
}
std::string absolute_path(const std::string&) {
    unsupported("absolute_path");
}
std::string current_folder() {
    unsupported("current_folder");
}
bool set_current_folder(const std::string&) {
    unsupported("set_current_folder");
}
bool is_read_only(const std::string&) {
    unsupported("is_read_only");
}
bool set_read_only(const std::string&, bool) {
    unsupported("set_read_only");
}
std::optional<std::uint64_t> file_size(const std::string&) {
    unsupported("file_size");
}
std::optional<std::tm> last_write_time(const std::string&) {
    unsupported("last_write_time");
}
std::optional<DiskSpace> disk_space(const std::string&) {
    unsupported("disk_space");
}
std::string desktop_folder() {
    unsupported("desktop_folder");
}
std::optional<std::string> get_env(const std::string&) {
    unsupported("get_env");
}
bool set_env(const std::string&, const std::string&) {
    unsupported("set_env");
}
std::string executable_folder() {
    unsupported("executable_folder");
}
// Does nothing and does not throw, unlike its neighbours, so calling it never stops the program on
// this system.
void give_back_large_blocks() {}
bool create_folder(const std::string&) {
    unsupported("create_folder");
}
bool remove_file(const std::string&) {
    unsupported("remove_file");
}
bool rename_file(const std::string&, const std::string&) {
    unsupported("rename_file");
}

// Throws like the writer's open below, so nothing is written before the exception.
bool replace_file_atomically(const std::string&, const std::string&) {
    unsupported("replace_file_atomically");
}

ReadResult read_file(const std::string&, std::string&) {
    unsupported("read_file");
}

// Nothing is ever held or open here, so the questions about that and the
// clean-up answer without throwing; only the operations do.
struct InstanceGuard::Lock {};
// Construction and destruction do not throw, so a guard can be declared before acquire, which is
// where the exception comes from.
InstanceGuard::InstanceGuard() = default;
InstanceGuard::~InstanceGuard() = default;
bool InstanceGuard::acquire(const std::string&) {
    unsupported("InstanceGuard::acquire");
}
// Always false: the Lock type is empty and acquire throws before anything could be taken.
bool InstanceGuard::held() const {
    return false;
}

// open throws, so the members after it answer as for a writer with no file: write and commit
// report false, discard has nothing to drop, is_open is false.
struct AtomicFileWriter::File {};
AtomicFileWriter::AtomicFileWriter() = default;
AtomicFileWriter::~AtomicFileWriter() = default;
bool AtomicFileWriter::open(const std::string&) {
    unsupported("AtomicFileWriter::open");
}
bool AtomicFileWriter::write(const void*, std::size_t) {
    return false;
}
bool AtomicFileWriter::commit() {
    return false;
}
void AtomicFileWriter::discard() {}
bool AtomicFileWriter::is_open() const {
    return false;
}

bool same_file(const std::string&, const std::string&) {
    unsupported("same_file");
}

std::optional<std::uint64_t> file_system_id(const std::string&) {
    unsupported("file_system_id");
}

bool is_executable_file(const std::string&) {
    unsupported("is_executable_file");
}
std::optional<FileStatus> file_status(const std::string&) {
    unsupported("file_status");
}
OpenedFileStatus open_file_status(const std::string&) {
    unsupported("open_file_status");
}
std::optional<FileStamp> file_stamp(const std::string&) {
    unsupported("file_stamp");
}

struct FolderFiles::Folder {};
// FolderFiles throws from its constructor; status and statuses throw too, and the destructor is
// defaulted as nothing is held.
FolderFiles::FolderFiles(const std::string&) {
    unsupported("FolderFiles");
}
FolderFiles::~FolderFiles() = default;
std::optional<FileStatus> FolderFiles::status(const std::string&) const {
    unsupported("FolderFiles::status");
}
std::vector<std::optional<FileStatus>> FolderFiles::statuses(
    std::size_t, const std::function<const std::string&(std::size_t)>&) const {
    unsupported("FolderFiles::statuses");
}

StartResult start_process(const std::string&, const std::vector<std::string>&, const std::string&) {
    unsupported("start_process");
}

std::string find_on_path(const std::string&) {
    unsupported("find_on_path");
}
// The lifetime members are defaulted and the queries below do not throw, so a default-constructed
// or moved ChildProcess can be kept, asked and destroyed; only start throws.
ChildProcess::ChildProcess() = default;
ChildProcess::~ChildProcess() = default;
ChildProcess::ChildProcess(ChildProcess&&) noexcept = default;
ChildProcess& ChildProcess::operator=(ChildProcess&&) noexcept = default;
ChildProcess ChildProcess::start(const std::string&, const std::vector<std::string>&,
                                 const ChildOptions&) {
    unsupported("ChildProcess::start");
}
bool ChildProcess::started() const {
    return false;
}
// error and wait_for return the stored members as they stand, with no system call and no waiting,
// whatever the timeout.
int ChildProcess::error() const {
    return error_;
}
std::optional<int> ChildProcess::wait_for(std::chrono::milliseconds) {
    return status_;
}
// running is false and terminate and release do nothing, since no process is ever started to look
// at or end.
bool ChildProcess::running() {
    return false;
}
void ChildProcess::terminate() {}
void ChildProcess::release() {}

ShellOpenResult shell_open(const std::string&) {
    unsupported("shell_open");
}

// DesktopWindows can be built and destroyed here; each window method throws with the bare method
// name, the same text the free functions below use, so the message alone does not tell which was
// called.
struct DesktopWindows::Connection {};
DesktopWindows::DesktopWindows() = default;
DesktopWindows::~DesktopWindows() = default;

std::optional<std::vector<TopWindow>> DesktopWindows::list_top_windows() {
    unsupported("list_top_windows");
}

bool DesktopWindows::minimise_window(std::uint64_t) {
    unsupported("minimise_window");
}
bool DesktopWindows::restore_window(std::uint64_t) {
    unsupported("restore_window");
}
bool DesktopWindows::raise_window(std::uint64_t) {
    unsupported("raise_window");
}
FrameExtents DesktopWindows::frame_extents(std::uint64_t) {
    unsupported("frame_extents");
}
std::optional<ScreenImage> DesktopWindows::capture_screen_area(int, int, int, int) {
    unsupported("capture_screen_area");
}

std::optional<std::vector<TopWindow>> list_top_windows() {
    unsupported("list_top_windows");
}
bool minimise_window(std::uint64_t) {
    unsupported("minimise_window");
}
bool restore_window(std::uint64_t) {
    unsupported("restore_window");
}

std::string drive_root(const std::string&) {
    unsupported("drive_root");
}
std::vector<std::string> drive_roots() {
    unsupported("drive_roots");
}
bool is_never_scanned_folder(const std::string&) {
    unsupported("is_never_scanned_folder");
}
// Declared to return a reference yet never returns one: the throw leaves first.
const std::vector<std::string>& non_game_folders() {
    unsupported("non_game_folders");
}

struct TerminationRequest::Handlers {};
// The constructor itself throws, unlike those of InstanceGuard or DesktopWindows; requested
// answers false without throwing.
TerminationRequest::TerminationRequest() {
    unsupported("TerminationRequest");
}
TerminationRequest::~TerminationRequest() = default;
bool TerminationRequest::requested() const {
    return false;
}

}  // namespace tav::platform
