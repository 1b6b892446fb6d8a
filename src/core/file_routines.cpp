/*
 * Implements the program's block copy, the texts of its error codes, and the start-up clean-up of
 * read-only attributes and leftover working files. MyCopyFile turns both paths absolute and treats
 * one file as both source and target as done. Otherwise it hands off to copy_blocks, which streams
 * the source into an AtomicFileWriter and commits only after the last block. The clean-up routines
 * turn stored Settings paths into disk paths with on_disk, and each returns at once in read-only
 * mode.
 */
#include "core/file_routines.h"

#include <fstream>
#include <vector>

#include "core/paths.h"
#include "core/storage.h"
#include "core/text.h"
#include "platform/platform.h"

namespace tav {

namespace {

// A stored path (program-relative or absolute) as a path on disk; the
// program folder for an empty path.
std::string on_disk(const Context& ctx, const std::string& stored) {
    // A leading separator marks an absolute path, which is used as it is; anything else, such as
    // "HISTORY.DAT", becomes programFolder + "HISTORY.DAT".
    if (!stored.empty() && stored.front() == platform::kSep) return stored;
    return ctx.programFolder + stored;
}

// The copy itself, after the read-only, same-file and shutdown checks.
int copy_blocks(Context& ctx, const std::string& source, const std::string& target) {
    const auto real = platform::find_existing(source);
    if (!real || !platform::file_exists(*real)) return kCopySourceError;
    std::ifstream in(*real, std::ios::binary);
    if (!in) return kCopySourceError;
    // A folder standing at the target path fails with -2 before any writer is opened.
    if (platform::folder_exists(target)) return kCopyCreateError;
    platform::AtomicFileWriter out;
    if (!out.open(target)) return kCopyCreateError;
    std::vector<char> block(kCopyBlockSize);
    for (;;) {
        // A short final read still counts: gcount gives the bytes actually read, and eof is set on
        // that same pass, so the last part is written before the loop ends. For example, a
        // 130000-byte file goes as 64000, 64000 and 2000 bytes.
        in.read(block.data(), static_cast<std::streamsize>(block.size()));
        if (in.bad()) return kCopyReadError;
        const auto n = static_cast<std::size_t>(in.gcount());
        if (n > 0 && !out.write(block.data(), n)) return kCopyWriteError;
        ctx.progress.pump();
        if (in.eof()) break;
        // This is checked only after a non-final block, and leaving here skips commit, so the
        // partly written copy is not committed over the target.
        if (ctx.flags.terminating) return kCopyStopped;
    }
    // A failed commit counts as a write error, -4.
    return out.commit() ? 0 : kCopyWriteError;
}

}  // namespace

bool MyCopyFile(Context& ctx, const std::string& source, const std::string& target, int& code) {
    if (ctx.flags.readonlymode) return false;
    code = 0;
    // Any exception from path resolution or copying ends as code 1.
    try {
        const std::string from = platform::absolute_path(source);
        const std::string to = platform::absolute_path(target);
        // Names that differ only in letter case, or links, can be the same
        // file too; copying it onto itself would destroy it.
        if (from == to || platform::same_file(from, to)) return true;
        // A copy requested during shutdown fails with -5 before the source is touched.
        if (ctx.flags.terminating) {
            code = kCopyStopped;
            return false;
        }
        code = copy_blocks(ctx, from, to);
    } catch (...) {
        code = 1;
    }
    return code == 0;
}

// Known numbers get fixed texts, the negative ones being the program's own codes; any other
// number, such as 7, gives "File I/O Error 7".
std::string CopyErrs(int code) {
    switch (code) {
        case 2:
            return "File Not Found";
        case 3:
            return "Invalid File Name";
        case 4:
            return "Too Many Open Files";
        case 5:
            return "Access Denied";
        case 100:
            return "Disk read error";
        case 101:
            return "Disk write error";
        case 102:
            return "File not assigned";
        case 103:
            return "File not open";
        case 104:
            return "File not open for input";
        case 105:
            return "File not open for output";
        case 106:
            return "Invalid numeric format";
        case kCopySourceError:
            return "Unable to Access Source File";
        case kCopyCreateError:
            return "Unable to Create Target File";
        case kCopyReadError:
            return "Error Reading From Source File";
        case kCopyWriteError:
            return "Error Writing To Target File";
        default:
            return "File I/O Error " + std::to_string(code);
    }
}

void remove_readonly_from_file(const std::string& path) {
    if (path.empty()) return;
    if (platform::file_exists(path) && platform::is_read_only(path))
        platform::set_read_only(path, false);
}

void remove_readonly_attributes_from_system_files(Context& ctx) {
    if (ctx.flags.readonlymode) return;
    const Settings& s = ctx.settings;
    for (const std::string* file : {&s.historyfile, &s.mameinfofile, &s.cheatfile})
        if (!file->empty()) remove_readonly_from_file(on_disk(ctx, *file));

    static const char* const kMameFolderFiles[] = {"HISCORES.DAT", "HISCORE.DAT", "GAMEINFO.TXT",
                                                   "GAMELIST.TXT"};
    static const char* const kTavcfgFiles[] = {
        "SETTINGS.TXT", "DEFAULT.TXT", "GAMESLST.TXT", "EMUS.TXT",        "BIGFONT.TXT",
        "BIGFONTA.TXT", "BIGFORM.TXT", "RECMODE.TXT",  "GRIDSTATUS1.TXT", "LASTGIFO1.TXT"};
    // with_separator ensures a trailing separator, so file names can be appended directly.
    const std::string mame = on_disk(ctx, with_separator(s.mamefolder));
    for (const char* name : kMameFolderFiles) remove_readonly_from_file(mame + name);
    // The TAVCFG names are looked for under the MAME folder, where the
    // program traditionally sits, and in the program's own TAVCFG when the
    // MAME folder is elsewhere, since those are the files it rewrites.
    for (const char* name : kTavcfgFiles) {
        remove_readonly_from_file(mame + "TAVCFG/" + name);
        remove_readonly_from_file(ctx.tavcfg() + name);
    }
}

void remove_unfinished_saves(Context& ctx) {
    if (ctx.flags.readonlymode) return;
    const std::string folder = storage_folder(ctx);
    if (!platform::folder_exists(folder)) return;
    for (const platform::DirEntry& e : platform::list_folder(folder)) {
        // Only plain files with the unfinished-save name pattern are removed; folders and links
        // are left alone.
        if (!e.isDir && !e.isLink && platform::is_unfinished_save_name(e.name))
            platform::remove_file(folder + e.name);
    }
}

void kill_redundant_temp_files(Context& ctx) {
    if (ctx.flags.readonlymode) return;
    auto remove = [](const std::string& path) {
        if (platform::file_exists(path)) platform::remove_file(path);
    };
    // The tools work in the MAME folder, or in TAVCFG when they cannot write there.
    const std::string mame = on_disk(ctx, with_separator(ctx.settings.mamefolder));
    const std::string folders[] = {mame, storage_folder(ctx)};
    for (const std::string& folder : folders) remove(folder + "temp.txt");
    // Between numbers the window handles its events. On shutdown the numbered loop stops early,
    // but the fixed names below are still removed.
    for (int n = 1; n <= 99; ++n) {
        ctx.progress.pump();
        if (ctx.flags.terminating) break;
        for (const std::string& folder : folders)
            remove(folder + "temp" + std::to_string(n) + ".txt");
    }
    for (const std::string& folder : folders) {
        remove(folder + "temp.bat");
        remove(folder + "tavrin.txt");
        remove(folder + "verifytemp.txt");
    }
    // A new game list cut short by the program's end: ".gameinfo.txt.XXXXXX".
    for (const platform::DirEntry& e : platform::list_folder(mame)) {
        // For ".gameinfo.txt.XXXXXX" (20 characters), substr(1, 12) drops the leading dot and the
        // seven-character suffix, leaving "gameinfo.txt" to compare without regard to case.
        if (!e.isDir && !e.isLink && platform::is_unfinished_save_name(e.name) &&
            equals_ignore_case(e.name.substr(1, e.name.size() - 8), "gameinfo.txt"))
            platform::remove_file(mame + e.name);
    }
}

}  // namespace tav
