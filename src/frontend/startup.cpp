/*
 * Runs the start-up steps that come before any window: the desktop read-only check, the text of
 * the start-up failure message and the unpacking of the built-in data archives.
 * check_readonly_marker sets ctx.flags.readonlymode, which extract_builtin_data_files reads, so
 * the marker check has to run first or files would be written in read-only mode.
 */
#include "frontend/startup.h"

#include <span>

#include "core/paths.h"
#include "core/storage.h"
#include "core/zip.h"
#include "data/builtin_archives.h"
#include "platform/platform.h"

namespace tav {

namespace {

constexpr const char* kReadOnlyMessage =
    "File \"tavrinisreadonly.txt\" exists on your desktop - Tavrin.exe will\n"
    "function in read only mode.\n"
    "You must also set the TAVCFG and MAME folders (and all sub folders and files)\n"
    "read only attributes in order for this to work.";

// Writes the embedded archive to a zip in the storage folder, unpacks the one file from it and
// deletes the zip. An existing target is left as it stands, so a copy already in the folder is
// never replaced.
void extract_one(Context& ctx, const std::string& fileName, const std::string& zipName,
                 std::span<const unsigned char> archive) {
    const std::string target = storage_folder(ctx) + fileName;
    if (platform::file_exists(target)) return;
    const std::string zipPath = storage_folder(ctx) + zipName;
    const std::string bytes(reinterpret_cast<const char*>(archive.data()), archive.size());
    if (platform::replace_file_atomically(zipPath, bytes))
        extract_single_file(ctx, zipPath, target, false);
    // Runs even when writing the zip failed, so no zip is left behind in either case.
    platform::remove_file(zipPath);
}

}  // namespace

void check_readonly_marker(Context& ctx) {
    // Cleared first so that the early return below leaves the program in read-write mode.
    ctx.flags.readonlymode = false;
    ctx.desktopFolder = with_separator(platform::desktop_folder());
    if (ctx.desktopFolder.empty()) {
        ctx.dialogs.message("Unable to find desktop folder", Icon::Error);
        return;
    }
    if (!platform::file_exists(ctx.desktopFolder + kReadOnlyMarker)) return;
    ctx.flags.readonlymode = true;
    ctx.dialogs.message(kReadOnlyMessage);
}

std::string startup_error_message(const Context& ctx, const std::string& error) {
    return "Error: Tavrin.exe is unable to start up, the error is: -\n" + error + "\n" +
           "Check that you have full read/write access to folder " + ctx.tavcfg() + "\n" +
           "also try deleting files \"GAMESTBL2.DAT\" and \"GAMESTBL2.IDX\".";
}

void extract_builtin_data_files(Context& ctx) {
    // In read-only mode nothing is written, not even the folder.
    if (ctx.flags.readonlymode) return;
    make_folder(ctx.tavcfg());
    extract_one(ctx, kAdditionalNonMameInfo, "Additional_NonMame_Info.zip",
                data::additional_nonmame_info_zip());
    extract_one(ctx, kWizsortIni, "wizsort.zip", data::wizsort_zip());
}

}  // namespace tav
