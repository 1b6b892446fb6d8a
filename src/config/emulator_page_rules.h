// The emulator settings page's rules, without the window: what its fields
// hold, how they become a registry record and back, its label, and the
// checks that decide whether the record it shows may be active.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/context.h"
#include "records/emulator_record.h"

namespace tav {

// Folder list entries and parameter lines are cut to this when stored.
inline constexpr std::size_t kPageLineCapacity = 200;

// The page's fields as the user sees and types them.
struct EmulatorPageFields {
    std::string description;
    bool active = false;  // "EMU Status": "Active" or "Inactive"
    std::string programFile;
    std::string programFolder;
    std::vector<std::string> gameFolders;
    std::vector<std::string> screenshotFolders;
    std::string extensions;
    std::string excludedFiles;
    std::string batchFolder;
    bool overrideBatchFiles = false;
    std::string parameters;  // the multi-line box: one parameter per line

    bool operator==(const EmulatorPageFields&) const = default;
};

// The fields showing `rec`: folders program-relative, active when the
// status begins with "Y", one parameter per line.
EmulatorPageFields emulator_page_fields(const Context& ctx, const eemurec& rec);

// The record the fields describe: texts trimmed (a line break counts as a
// blank) and cut to their capacities, folders ending in a separator and
// program-relative, list entries and parameter lines that are empty after
// trimming dropped and the rest cut to 200 characters, flags "Y" or "N".
eemurec emulator_record_from_page(const Context& ctx, const EmulatorPageFields& page);

// Copies the fields into record `number` (1-based); nothing when there is no
// such record.
void transfer_optionsformcontrols_to_emurecarray(Context& ctx, const EmulatorPageFields& page,
                                                 int number);

// "EMU (n of N) Description".
std::string emulator_record_label(int number, int count);

// The explanation of validate_emulator's problem letters, singular or plural
// by their number. `extensionsEmpty` says that "*.*" was assumed for "M".
std::string activation_refusal_message(std::string_view letters, bool extensionsEmpty);
std::string reserved_description_message();
std::string duplicate_description_message();
std::string deactivation_message();

// Setting the page to "Active": true when the record it describes may be
// active; otherwise shows why not (activation_refusal_message).
bool may_activate(Context& ctx, const EmulatorPageFields& page);

enum class DescriptionProblem { None, Reserved, Duplicate };
// "MAME" (trimmed, any case) is reserved; a description another record than
// `number` already has (trimmed, any case) is a duplicate.
DescriptionProblem description_problem(const Context& ctx, std::string_view description,
                                       int number);

struct FieldCheckOutcome {
    bool refocusDescription = false;  // the description was refused
    bool deactivated = false;         // the page was set to "Inactive"
};
// The check run on leaving a field of the page showing record `number`:
// shows the description's problem, then sets an active page that may no
// longer be active to "Inactive" and tells the user.
FieldCheckOutcome emulator_field_check(Context& ctx, EmulatorPageFields& page, int number);

}  // namespace tav
