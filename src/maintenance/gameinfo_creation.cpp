/*
 * Writes an emulator's gameinfo.dat from the built-in game text and reports each outcome through
 * ctx.dialogs before returning it. The steps run in a fixed order: look up the emulator's record,
 * ask about overwriting when the file exists, check for built-in text, then write. Any
 * std::exception on the way shows the unexpected-failure message with whatever folder was known by
 * then.
 */
#include "maintenance/gameinfo_creation.h"

#include "catalogue/builtin_data.h"
#include "config/registry.h"
#include "core/paths.h"
#include "core/text.h"
#include "platform/platform.h"

namespace tav {

namespace {

constexpr const char* kGameinfoFile = "gameinfo.dat";

}  // namespace

std::string gameinfo_overwrite_question() {
    return "This emulator already has a gameinfo.dat file which will be overwritten.\n"
           "Are you sure that you want to continue?";
}

std::string gameinfo_no_builtin_message() {
    return "Tavrin.exe does not have an internal game info list for this emulator, so "
           "Tavrin.exe\ncan't create a gameinfo.dat file.";
}

std::string gameinfo_created_message(const std::string& folder) {
    return folder + "gameinfo.dat file created successfully from internal game data list.";
}

std::string gameinfo_write_failed_message(const std::string& folder) {
    return "Unable to create " + folder + "gameinfo.dat from internal game info list.\n" +
           "Please check your file access permissions.";
}

std::string gameinfo_unexpected_failure_message(const std::string& folder) {
    return "Unable to create " + folder + "gameinfo.dat file.\n" +
           "Please check your file access permissions.";
}

GameinfoCreation create_gameinfo_file(Context& ctx, const std::string& description,
                                      GameinfoOverwrite overwrite) {
    std::string folder;
    try {
        const int number = find_emulator(ctx, description);
        const auto& records = ctx.registry.emurecarray;
        // Number 0 has no record: its folder and program would have to come
        // from elsewhere, and MAME has no built-in text anyway.
        if (number < 1 || number > static_cast<int>(records.size())) {
            ctx.dialogs.message(gameinfo_no_builtin_message(), Icon::Information);
            return GameinfoCreation::NoBuiltinText;
        }
        // Emulator numbers start at 1, so record n sits at index n - 1.
        const eemurec& record = records[static_cast<std::size_t>(number - 1)];
        // This trimmed, separator-ended form is the one the messages show and the one handed to
        // the writer.
        folder = with_separator(trim(record.programfolder));

        std::string onDisk = folder;
        // A folder not starting with the separator is taken as relative to the program folder, but
        // only for checking whether the file exists.
        if (onDisk.empty() || onDisk.front() != platform::kSep) onDisk = ctx.programFolder + onDisk;
        // No question is asked when the file is missing or overwrite is Yes. Any answer other than
        // Ok cancels, and Cancel is the default answer.
        if (platform::file_exists(onDisk + kGameinfoFile) && overwrite == GameinfoOverwrite::Ask &&
            ctx.dialogs.message(gameinfo_overwrite_question(), Icon::Warning, Buttons::OkCancel,
                                Answer::Cancel) != Answer::Ok)
            return GameinfoCreation::Cancelled;

        // This check follows the question, so the user may confirm the overwrite and only then
        // learn there is no built-in text.
        if (!has_builtin_gameinfo(record.programfile)) {
            ctx.dialogs.message(gameinfo_no_builtin_message(), Icon::Information);
            return GameinfoCreation::NoBuiltinText;
        }
        if (!write_builtin_gameinfo(ctx, folder, record.programfile, true)) {
            ctx.dialogs.message(gameinfo_write_failed_message(folder), Icon::Error);
            return GameinfoCreation::Failed;
        }
        ctx.dialogs.message(gameinfo_created_message(folder), Icon::Information);
        return GameinfoCreation::Created;
    } catch (const std::exception&) {
        ctx.dialogs.message(gameinfo_unexpected_failure_message(folder), Icon::Error);
        return GameinfoCreation::Failed;
    }
}

}  // namespace tav
