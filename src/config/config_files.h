// Where the configuration files live and how stored paths reach the disk.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/context.h"

namespace tav {

// Path of a file in TAVCFG: the existing file found ignoring letter case,
// else `name` in the real TAVCFG folder (as written, when that is missing).
std::string tavcfg_file(const Context& ctx, std::string_view name);

// A stored path (program-relative or absolute) as an absolute path; the
// program folder for an empty path.
std::string resolve_path(const Context& ctx, std::string_view path);

// Whole content of an existing file found ignoring letter case; nullopt when
// it is missing or cannot be read.
std::optional<std::string> read_text_file(const std::string& path);

// A value as one file line: a line break inside it would start a line of
// its own and be read back as another key, so CR and LF become blanks.
std::string one_line(std::string_view value);

}  // namespace tav
