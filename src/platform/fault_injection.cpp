// The injected faults of every system: the standard library is enough here.
#include "platform/fault_injection.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <vector>

namespace tav::platform {

namespace {

// The five operations a fault can target; each setter of FaultInjection adds one kind, and each
// query in faults checks one.
enum class Kind { Listing, Writing, Opening, Syncing, Mounted };

struct Fault {
    // The id of the FaultInjection that added this fault, so its destructor removes only its own
    // entries while nested objects keep theirs.
    std::size_t owner;
    Kind kind;
    std::string path;  // normal form
};

// The faults of every living FaultInjection; `active` lets each platform
// call skip the lock when there are none.
struct Registry {
    // Mirrors faults.size() and is stored under the mutex after every change; the queries read it
    // relaxed and take the lock only when it is non-zero.
    std::atomic<std::size_t> active{0};
    std::mutex mutex;
    std::vector<Fault> faults;
    // Starts at 1 and only grows, so no two living objects share an owner id.
    std::size_t nextOwner = 1;
};

Registry registry;

// A relative path is joined to the current folder, and stays relative if that cannot be read.
// Trailing separators are stripped, but a lone "/" is kept. For example, "a/b/../c/" from "/x"
// becomes "/x/a/c".
std::string normal_form(const std::string& path) {
    namespace fs = std::filesystem;
    fs::path p(path);
    if (p.is_relative()) {
        std::error_code ec;
        const fs::path here = fs::current_path(ec);
        if (!ec) p = here / p;
    }
    std::string s = p.lexically_normal().string();
    while (s.size() > 1 && (s.back() == '/' || s.back() == '\\')) s.pop_back();
    return s;
}

// The folder holding `path`, in normal form.
std::string folder_of(const std::string& path) {
    const std::string full = normal_form(path);
    const auto slash = full.find_last_of("/\\");
    // A path with no separator, which is left relative when the current folder cannot be read, is
    // its own folder. For example, "/x/a/f.txt" gives "/x/a", and "/f" gives "/" through the slash
    // == 0 case.
    if (slash == std::string::npos) return full;
    return slash == 0 ? full.substr(0, 1) : full.substr(0, slash);
}

// The comparison is exact string equality, so letter case must match.
bool has_fault(Kind kind, const std::string& normalPath) {
    std::lock_guard lock(registry.mutex);
    return std::any_of(registry.faults.begin(), registry.faults.end(),
                       [&](const Fault& f) { return f.kind == kind && f.path == normalPath; });
}

void add(std::size_t owner, Kind kind, const std::string& path) {
    // The path is normalised before the lock is taken, so the current_path call runs outside it.
    const std::string normal = normal_form(path);
    std::lock_guard lock(registry.mutex);
    registry.faults.push_back({owner, kind, normal});
    registry.active.store(registry.faults.size());
}

}  // namespace

namespace testing {

FaultInjection::FaultInjection() {
    std::lock_guard lock(registry.mutex);
    owner_ = registry.nextOwner++;
}

FaultInjection::~FaultInjection() {
    std::lock_guard lock(registry.mutex);
    std::erase_if(registry.faults, [&](const Fault& f) { return f.owner == owner_; });
    // Recounts from what remains, so active falls to 0 once no living object has faults.
    registry.active.store(registry.faults.size());
}

// Each setter returns *this so that calls can be chained.
FaultInjection& FaultInjection::listing_fails(const std::string& folder) {
    add(owner_, Kind::Listing, folder);
    return *this;
}

FaultInjection& FaultInjection::mounted_elsewhere(const std::string& folder) {
    add(owner_, Kind::Mounted, folder);
    return *this;
}

FaultInjection& FaultInjection::writing_fails(const std::string& folder) {
    add(owner_, Kind::Writing, folder);
    return *this;
}

FaultInjection& FaultInjection::opening_fails(const std::string& file) {
    add(owner_, Kind::Opening, file);
    return *this;
}

FaultInjection& FaultInjection::syncing_fails(const std::string& folder) {
    add(owner_, Kind::Syncing, folder);
    return *this;
}

}  // namespace testing

namespace faults {

bool listing_fails(const std::string& folder) {
    if (registry.active.load(std::memory_order_relaxed) == 0) return false;
    return has_fault(Kind::Listing, normal_form(folder));
}

bool writing_fails_for(const std::string& path) {
    if (registry.active.load(std::memory_order_relaxed) == 0) return false;
    // Only the entry's direct folder counts: writing_fails("/x/a") blocks "/x/a/f.txt" but not
    // "/x/a/sub/f.txt".
    return has_fault(Kind::Writing, folder_of(path));
}

bool opening_fails(const std::string& file) {
    if (registry.active.load(std::memory_order_relaxed) == 0) return false;
    return has_fault(Kind::Opening, normal_form(file));
}

bool syncing_fails(const std::string& folder) {
    if (registry.active.load(std::memory_order_relaxed) == 0) return false;
    return has_fault(Kind::Syncing, normal_form(folder));
}

bool mounted_elsewhere(const std::string& folder) {
    if (registry.active.load(std::memory_order_relaxed) == 0) return false;
    return has_fault(Kind::Mounted, normal_form(folder));
}

}  // namespace faults

}  // namespace tav::platform
