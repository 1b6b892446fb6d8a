/*
 * Builds the shared Context, normalising the program folder to an absolute path that ends in
 * exactly one separator.
 */
#include "core/context.h"

#include "platform/platform.h"

namespace tav {

namespace {
std::string with_separator(std::string folder) {
    if (folder.empty() || folder.back() != platform::kSep) folder += platform::kSep;
    return folder;
}
}  // namespace

Context::Context(std::string folder, Dialogs& d, Progress& p)
    : programFolder(with_separator(platform::absolute_path(folder))), dialogs(d), progress(p) {}

}  // namespace tav
