// Zip archives: the is-zip test and extraction with a free-space check.
#pragma once

#include <functional>
#include <string>

#include "core/context.h"

namespace tav {

// True when the file is longer than 2 bytes and starts with "PK". A file
// that exists but cannot be read (still locked by its writer, say) is tried
// again every 500 ms, 31 times in all; a missing file is a plain no.
bool is_zip(Context& ctx, const std::string& path);

// Extracts every entry of `archive` into `folder` (made when missing, one
// level), creating the sub-folders the entry names hold inside it and
// replacing files of the same names, read-only or not. Each file is written
// under a temporary name beside its place and renamed into place once
// complete and checked, so an entry that fails leaves the file it would have
// replaced as it was. Asks the user when space is short. Answers the number
// of files extracted, or -1 when the user gave up, the archive cannot be
// read, an entry fails, or any entry would land outside the folder (an
// absolute name, a ".." step, a symbolic link entry, or a path through a
// symbolic link inside the folder) or on a folder: such an archive is
// refused whole, before anything is touched.
int extract_archive(Context& ctx, const std::string& archive, const std::string& folder);

// For a zip: extracts it into the folder of `targetFile` and renames the
// archive's first entry to `targetFile`; answers whether that worked. For
// another file: copies it to `targetFile` when `copyWhenNotZip` (the copy's
// success), else answers yes (the file is its own target).
bool extract_single_file(Context& ctx, const std::string& archive, const std::string& targetFile,
                         bool copyWhenNotZip);

// Free megabytes of the file system that would hold a folder.
using FreeSpaceProbe = std::function<double(const std::string& folder)>;

// The free-space check before an extraction of `neededMb` megabytes into
// `folder`: the Retry/Cancel error while space is short, then the OK/Cancel
// warning when less than 100 MB would be left on the program's file system.
// True to go on. `freeMb` defaults to disk_free(folder, 1).
bool confirm_space_for_extraction(Context& ctx, const std::string& archive,
                                  const std::string& folder, double neededMb,
                                  const FreeSpaceProbe& freeMb = {});

}  // namespace tav
