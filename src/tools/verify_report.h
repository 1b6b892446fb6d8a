// The ROM verification report: MAME's -verifysets or -verifyroms lines
// sorted into four categories for the sets whose zip is in a game folder,
// and the text of TAVCFG/verify.txt.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "records/game_row.h"

namespace tav {

inline constexpr const char* kVerifyReportFile = "verify.txt";

enum class VerifyCategory { None = 0, Bad = 1, BestAvailable = 2, Good = 3, Other = 4 };

// One line of MAME's verification output.
struct VerifyLine {
    VerifyCategory category = VerifyCategory::None;
    // The set the line speaks of: after "romset " for a verdict, before the
    // colon of a detail line ("pacman      : pacman.6e ... - NOT FOUND");
    // empty for any other line.
    std::string set;
    std::string text;  // the line without blanks at either end
};

// None for MAME's summary (" found, "), an empty line, a bare "romset" and a
// line holding "NOT FOUND!"; a verdict " is bad", " is best", " is good";
// any other line is Other.
VerifyLine classify_verify_line(std::string_view line);

// What the report's head names.
struct VerifyReportHeader {
    std::string created;         // date and time, "YYYY-MM-DD HH:MM:SS"
    std::string emulatorName;    // the record's description
    std::string emulatorFolder;  // its program folder as stored
};

class VerificationReport {
public:
    // The games of the emulator `emulatorName` in the in-memory list give
    // each set's size, description and parent.
    VerificationReport(const std::vector<GameRow>& games, std::string_view emulatorName);

    // One line of MAME's output for the game folder `folder` (absolute, with
    // a separator). A line about a set is taken only when `zipExists` says
    // the set's zip is in that folder.
    void add_line(std::string_view line, const std::string& folder,
                  const std::function<bool(const std::string& zipPath)>& zipExists);

    int count(VerifyCategory category) const;
    // The whole report, lines ended by CR LF.
    std::string text(const VerifyReportHeader& header) const;

private:
    struct Known {
        int kilobytes = 0;
        std::string description;
        std::string parent;
    };
    struct Entry {
        std::string head;
        std::string tail;  // empty for Other
    };
    struct Category {
        std::vector<Entry> entries;
        std::size_t width = 0;
    };
    std::map<std::string, Known> known_;  // by lower-case ROM file name
    std::array<Category, 4> categories_;
};

}  // namespace tav
