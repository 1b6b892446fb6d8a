/*
 * Converts between the emulator settings page's fields and the registry's eemurec records, and
 * runs the checks around them. emulator_page_fields turns stored folders into program-relative
 * text and the parameter list into one multi-line string. emulator_record_from_page goes the other
 * way, flattening line breaks, trimming, cutting to capacities and adding folder separators.
 * may_activate and emulator_field_check build a record from the page and pass it to
 * validate_emulator, whose problem letters become the refusal message. Storing a record into the
 * registry also clears the find_emulator cache.
 */
#include "config/emulator_page_rules.h"

#include <algorithm>

#include "config/registry.h"
#include "core/paths.h"
#include "core/text.h"

namespace tav {

namespace {

// A value typed into one line: a pasted line break would start a line of
// its own in emus.txt, so it counts as a blank.
std::string one_line(std::string_view text, std::size_t capacity) {
    std::string s(text);
    std::replace_if(
        s.begin(), s.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    // Trimming comes before cutting, so leading or trailing blanks never use up the capacity.
    return cut(trim(s), capacity);
}

// The text is flattened, trimmed and cut before the separator is added and the path made
// program-relative.
std::string stored_folder(const Context& ctx, std::string_view text, std::size_t capacity) {
    // Without the separator the folder and a file name would run together.
    return program_relative_path(with_separator(one_line(text, capacity)), ctx.programFolder);
}

std::vector<std::string> stored_folders(const Context& ctx, const std::vector<std::string>& list) {
    std::vector<std::string> out;
    for (const auto& entry : list) {
        // Each entry is cut to kPageLineCapacity, and an entry whose stored form is empty is
        // dropped, so blank lines in the page's list never become stored folders.
        const std::string folder = stored_folder(ctx, entry, kPageLineCapacity);
        if (!folder.empty()) out.push_back(folder);
    }
    return out;
}

std::vector<std::string> shown_folders(const Context& ctx, const std::vector<std::string>& list) {
    std::vector<std::string> out;
    for (const auto& entry : list)
        if (!trim(entry).empty()) out.push_back(program_relative_path(entry, ctx.programFolder));
    return out;
}

// Splits at each CR and each LF on its own, so a CR LF pair leaves an empty piece between them
// that the empty check drops; e.g. "a\r\nb" gives the pieces "a", "" and "b" and stores {"a",
// "b"}.
std::vector<std::string> parameter_lines(std::string_view text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    // The <= lets the piece after a final break be examined; start passes the end only by stepping
    // past it. For empty text the one empty piece is dropped and nothing is stored.
    while (start <= text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        const std::string line = one_line(text.substr(start, end - start), kPageLineCapacity);
        if (!line.empty()) out.push_back(line);
        start = end + 1;
    }
    return out;
}

}  // namespace

EmulatorPageFields emulator_page_fields(const Context& ctx, const eemurec& rec) {
    EmulatorPageFields page;
    page.description = rec.description;
    // Only an uppercase 'Y' as the first character counts as active; an empty status is inactive.
    page.active = !rec.status.empty() && rec.status.front() == 'Y';
    page.programFile = rec.programfile;
    page.programFolder = program_relative_path(rec.programfolder, ctx.programFolder);
    page.gameFolders = shown_folders(ctx, rec.gamefolders);
    page.screenshotFolders = shown_folders(ctx, rec.screenshotfolders);
    page.extensions = rec.extensions;
    page.excludedFiles = rec.excludedfiles;
    page.batchFolder = program_relative_path(rec.batchfolder, ctx.programFolder);
    page.overrideBatchFiles = yes_no(rec.overridebatchfiles);
    page.parameters = join_lines(rec.parameters);
    return page;
}

eemurec emulator_record_from_page(const Context& ctx, const EmulatorPageFields& page) {
    eemurec rec;
    rec.description = one_line(page.description, kDescriptionCapacity);
    rec.status = yn(page.active);
    rec.programfile = one_line(page.programFile, kProgramFileCapacity);
    rec.programfolder = stored_folder(ctx, page.programFolder, kProgramFolderCapacity);
    rec.gamefolders = stored_folders(ctx, page.gameFolders);
    rec.extensions = one_line(page.extensions, kExtensionsCapacity);
    rec.screenshotfolders = stored_folders(ctx, page.screenshotFolders);
    rec.batchfolder = stored_folder(ctx, page.batchFolder, kBatchFolderCapacity);
    rec.overridebatchfiles = yn(page.overrideBatchFiles);
    rec.parameters = parameter_lines(page.parameters);
    rec.excludedfiles = one_line(page.excludedFiles, kExcludedFilesCapacity);
    return rec;
}

void transfer_optionsformcontrols_to_emurecarray(Context& ctx, const EmulatorPageFields& page,
                                                 int number) {
    auto& records = ctx.registry.emurecarray;
    // number is 1-based: 0, a negative number or one past the end leaves the array untouched.
    if (number < 1 || static_cast<std::size_t>(number) > records.size()) return;
    records[static_cast<std::size_t>(number) - 1] = emulator_record_from_page(ctx, page);
    // A changed description may answer a find_emulator question differently.
    clear_find_emulator_cache(ctx);
}

std::string emulator_record_label(int number, int count) {
    return "EMU (" + std::to_string(number) + " of " + std::to_string(count) + ") Description";
}

std::string activation_refusal_message(std::string_view letters, bool extensionsEmpty) {
    // Every letter counts toward the plural, including ones the switch ignores; e.g. "DG" gives
    // "reasons" and "these errors".
    const bool several = letters.size() > 1;
    std::vector<std::string> lines{std::string("Unable to set this Emulator to \"Active\" for the "
                                               "following reason") +
                                       (several ? "s" : "") + ": -",
                                   ""};
    for (const char letter : letters) {
        switch (letter) {
            case 'D':
                lines.push_back("* EMU Description is blank - this is required for game selection");
                break;
            case 'P':
                lines.push_back("* EMU Program File Name is blank");
                break;
            case 'A':
                lines.push_back(
                    "* Can't locate the specified EMU Program File in the EMU Program Folder");
                break;
            case 'G':
                lines.push_back("* No Game Folders defined");
                break;
            case 'E':
                lines.push_back(
                    "* Invalid File Extension(s) - use \";\" to separate extension definitions "
                    "e.g. *.rom;*.zip");
                break;
            case 'M':
                lines.push_back(
                    "* No game files found in the specified Game Folder(s) matching the "
                    "specified");
                // "M" takes two lines; the note about "*.*" is added only when extensionsEmpty is
                // set.
                lines.push_back(std::string("  Game File Extensions") +
                                (extensionsEmpty ? " (\"*.*\" was assumed)" : ""));
                break;
            default:
                break;
        }
    }
    lines.push_back("");
    lines.push_back(several ? "Please correct these errors and try again."
                            : "Please correct this error and try again.");
    return join_lines(lines);
}

std::string reserved_description_message() {
    return "The Emulator Description \"MAME\" is reserved by the program for it's own purposes,\n"
           "please use a different description.";
}

std::string duplicate_description_message() {
    return "This Emulator description already exists, please use a different one.";
}

std::string deactivation_message() {
    return "The change you have just made has caused this Emulator to become \"Inactive\",\n"
           "if you try to set it back to \"Active\" you will see an explanaton for this.";
}

bool may_activate(Context& ctx, const EmulatorPageFields& page) {
    // The page is judged as it would be stored, with trimmed and cut values, not as it was typed.
    const std::string letters = validate_emulator(ctx, emulator_record_from_page(ctx, page));
    if (letters.empty()) return true;
    // extensionsEmpty comes from the typed extensions after trimming.
    ctx.dialogs.message(activation_refusal_message(letters, trim(page.extensions).empty()),
                        Icon::Warning);
    return false;
}

DescriptionProblem description_problem(const Context& ctx, std::string_view description,
                                       int number) {
    // Compared as it would be stored.
    const std::string wanted = upper(one_line(description, kDescriptionCapacity));
    // Reserved is tested before empty; e.g. " mame " becomes "MAME" and is reserved.
    if (wanted == "MAME") return DescriptionProblem::Reserved;
    // A blank description is validate_emulator's "D", not a duplicate.
    if (wanted.empty()) return DescriptionProblem::None;
    const auto& records = ctx.registry.emurecarray;
    for (std::size_t i = 0; i < records.size(); ++i) {
        // Index i is record i+1, so the record being edited is skipped and its own unchanged
        // description is no duplicate; with number 0 or out of range no record is skipped.
        if (static_cast<int>(i) + 1 == number) continue;
        // Stored descriptions are also trimmed and uppercased, so the comparison ignores case on
        // both sides.
        if (upper(trim(records[i].description)) == wanted) return DescriptionProblem::Duplicate;
    }
    return DescriptionProblem::None;
}

FieldCheckOutcome emulator_field_check(Context& ctx, EmulatorPageFields& page, int number) {
    FieldCheckOutcome outcome;
    // The activity check below runs whatever the description outcome, so one field exit can show
    // two messages.
    switch (description_problem(ctx, page.description, number)) {
        case DescriptionProblem::Reserved:
            ctx.dialogs.message(reserved_description_message(), Icon::Warning);
            outcome.refocusDescription = true;
            break;
        case DescriptionProblem::Duplicate:
            ctx.dialogs.message(duplicate_description_message(), Icon::Warning);
            outcome.refocusDescription = true;
            break;
        case DescriptionProblem::None:
            break;
    }
    // Only an active record can be made inactive: the listing of the game
    // folders is not run for an inactive one.
    if (page.active && !validate_emulator(ctx, emulator_record_from_page(ctx, page)).empty()) {
        // The caller's fields are changed, so the page the caller shows turns "Inactive".
        page.active = false;
        ctx.dialogs.message(deactivation_message(), Icon::Warning);
        outcome.deactivated = true;
    }
    return outcome;
}

}  // namespace tav
