// Failures injected into the platform's file services, for tests. The tests
// run as root, whom permission bits do not stop, so a folder that cannot be
// listed or written or a file that cannot be opened is made here instead.
#pragma once

#include <cstddef>
#include <string>

namespace tav::platform {

namespace testing {

// The chosen operations fail while the object lives, the way a missing
// permission makes them fail. Paths are compared made absolute (against the
// current folder) and lexically normal, trailing separators ignored, letter
// case kept. Objects may nest; each removes only its own faults.
class FaultInjection {
public:
    FaultInjection();
    ~FaultInjection();
    FaultInjection(const FaultInjection&) = delete;
    FaultInjection& operator=(const FaultInjection&) = delete;

    // Listing `folder` gives nothing: list_folder, and the letter-case
    // lookups of names inside it.
    FaultInjection& listing_fails(const std::string& folder);
    // Nothing can be created, replaced, renamed or removed directly in
    // `folder`: create_folder, remove_file, rename_file,
    // replace_file_atomically and AtomicFileWriter answer failure.
    FaultInjection& writing_fails(const std::string& folder);
    // The file cannot be opened for reading: read_file answers CannotOpen.
    FaultInjection& opening_fails(const std::string& file);
    // Flushing `folder` itself to disk fails, as an I/O error would, after a
    // file was renamed into it: replace_file_atomically and
    // AtomicFileWriter::commit answer failure.
    FaultInjection& syncing_fails(const std::string& folder);
    // `folder` counts as the top of another file system mounted there
    // (tests cannot mount one): a walk kept to one file system stops at it.
    FaultInjection& mounted_elsewhere(const std::string& folder);

private:
    std::size_t owner_;
};

}  // namespace testing

// Asked by the platform implementations before the operation; costs one
// atomic load while no fault is set.
namespace faults {

bool listing_fails(const std::string& folder);
// `path` names an entry to create, replace, rename or remove: its folder counts.
bool writing_fails_for(const std::string& path);
bool opening_fails(const std::string& file);
bool syncing_fails(const std::string& folder);
bool mounted_elsewhere(const std::string& folder);

}  // namespace faults

}  // namespace tav::platform
